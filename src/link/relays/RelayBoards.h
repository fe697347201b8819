#pragma once

// The project's relay boards: which devices are relay boards, which of them a
// maintenance job takes, and how a job finds a board again while the device
// list may change under it.
#include "editor/project/DeviceKey.h"
#include "editor/tree/NodeId.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class Project;

namespace RelayBoards {

// A board's identity for the length of a job: it survives devices added,
// deleted or moved meanwhile and is never given to another device.
using Key = DeviceKey;
using BusAddress = std::array<quint8, 3>;

// The definition names of the relay boards; letter case counts.
const QStringList& models();
bool isRelayBoard(const QString& deviceType);

// The board's pointer byte, and the values a job accepts in it: the pointer
// moves down by two onto cleared bytes, which must lie above the device
// header and below the pointer itself.
inline constexpr quint8 PointerAddress = 0xFC;
inline constexpr int LowestPointer = 11; // P - 2 is the first byte after the header
inline constexpr int HighestPointer = 0xFB;
inline bool acceptsPointer(int value) {
    return value >= LowestPointer && value <= HighestPointer;
}

struct Board {
    Key key;
    QString nodeText;
};

// The boards a job maintains, in device-index order: every one, or with
// `onlySelected` the one whose node is `selected` or holds it (a group or
// subgroup selects none; nothing is selected by NoNode).
std::vector<Board> list(const Project& project, bool onlySelected, NodeId selected);

// The board's bus address now; nothing when its device is gone.
std::optional<BusAddress> currentAddress(const Project& project, Key key);
// currentAddress as a job on another thread may call it: the look-up runs on
// the project's own thread while the job waits. The project must outlive the job.
std::function<std::optional<BusAddress>(Key)> addressLookup(Project& project);

} // namespace RelayBoards
