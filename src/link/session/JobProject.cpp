/*
 * JobProject::take copies, on the caller's thread, what a link job needs from each device: its
 * key, type, EEPROM image, active byte states and settings read from its definition. The job can
 * then run on another thread without reading the project. setStates and recordWritten change the
 * copy at once and post the same change to the project, which finds the device again by its key.
 * onProjectThread runs other work on the project's thread, blocking when called from elsewhere.
 */
#include "link/session/JobProject.h"

#include "editor/project/ByteState.h"
#include "editor/project/Project.h"

#include <QMetaObject>
#include <QThread>

#include <algorithm>

namespace {
// The definition section that the per-device settings below are read from.
const QString General = QStringLiteral("General");
} // namespace

int JobDevice::pointerWidth() const {
    return TDeviceItem::pointerWidthFor(qsizetype(EEPROM.size()));
}

JobProject JobProject::take(Project& project) {
    JobProject job;
    job.Proj = &project;
    job.FileName = project.fileName();
    const DefinitionStore& store = project.store();
    const ProjectCopies& copies = project.copies();
    job.Devices.reserve(size_t(project.deviceCount()));
    for (int d = 0; d < project.deviceCount(); ++d) {
        const TDeviceItem& item = project.device(d);
        JobDevice device;
        device.key = project.keyOf(d);
        device.DeviceType = item.DeviceType;
        device.EEPROM = item.EEPROM;
        // The byte states are copied as plain bytes, so state() and setStates work on a simple
        // array indexed by address.
        device.states = copies.active().Devices[size_t(d)].ByteStates.toBytes();
        device.EEPROMFreeStart = item.EEPROMFreeStart;
        device.BytesToZeroBeforeProg = item.BytesToZeroBeforeProg;
        device.tvnwBufferSize = item.tvnwBufferSize;
        const QString& type = item.DeviceType;
        device.protocols = store.protocols(type);
        // A definition that lacks the entry gives a buffer size of 4 here and one byte per write
        // for MaxWrEEBytesAtOnce.
        device.bufferSize = store.ReadDeviceIniInteger(type, General, QStringLiteral("tvnwBufferSize"), 4);
        // canSetAddress is true only for the exact text "yes"; any other value, or no entry, gives
        // false.
        device.canSetAddress = store.ReadDeviceIniString(type, General, QStringLiteral("CanSetAddress"),
                                                         {}) == QLatin1String("yes");
        device.maxWrEEBytesAtOnce =
            store.ReadDeviceIniInteger(type, General, QStringLiteral("MaxWrEEBytesAtOnce"), 1);
        device.readsId = store.hasCommand(type, 1);
        job.Devices.push_back(std::move(device));
    }
    return job;
}

void JobProject::onProjectThread(Project& project, const std::function<void()>& f) {
    // The direct call on the project's own thread avoids the deadlock that a blocking queued call
    // to an object on the calling thread would cause.
    if (QThread::currentThread() == project.thread())
        f();
    else
        QMetaObject::invokeMethod(&project, f, Qt::BlockingQueuedConnection);
}

quint8 JobProject::state(int device, int address) const {
    const Bytes& states = Devices[size_t(device)].states;
    // An address outside the copied states reads as Unset instead of failing.
    return address >= 0 && address < int(states.size()) ? states[size_t(address)] : ByteState::Unset;
}

void JobProject::setStates(int device, int first, const Bytes& states) {
    if (!isDeviceIndex(device) || first < 0)
        return;
    JobDevice& d = Devices[size_t(device)];
    // The copy is clipped to the device's states. For example, 10 states at first 250 on 256
    // states gives end 256, so only 6 are copied. A first at or past the end returns with nothing
    // changed.
    const int end = std::min(first + int(states.size()), int(d.states.size()));
    if (end <= first)
        return;
    std::copy(states.begin(), states.begin() + (end - first), d.states.begin() + first);
    // Without a project only the copy changes, and nothing is posted.
    if (!Proj)
        return;
    // The device is found again by its key: the list may have changed since.
    QMetaObject::invokeMethod(
        Proj,
        [p = Proj, key = d.key, first, changed = Bytes(states.begin(), states.begin() + (end - first))] {
            // A device deleted since the job took its copy gives index -1, and the change is
            // dropped.
            const int index = p->indexOf(key);
            if (index >= 0)
                p->setActiveByteStates(index, first, changed);
        },
        Qt::AutoConnection);
}

// The range is clipped to the states. For example, start -2 with count 5 gives first 0 and end 3.
// Zeroing keeps only the kind bits of each state; any other write sets InSync.
void JobProject::recordWritten(int device, const WritePacket::Range& range, bool zeroing) {
    if (!isDeviceIndex(device))
        return;
    const JobDevice& d = Devices[size_t(device)];
    const int first = std::max(0, range.start);
    const int end = std::min(range.start + range.count, int(d.states.size()));
    if (end > first) {
        Bytes states(d.states.begin() + first, d.states.begin() + end);
        for (quint8& s : states)
            s = zeroing ? quint8(s & ByteState::KindMask) : quint8(s | ByteState::InSync);
        setStates(device, first, states);
    }
    // The project is marked modified even when the clipped range is empty.
    markModified();
}

// The call is posted with AutoConnection and without blocking, so a job thread does not wait for
// the project's thread here.
void JobProject::markModified() {
    if (Proj)
        QMetaObject::invokeMethod(
            Proj, [p = Proj] { p->MarkAsModified(); }, Qt::AutoConnection);
}
