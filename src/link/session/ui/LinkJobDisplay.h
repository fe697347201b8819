#pragma once

// The displays of a running job on the link that the programming and relay
// windows share: the task list, the progress within the current device or
// board (ProgressBr), the progress over the whole job (TaskBr, what a
// taskbar button would show) and the log of sent and received bytes
// (LogMem). They are children of the window; this only makes, places and
// feeds them.
#include <QString>

class LinkJob;
class LinkWorker;
class QGridLayout;
class QPlainTextEdit;
class QProgressBar;
class QWidget;
class TaskListView;

class LinkJobDisplay {
public:
    // `stepName` names what ProgressBr counts, for assistive technology.
    LinkJobDisplay(QWidget* parent, const QString& stepName);

    // One below the other in `grid` from `row` on, across `columns`.
    void place(QGridLayout& grid, int row, int columns) const;
    // The log lines the worker's link reports (once, when the worker is made).
    void showLog(const LinkWorker& worker) const;
    // A job starts: empty list and log, then what `job` reports, queued.
    void begin(const LinkJob& job) const;
    // The job has ended: both bars back to 0.
    void end() const;

    TaskListView* const TaskLst;
    QProgressBar* const ProgressBr;
    QProgressBar* const TaskBr;
    QPlainTextEdit* const LogMem;
};
