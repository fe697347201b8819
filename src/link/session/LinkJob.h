#pragma once

// Threading contract: a LinkJob (the programming job, the relay maintenance
// job) is made on the GUI thread and runs once on a worker thread (or on the
// calling thread in tests). Its signals are emitted on the running thread; a
// window connects to them queued. Nothing here touches a widget.
#include "link/session/TaskList.h"

#include <QObject>
#include <QString>

#include <functional>

class LinkSession;

// What a job on the link reports to its window: the task lines and their
// outcomes, the progress within the current step and over the whole job
// (the taskbar's), log lines, messages for a message box, and the address of
// the connection device once it answered.
class LinkJob : public QObject {
    Q_OBJECT
public:
    const TaskList& tasks() const { return Tasks; }

signals:
    void taskAdded(const QString& text);
    // `note` follows a done mark (a relay board's "F0->EE"); mostly empty.
    void taskMarked(int index, TaskState state, const QString& note);
    void currentTaskChanged(int index);
    void logLine(const QString& line);
    void progressRange(int maximum);
    void progressValue(int value);
    void taskbarRange(int maximum);
    void taskbarValue(int value);
    void errorMessage(const QString& message);
    void connected(const QString& host);

protected:
    explicit LinkJob(QObject* parent = nullptr)
        : QObject(parent) {}

    void clearTasks() { Tasks.clear(); }
    void addTask(const QString& text);
    // Unless the line already has an outcome, records it (with `note` when
    // done); then the next line becomes the current one.
    void markTask(int index, bool done, const QString& note = {});
    void setCurrent(int index) { emit currentTaskChanged(index); }
    // Marks the first line, "Establishing Connection", by whether the
    // connection was made; a failed connection leaves that line current.
    // Returns `made`.
    bool markConnection(bool made);

    // Runs `body` while the link's listener registration is held, so that
    // whatever ends it (its end, a stop, an exception) gives a granted
    // listener number back. An exception's message goes to errorMessage;
    // `unexpected` stands for one that has none.
    void runRegistered(LinkSession& link, const std::function<void()>& body, const QString& unexpected);

private:
    TaskList Tasks;
};
