/*
 * Shows a TaskList in a list widget. The job's signals add lines, record outcomes and move the
 * current line, and each change recolours the rows it touches from the recorded state. Lines are
 * added to and cleared from the TaskList and the widget together, so a row number is also a task
 * index.
 */
#include "link/session/ui/TaskListView.h"

#include "link/session/LinkJob.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// The smallest row height in pixels; a taller font raises it.
constexpr int TaskItemHeight = 13;

// Draws a task line on white in the colour its outcome gives it; the
// selection (which follows the current line) is not highlighted.
class TaskLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        // The row is filled and its text drawn by hand, so the style's selection and hover look
        // never show.
        painter->fillRect(option.rect, Qt::white);
        painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
        painter->setFont(option.font);
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize text = QStyledItemDelegate::sizeHint(option, index);
        // Height is the larger of TaskItemHeight and the font's height: a 16-pixel font gives 16,
        // an 11-pixel one gives 13.
        return {text.width(), std::max(TaskItemHeight, option.fontMetrics.height())};
    }
};

} // namespace

TaskListView::TaskListView(QWidget* parent)
    : QListWidget(parent) {
    setObjectName(QStringLiteral("TaskLst"));
    setAccessibleName(QStringLiteral("Tasks"));
    setItemDelegate(new TaskLineDelegate(this));
    // Uniform sizes let the view take every row's size from one, which the delegate's height rule
    // allows.
    setUniformItemSizes(true);
}

QColor TaskListView::taskColor(TaskState state, bool current) {
    switch (state) {
    case TaskState::Done:
        return QColor(0, 128, 0);
    case TaskState::Failed:
        return QColor(128, 0, 0);
    case TaskState::Pending:
        break;
    }
    // The outcome outranks being current: a done current line is green, and only a pending current
    // line is blue.
    return current ? QColor(0, 0, 255) : QColor(Qt::black);
}

void TaskListView::follow(const LinkJob& job) {
    connect(&job, &LinkJob::taskAdded, this, &TaskListView::addTask);
    connect(&job, &LinkJob::taskMarked, this, &TaskListView::markTask);
    connect(&job, &LinkJob::currentTaskChanged, this, &TaskListView::setCurrentTask);
}

void TaskListView::clearTasks() {
    clear();
    Tasks.clear();
    CurrentTask = -1;
}

void TaskListView::addTask(const QString& text) {
    addItem(Tasks.displayText(Tasks.add(text)));
    recolour(count() - 1);
}

void TaskListView::markTask(int index, TaskState state, const QString& note) {
    // A mark for an unknown or already marked line changes nothing, so a repeated taskMarked
    // cannot overwrite the first outcome.
    if (!Tasks.mark(index, state == TaskState::Done, note))
        return;
    item(index)->setText(Tasks.displayText(index));
    recolour(index);
}

void TaskListView::setCurrentTask(int index) {
    const int previous = CurrentTask;
    CurrentTask = index;
    // The previous current row goes back to its plain colour; an index of -1 or past the list only
    // clears the current line and selects nothing.
    if (previous >= 0 && previous < count())
        recolour(previous);
    if (index >= 0 && index < count()) {
        recolour(index);
        setCurrentRow(index);
    }
}

void TaskListView::recolour(int row) {
    // item() gives null for a row out of range, which is skipped.
    if (QListWidgetItem* line = item(row))
        line->setForeground(taskColor(Tasks.state(row), row == CurrentTask));
}
