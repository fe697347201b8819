#pragma once

// The benchmarks' own connection device (ovira-bench-peer respond) at an
// address of its own, as a process of its own, with the access key and the
// handshake values the program speaks.
#include "PeerProcess.h"

#include "common/Bytes.h"

#include <functional>
#include <vector>

class BenchResponder {
public:
    static constexpr quint32 AccessKey = 0x1234ABCD;

    explicit BenchResponder(const QString& address);
    bool ready() const { return Ready; }
    // A bus without devices, and no listeners.
    bool reset();
    // The memory of every device on its bus (up to the highest byte written),
    // in the order they joined it; nothing when it did not answer.
    std::optional<std::vector<Bytes>> memories();
    // Whether it holds exactly `devices` devices, device d holding imageOf(d).
    bool holds(int devices, const std::function<Bytes(int)>& imageOf);

private:
    PeerProcess Process;
    bool Ready = false;
};
