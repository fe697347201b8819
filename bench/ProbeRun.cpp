/*
 * Starts a helper program and turns its reported monotonic-clock timestamps into milliseconds
 * since just before its process started. runProbe parses the probe's "painted" line and, for any
 * task but "startup", its "step" line into a ProbeRun, then requires a clean exit. runBareWindow
 * does the same for the bare window, keeping only the time to its first frame.
 */
#include "ProbeRun.h"

#include "BenchHome.h"
#include "PeerProcess.h"

namespace {

// For example, start 1,000,000,000 and ns "1250000000" give 250 ms.
double msSince(long long startNs, const QByteArray& ns) {
    return double(ns.toLongLong() - startNs) / 1e6;
}

} // namespace

ProbeRun runProbe(const BenchHome& home, const QString& task, const QString& project, const QString& out) {
    ProbeRun run;
    QStringList arguments{task};
    // `out` is passed only with a project, and then even when empty.
    if (!project.isEmpty())
        arguments << project << out;
    PeerProcess probe(helperProgram("ovira-bench-probe"), arguments, home.environment());
    const auto painted = probe.expect("painted", 600'000);
    // The line must hold the word and nine fields; fields 1 to 9 fill the timing, size, count and
    // memory members in order.
    if (!painted || painted->size() < 10) {
        run.error = QStringLiteral("the probe did not draw its window: ") + probe.errors();
        return run;
    }
    run.paintedMs = msSince(probe.startNs(), painted->at(1));
    run.width = painted->at(2).toInt();
    run.height = painted->at(3).toInt();
    run.devices = painted->at(4).toInt();
    run.treeRows = painted->at(5).toInt();
    run.rssBytes = painted->at(6).toDouble();
    run.openedBytes = painted->at(7).toDouble();
    run.peakBytes = painted->at(8).toDouble();
    run.fileBytes = painted->at(9).toDouble();
    // For "startup" the whole run ends at the first frame.
    run.wholeMs = run.paintedMs;
    if (task != QLatin1String("startup")) {
        const auto step = probe.expect("step", 600'000);
        if (!step || step->size() < 4 || step->at(3).toLongLong() < 0) {
            run.error = QStringLiteral("the probe's task failed: ") + probe.errors();
            return run;
        }
        // Fields 1 and 2 are the task's start and end on the clock; a negative byte count in field
        // 3 counts as failure, and the CPU field 4 is optional, reading as 0 when absent.
        run.stepMs = double(step->at(2).toLongLong() - step->at(1).toLongLong()) / 1e6;
        run.stepBytes = step->at(3).toDouble();
        run.stepCpuMs = step->value(4).toDouble() / 1e6;
        run.wholeMs = msSince(probe.startNs(), step->at(2));
    }
    // Parsed figures stay filled in even when the exit fails.
    run.ok = probe.finish();
    if (!run.ok)
        run.error = QStringLiteral("the probe did not end well: ") + probe.errors();
    return run;
}

double runBareWindow(const BenchHome& home, int width, int height) {
    PeerProcess window(helperProgram("ovira-bench-window"), {QString::number(width), QString::number(height)},
                       home.environment());
    const auto painted = window.expect("painted");
    if (!painted || !window.finish())
        return -1;
    return msSince(window.startNs(), painted->value(1));
}
