#pragma once

// The lines of a job's task list and how each ended. A line's outcome is
// kept beside its text, never read back from it, so a device whose name
// holds "[DONE]" or ends in "]" is marked and coloured by what happened.
#include <QString>

#include <vector>

enum class TaskState { Pending, Done, Failed };

class TaskList {
public:
    struct Line {
        QString text; // without the outcome
        TaskState state = TaskState::Pending;
        QString note; // shown after a done mark, e.g. a relay board's "F0->EE"
    };

    void clear() { Lines.clear(); }
    int add(const QString& text);
    // Records the outcome of a line that has none yet, with a note for a
    // done line; false when the line was already marked (or does not exist).
    bool mark(int index, bool done, const QString& note = {});

    int size() const { return int(Lines.size()); }
    const Line& line(int index) const { return Lines[size_t(index)]; }
    TaskState state(int index) const { return Lines[size_t(index)].state; }
    // The line as shown: its text (its beginning, ShownText.h) and, once it
    // ended, "   [DONE]" (and "   " and its note, when it has one) or
    // "   [FAILED]".
    QString displayText(int index) const { return displayText(line(index)); }
    static QString displayText(const Line& line);

private:
    std::vector<Line> Lines;
};
