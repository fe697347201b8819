/*
 * Checks the window that lists a project's copies, marks the active one, and clones, renames,
 * activates and deletes them. The window works on its own Project rather than the workspace's, and
 * lines() reads the list's model so tests compare exactly the shown text.
 */
#include "editor/project/Project.h"
#include "editor/project/ui/CloneFrm.h"
#include "workspace/Workspace.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

struct CloneFrmTest : ::testing::Test {
    Workspace workspace;
    Project project;
    TCloneFrm frm{workspace, project};
    QListView* list = frm.findChild<QListView*>("CopiesLst");
    QLineEdit* name = frm.findChild<QLineEdit*>("CopyNameEdt");
    QPushButton* clone = frm.findChild<QPushButton*>("CopyBtn");
    QPushButton* del = frm.findChild<QPushButton*>("DeleteBtn");
    QPushButton* activate = frm.findChild<QPushButton*>("ActivateBtn");

    // Reads each row's display text from the list's model.
    QStringList lines() const {
        QStringList out;
        for (int i = 0; i < list->model()->rowCount(); ++i)
            out << list->model()->index(i, 0).data().toString();
        return out;
    }
};

TEST_F(CloneFrmTest, CloneRenameAndActivate) {
    ASSERT_TRUE(list && name && clone && del && activate);
    frm.show();
    EXPECT_EQ(lines(), QStringList{"Original - [ACTIVE]"});
    EXPECT_EQ(name->text(), "Original");

    // A clone is added after the original under the name "New Copy", which the name edit then
    // shows; typing there renames that copy at once.
    clone->click();
    EXPECT_EQ(lines(), (QStringList{"Original - [ACTIVE]", "New Copy"}));
    EXPECT_EQ(name->text(), "New Copy");
    name->setText("Kitchen");
    EXPECT_EQ(project.copies().copies()[1].Name, "Kitchen");

    activate->click();
    // Activation moves both the " - [ACTIVE]" mark and the active index to the copy.
    EXPECT_EQ(lines(), (QStringList{"Original", "Kitchen - [ACTIVE]"}));
    EXPECT_EQ(project.copies().activeCopy(), 1);

    // Renaming the active copy keeps its mark.
    name->setText("Kitchen 2");
    EXPECT_EQ(lines()[1], "Kitchen 2 - [ACTIVE]");
    EXPECT_TRUE(project.isModified());
}

// The last copy cannot go: the window tells why through its one presenter
// and asks nothing.
TEST_F(CloneFrmTest, TheLastCopyStays) {
    QStringList shown;
    frm.setErrorPresenter([&](const QString& message) { shown << message; });
    frm.show();
    // The only copy is selected so that the delete reaches its check.
    list->setCurrentIndex(list->model()->index(0, 0));
    del->click();
    // The refusal comes through the error presenter, and the copy count and the list stay as they
    // were.
    EXPECT_EQ(shown, QStringList{"At least one item is required."});
    EXPECT_EQ(project.copies().count(), 1);
    EXPECT_EQ(lines(), QStringList{"Original - [ACTIVE]"});
}

TEST_F(CloneFrmTest, DeleteWithNothingSelectedDoesNothing) {
    frm.show();
    clone->click();
    // An invalid index clears the selection.
    list->setCurrentIndex({});
    del->click(); // would ask a question if anything were selected
    EXPECT_EQ(project.copies().count(), 2);
}

} // namespace
