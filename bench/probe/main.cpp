// ovira-bench-probe TASK [PROJECT [OUT]]: Ovira as a user starts it, in a
// process of its own, for the benchmarks that time what a user meets from
// before the process starts. It runs the program's own start-up (the settings
// and the devices folder come from the environment, as they do for the
// program), opens PROJECT as "ovira PROJECT" does, and reports on the
// system's monotonic clock:
//   painted NS WIDTH HEIGHT DEVICES TREEROWS RSS OPENED DRAWN FILES
// once the main window's first frame is drawn (RSS: resident bytes before
// the project was opened; OPENED: the highest resident bytes from then until
// the open returned; DRAWN: the same until the frame; FILES: how much of the
// resident growth until the open returned was pages of files, the program's
// and its libraries' code first run by the open), then for the task after
// it:
//   add:    "step T0 T1 0 CPU", from the Add click to the add-device dialog drawn;
//   export: "step T0 T1 BYTES CPU", the project's user-interface file written to OUT;
//   report: "step T0 T1 BYTES CPU", the project's report written to OUT;
//   copies: "step T0 T1 0 CPU", from Ctrl+L to the project copies dialog drawn;
//   options: "step T0 T1 0 CPU", from Ctrl+P to the project options dialog drawn;
//   select: "step T0 T1 0 CPU", from selecting the tree node of the longest
//           text to the window drawn with the node's panels;
// CPU: the ns of CPU time the GUI thread used from T0 to T1.
// It ends there, without the program's closing steps.
#include "../ProcStatus.h"
#include "../window/FirstPaint.h"

#include "app/shell/MainFrm.h"
#include "app/shell/WindowPlacement.h"
#include "common/WholeFile.h"
#include "editor/definitions/DevicesFolder.h"
#include "editor/library/ui/LibraryPanel.h"
#include "editor/project/Project.h"
#include "editor/report/ProjectReport.h"
#include "editor/settings/QSettingsStore.h"
#include "editor/tree/ObjectTree.h"
#include "editor/tree/ui/ObjectTreePanel.h"
#include "panelui/export/UidExport.h"
#include "workspace/Workspace.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// From here on the peak resident memory counts anew.
long long resetPeak() {
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly))
        reset.write("5");
    return statusBytes("VmRSS:");
}

void say(const QByteArray& line) {
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void step(long long t0, long long cpu0, qint64 bytes) {
    say("step " + QByteArray::number(t0) + ' ' + QByteArray::number(monotonicNs()) + ' ' +
        QByteArray::number(bytes) + ' ' + QByteArray::number(threadCpuNs() - cpu0));
}

int treeRows(TMainFrm& frm) {
    const auto* view = frm.objectTreePanel()->findChild<QAbstractItemView*>();
    return view && view->model() ? view->model()->rowCount() : -1;
}

// Runs `open`, which shows a modal dialog, and tells the step once the
// dialog's first frame is drawn (from inside the dialog's loop); the dialog
// then closes.
void timeDialog(TMainFrm& frm, long long t0, long long cpu0, const std::function<void()>& open) {
    bool shown = false;
    const FirstPaint dialogPaint(
        [&frm](const QWidget& window) { return &window != &frm && qobject_cast<const QDialog*>(&window); },
        [&](long long) {
            shown = true;
            step(t0, cpu0, 0);
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
    open();
    if (!shown)
        say("error no dialog");
}

// Selects the node of the longest text and tells the step once the window
// has drawn what the selection shows.
void timeSelection(TMainFrm& frm, Project& project, long long t0, long long cpu0) {
    const ObjectTree& tree = project.tree();
    NodeId longest = NoNode;
    qsizetype length = -1;
    for (const NodeId node : tree.preOrder()) {
        if (tree.textLength(node) > length) {
            length = tree.textLength(node);
            longest = node;
        }
    }
    if (longest == NoNode || !frm.objectTreePanel()->selectNode(longest)) {
        say("error no node");
        QCoreApplication::exit(0);
        return;
    }
    // The selection's frame: the next paint of the window after it.
    auto* paint = new FirstPaint(frm, [t0, cpu0](long long) {
        step(t0, cpu0, 0);
        QCoreApplication::exit(0);
    });
    Q_UNUSED(paint);
}

// The task after the first frame; the process ends when it is done.
void runTask(const QString& task, TMainFrm& frm, Workspace& workspace, const QString& out) {
    const long long t0 = monotonicNs();
    const long long cpu0 = threadCpuNs();
    if (task == QLatin1String("export")) {
        const UiMaker& maker = workspace.uiMaker();
        const UidFileExport result =
            exportUidToFile(maker.project(), {UidFormat::Lumeno44, true, maker.addGetChecks()}, out);
        step(t0, cpu0, result.error.isEmpty() ? QFileInfo(out).size() : -1);
    } else if (task == QLatin1String("report")) {
        const bool written = saveProjectReport(workspace.project(), out).isEmpty();
        step(t0, cpu0, written ? QFileInfo(out).size() : -1);
    } else if (task == QLatin1String("add")) {
        timeDialog(frm, t0, cpu0, [&frm] { frm.findChild<LibraryPanel*>()->LibraryAddLblClick(); });
    } else if (task == QLatin1String("copies")) {
        timeDialog(frm, t0, cpu0, [&frm] { frm.action(QStringLiteral("CloneAct"))->trigger(); });
    } else if (task == QLatin1String("options")) {
        timeDialog(frm, t0, cpu0, [&frm] { frm.action(QStringLiteral("OptionsAct"))->trigger(); });
    } else if (task == QLatin1String("select")) {
        timeSelection(frm, workspace.project(), t0, cpu0);
        return; // the process ends after the frame
    }
    QCoreApplication::exit(0);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2)
        return 2;
    const QString task = QString::fromLocal8Bit(argv[1]);
    const QString project = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const QString out = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();

    // The program's own start-up (src/app/main.cpp), step by step.
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tessivo"));
    QCoreApplication::setApplicationName(QStringLiteral("Oivra"));
    Workspace workspace(std::make_unique<QSettingsStore>());
    workspace.setDevicesDir(defaultDevicesDir());
    workspace.loadSettings();
    TMainFrm mainFrm(workspace);
    const long long rss = resetPeak();
    const long long files = statusBytes("RssFile:");
    QStringList arguments{QCoreApplication::applicationFilePath()};
    if (!project.isEmpty())
        arguments << project;
    mainFrm.BeforeAppRun(arguments);
    const long long opened = statusBytes("VmHWM:");
    const long long filesOpened = statusBytes("RssFile:") - files;
    const FirstPaint paint(mainFrm, [&](long long ns) {
        say("painted " + QByteArray::number(ns) + ' ' + QByteArray::number(mainFrm.width()) + ' ' +
            QByteArray::number(mainFrm.height()) + ' ' +
            QByteArray::number(workspace.project().deviceCount()) + ' ' +
            QByteArray::number(treeRows(mainFrm)) + ' ' + QByteArray::number(rss) + ' ' +
            QByteArray::number(opened) + ' ' + QByteArray::number(statusBytes("VmHWM:")) + ' ' +
            QByteArray::number(filesOpened));
        QTimer::singleShot(0, [&] { runTask(task, mainFrm, workspace, out); });
    });
    showWithPlacement(mainFrm, workspace.settings());
    return app.exec();
}
