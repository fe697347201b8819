#pragma once

// The task list of a job on the link (programming, relay maintenance): one
// line per step and per device, each ended by its outcome. Lines are drawn on
// white without a selection highlight: blue for the current line, green once
// done, maroon once failed, black otherwise. The colour follows the recorded
// outcome, never the text, so a device named "[FAILED]" is drawn as it went.
#include "link/session/TaskList.h"

#include <QListWidget>

class LinkJob;

class TaskListView : public QListWidget {
    Q_OBJECT
public:
    explicit TaskListView(QWidget* parent = nullptr);

    static QColor taskColor(TaskState state, bool current);

    // Shows what `job` reports from its thread (queued).
    void follow(const LinkJob& job);
    void clearTasks();
    void addTask(const QString& text);
    void markTask(int index, TaskState state, const QString& note);
    void setCurrentTask(int index);

    const TaskList& tasks() const { return Tasks; }
    int currentTask() const { return CurrentTask; }

private:
    void recolour(int row);

    TaskList Tasks;
    int CurrentTask = -1;
};
