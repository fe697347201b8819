#include "link/session/TaskList.h"

int TaskList::add(const QString& text) {
    Lines.push_back({text, TaskState::Pending});
    return size() - 1;
}

bool TaskList::mark(int index, bool done) {
    if (index < 0 || index >= size() || Lines[size_t(index)].state != TaskState::Pending)
        return false;
    Lines[size_t(index)].state = done ? TaskState::Done : TaskState::Failed;
    return true;
}

QString TaskList::displayText(const Line& line) {
    switch (line.state) {
    case TaskState::Done:
        return line.text + QStringLiteral("   [DONE]");
    case TaskState::Failed:
        return line.text + QStringLiteral("   [FAILED]");
    case TaskState::Pending:
        break;
    }
    return line.text;
}
