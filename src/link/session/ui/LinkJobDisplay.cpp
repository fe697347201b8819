/*
 * Makes the four job displays as children of the window, lays them out one per grid row, and wires
 * a worker's or a job's signals to them. showLog() joins a worker's log lines to the log once.
 * begin() clears the displays and connects the new job before it reports anything. end() returns
 * both bars to zero after the job.
 */
#include "link/session/ui/LinkJobDisplay.h"

#include "link/session/LinkJob.h"
#include "link/session/LinkWorker.h"
#include "link/session/ui/TaskListView.h"

#include <QGridLayout>
#include <QPlainTextEdit>
#include <QProgressBar>

// Every widget gets the window as parent, so the window owns and deletes them; this class keeps
// only the pointers.
LinkJobDisplay::LinkJobDisplay(QWidget* parent, const QString& stepName)
    : TaskLst(new TaskListView(parent))
    , ProgressBr(new QProgressBar(parent))
    , TaskBr(new QProgressBar(parent))
    , LogMem(new QPlainTextEdit(parent)) {
    TaskLst->setMinimumSize(360, 160);

    ProgressBr->setObjectName(QStringLiteral("ProgressBr"));
    ProgressBr->setAccessibleName(stepName);
    ProgressBr->setEnabled(false);
    ProgressBr->setTextVisible(false);
    TaskBr->setObjectName(QStringLiteral("TaskBr"));
    TaskBr->setAccessibleName(QStringLiteral("Job progress"));
    TaskBr->setTextVisible(false);
    // The job bar is a thin strip, at most 6 pixels high, with no text.
    TaskBr->setMaximumHeight(6);

    LogMem->setObjectName(QStringLiteral("LogMem"));
    LogMem->setAccessibleName(QStringLiteral("Log"));
    LogMem->setReadOnly(true);
    // Long lines of bytes stay on one line each, with both scroll bars always shown.
    LogMem->setLineWrapMode(QPlainTextEdit::NoWrap);
    LogMem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LogMem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LogMem->setMinimumSize(360, 120);
}

void LinkJobDisplay::place(QGridLayout& grid, int row, int columns) const {
    // Rows row to row + 3 hold list, step bar, job bar and log, each spanning all columns.
    grid.addWidget(TaskLst, row, 0, 1, columns);
    grid.addWidget(ProgressBr, row + 1, 0, 1, columns);
    grid.addWidget(TaskBr, row + 2, 0, 1, columns);
    grid.addWidget(LogMem, row + 3, 0, 1, columns);
}

void LinkJobDisplay::showLog(const LinkWorker& worker) const {
    QObject::connect(&worker, &LinkWorker::logLine, LogMem, &QPlainTextEdit::appendPlainText);
}

void LinkJobDisplay::begin(const LinkJob& job) const {
    TaskBr->setValue(0);
    LogMem->clear();
    TaskLst->clearTasks();
    TaskLst->follow(job);
    // The job runs on another thread, so these connections deliver queued and the widgets change
    // only on the GUI thread.
    QObject::connect(&job, &LinkJob::logLine, LogMem, &QPlainTextEdit::appendPlainText);
    QObject::connect(&job, &LinkJob::progressRange, ProgressBr, &QProgressBar::setMaximum);
    QObject::connect(&job, &LinkJob::progressValue, ProgressBr, &QProgressBar::setValue);
    QObject::connect(&job, &LinkJob::taskbarRange, TaskBr, &QProgressBar::setMaximum);
    QObject::connect(&job, &LinkJob::taskbarValue, TaskBr, &QProgressBar::setValue);
}

void LinkJobDisplay::end() const {
    // Only the values reset; each bar keeps the maximum the job last set.
    TaskBr->setValue(0);
    ProgressBr->setValue(0);
}
