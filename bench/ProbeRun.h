#pragma once

// One run of ovira-bench-probe: Ovira started as a user starts it, in a new
// process, timed on the system's monotonic clock from just before the
// process was started.
#include <QString>

class BenchHome;

struct ProbeRun {
    bool ok = false;
    QString error;
    double paintedMs = 0; // from before the process started to the main window's first frame
    int width = 0, height = 0;
    int devices = 0;        // in the project when the frame was drawn
    int treeRows = 0;       // top-level rows of the object tree
    double rssBytes = 0;    // resident before the project was opened
    double openedBytes = 0; // the most resident from then until the open returned
    double peakBytes = 0;   // the most resident from then to the first frame
    double fileBytes = 0;   // of the growth until the open returned, pages of files (code)
    double stepMs = 0;      // the task after the first frame
    double stepBytes = 0;   // what the task wrote
    double stepCpuMs = 0;   // the CPU time the task used on the GUI thread
    double wholeMs = 0;     // from before the process started to the task's end
};

// `task`: "startup" (nothing after the first frame), "add", "export" or
// "report"; `project` opened as by "ovira PROJECT" when given; `out` where
// the task writes.
ProbeRun runProbe(const BenchHome& home, const QString& task, const QString& project = {},
                  const QString& out = {});

// The bare Qt main window of the given size: ms from before the process
// started to its first frame; negative when it failed.
double runBareWindow(const BenchHome& home, int width, int height);
