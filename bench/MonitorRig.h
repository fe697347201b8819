#pragma once

// What the bus monitor benchmarks share: a house of 64 dimmers to name the
// messages from, the monitor window shown, and the longest time its GUI
// thread is kept from its events.
#include "SilentPrompts.h"

#include "editor/names/CommandNames.h"
#include "editor/project/Project.h"
#include "editor/tree/ObjectCommands.h"
#include "link/monitor/BusMonitor.h"
#include "link/monitor/ui/MonitorFrm.h"
#include "link/session/ListenerMailbox.h"
#include "workspace/Workspace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace monitorrig {

constexpr int Lamps = 64;

// A house of 64 dimmers (House, Hall, Dimmer 1 to 64 at 1.1.1 to 1.1.64) made
// the way a user makes them, in a workspace of its own.
struct Installation {
    Installation() {
        workspace.setDevicesDir(QStringLiteral(OVIRA_SAMPLES "/devices"));
        Project& project = workspace.project();
        SilentPrompts prompts;
        ObjectCommands commands(project, prompts);
        const NodeId group = commands.newGroup();
        project.tree().setText(group, QStringLiteral("House"));
        const NodeId subgroup = commands.newSubgroup(group);
        project.tree().setText(subgroup, QStringLiteral("Hall"));
        ready = commands.addToLibrary(QStringLiteral("Dimmer2"));
        for (int i = 1; ready && i <= Lamps; ++i) {
            const int device = commands.use(project.library().indexOf(QStringLiteral("Dimmer2")), subgroup);
            ready = device >= 0;
            if (ready)
                project.tree().setText(project.device(device).TreeNode, QStringLiteral("Dimmer %1").arg(i));
        }
    }

    BusMonitor::RowMaker rowMaker() {
        return [this](const std::vector<QByteArray>& batch) {
            const CommandNames names(workspace.project(), workspace.nameSource(), workspace.nameOptions());
            return makeMonitorRows(names, batch, monitorTimeText());
        };
    }

    Workspace workspace;
    bool ready = false;
};

template <typename F> bool serveUntil(F done, int limitMs = 60'000);

// The monitor window, shown, its grid cleared: the rows are the workspace's
// and outlive an earlier window.
struct ShownMonitor {
    explicit ShownMonitor(Workspace& workspace)
        : frm(workspace) {
        frm.show();
        full = frm.findChild<QLineEdit*>(QStringLiteral("FullMessageEdt"));
        frm.findChild<QPushButton*>(QStringLiteral("ClearBtn"))->click();
        // Open and drawn before the bus gets busy, as the user has it.
        QElapsedTimer settle;
        settle.start();
        serveUntil([&settle] { return settle.elapsed() >= 100; });
    }

    // The grid holds `count` messages ending in `last`, the newest selected
    // and its full line shown.
    bool holds(int count, const QByteArray& last) {
        const MonitorModel& m = frm.monitor().model();
        return m.rowCount() == std::min(count, m.rowCap()) && m.row(m.rowCount() - 1).message == last &&
               full->text() == m.fullLine(m.rowCount() - 1);
    }

    ListenerMailbox& mailbox() { return *frm.monitor().link().mailbox(); }

    TMonitorFrm frm;
    QLineEdit* full = nullptr;
};

// The longest time between two turns of the GUI thread's event loop.
class StallMeter {
public:
    StallMeter() {
        Tick.setTimerType(Qt::PreciseTimer);
        Tick.setInterval(1);
        QObject::connect(&Tick, &QTimer::timeout, [this] { Longest = std::max(Longest, Clock.restart()); });
    }
    void start() {
        Longest = 0;
        Clock.start();
        Tick.start();
    }
    qint64 stop() {
        Tick.stop();
        return std::max(Longest, Clock.elapsed());
    }

private:
    QTimer Tick;
    QElapsedTimer Clock;
    qint64 Longest = 0;
};

inline double elapsedMs(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

// Runs the GUI thread's events until `done` holds; false after `limitMs`.
// The thread sleeps while no event comes, and looks at `done` at least every
// few ms: waiting, it must not take a core from the threads it waits for.
template <typename F> bool serveUntil(F done, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    QTimer look;
    look.start(2);
    while (!done()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Runs the GUI thread's events until `done` holds; false once `progress` (a
// count that grows while the work goes on) has not grown for `quietMs`. A
// slow machine is waited for as long as it keeps moving.
template <typename Done, typename Progress> bool serveWhileMoving(Done done, Progress progress, int quietMs) {
    QElapsedTimer quiet;
    quiet.start();
    auto last = progress();
    QTimer look;
    look.start(2);
    while (!done()) {
        if (const auto now = progress(); now != last) {
            last = now;
            quiet.restart();
        } else if (quiet.elapsed() > quietMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace monitorrig
