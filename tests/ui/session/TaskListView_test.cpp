#include "common/ShownText.h"
#include "link/session/ui/TaskListView.h"

#include <gtest/gtest.h>

// A task line names a device by its whole node text, which the job keeps;
// the list shows its beginning, and the outcome after it.
TEST(TaskListView, ALongLineShowsItsBeginningAndItsOutcome) {
    TaskListView view;
    const QString line = "Programming " + QString(ShownTextLength * 20, 'd');
    view.addTask(line);
    view.addTask("Programming Lamp");
    view.markTask(0, TaskState::Done, "F0->EE");
    view.markTask(1, TaskState::Failed, {});
    EXPECT_EQ(view.tasks().line(0).text, line);
    EXPECT_EQ(view.item(0)->text(), shownText(line) + "   [DONE]   F0->EE");
    EXPECT_EQ(view.item(1)->text(), "Programming Lamp   [FAILED]");
}
