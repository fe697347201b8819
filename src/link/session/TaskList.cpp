#include "link/session/TaskList.h"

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
    switch (line.state) {
    case TaskState::Done:
        return line.note.isEmpty() ? line.text + QStringLiteral("   [DONE]")
                                   : line.text + QStringLiteral("   [DONE]   ") + line.note;
    case TaskState::Failed:
        return line.text + QStringLiteral("   [FAILED]");
    case TaskState::Pending:
        break;
    }
    return line.text;
}
