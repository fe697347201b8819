#pragma once

// Threading contract: take() runs on the project's own thread (the GUI
// thread), and so does the project's side of every record. Everything else is
// used by the one job that owns the copy, on the job's thread. A record
// changes the copy at once, so the job reads back what it recorded, and
// reaches the project through a queued call on the project's thread: a worker
// thread never touches the project. When the job runs on the project's thread
// (tests), the calls run at once.
#include "common/Bytes.h"
#include "editor/project/DeviceKey.h"
#include "link/frames/WritePacket.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

class Project;

// One device as a link job sees it: its image, the active copy's byte states
// and what its definition says about programming it.
struct JobDevice {
    DeviceKey key;
    QString DeviceType;
    Bytes EEPROM;
    Bytes states; // the active copy's, one per image byte
    quint16 EEPROMFreeStart = 0;
    QList<quint16> BytesToZeroBeforeProg;
    quint8 tvnwBufferSize = 0;

    // From the definition.
    QString protocols;          // General Protocols
    int bufferSize = 4;         // General tvnwBufferSize, as a programmer (default 4)
    bool canSetAddress = false; // General CanSetAddress is "yes"
    int maxWrEEBytesAtOnce = 1; // General MaxWrEEBytesAtOnce (default 1)
    bool readsId = false;       // its Commands list command 1 (read with a two-byte address)

    int pointerWidth() const;
    bool contains(int address, int length = 1) const {
        return address >= 0 && length >= 0 && qsizetype(address) + length <= qsizetype(EEPROM.size());
    }
};

// The part of the project a link job works on: a copy of every device, taken
// on the project's thread, and the way back for the job's results.
class JobProject {
public:
    JobProject() = default;
    // Copies the project's devices, active byte states and file name.
    static JobProject take(Project& project);
    // Runs `f` on the project's thread and waits for it: at once on that
    // thread, else through a blocking queued call (the project's thread must
    // be serving events then).
    static void onProjectThread(Project& project, const std::function<void()>& f);

    int deviceCount() const { return int(Devices.size()); }
    bool isDeviceIndex(int index) const { return index >= 0 && index < deviceCount(); }
    const JobDevice& device(int index) const { return Devices[size_t(index)]; }
    quint8 state(int device, int address) const;
    const QString& fileName() const { return FileName; }

    // --- results -----------------------------------------------------------
    // The active copy's states of [first, first + states.size()); addresses
    // outside the image are ignored.
    void setStates(int device, int first, const Bytes& states);
    // A written range: in sync, or (for the zeroing pass, where the device
    // now holds 0) not in sync; then the project is marked modified.
    void recordWritten(int device, const WritePacket::Range& range, bool zeroing);
    void markModified();

private:
    Project* Proj = nullptr;
    std::vector<JobDevice> Devices;
    QString FileName;
};
