#include "link/session/TaskList.h"

#include "common/ShownText.h"

int TaskList::add(const QString& text) {
    Lines.push_back({text, TaskState::Pending, {}});
    return size() - 1;
}

bool TaskList::mark(int index, bool done, const QString& note) {
    if (index < 0 || index >= size() || Lines[size_t(index)].state != TaskState::Pending)
        return false;
    Line& line = Lines[size_t(index)];
    line.state = done ? TaskState::Done : TaskState::Failed;
    line.note = done ? note : QString();
    return true;
}

QString TaskList::displayText(const Line& line) {
    // A line names a device by its node's text, however long: its beginning
    // is shown, and the outcome after it.
    const QString text = shownText(line.text);
    switch (line.state) {
    case TaskState::Done:
        return line.note.isEmpty() ? text + QStringLiteral("   [DONE]")
                                   : text + QStringLiteral("   [DONE]   ") + line.note;
    case TaskState::Failed:
        return text + QStringLiteral("   [FAILED]");
    case TaskState::Pending:
        break;
    }
    return text;
}
