#pragma once

// The user-interface maker's window over a workspace whose devices folder
// holds a relay board with two maker sub-items, with helpers that drive the
// window as a user does.

#include "common/EditorPrompts.h"
#include "editor/project/BusAddressText.h"
#include "editor/tree/ObjectCommands.h"
#include "panelui/hardware/RemoteEvents.h"
#include "panelui/maker/UiMaker.h"
#include "panelui/ui/FCUIFrm.h"
#include "support/ComboChoice.h"
#include "workspace/Workspace.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <functional>

// Questions answered by the test; what was asked, warned and reported is
// recorded (errors with the warnings, in the order shown).
class RecordingPrompts : public EditorPrompts {
public:
    bool answer = true;
    QStringList asked, warnings;
    std::function<void()> whileShown; // runs while a warning or error is up
    bool ask(const QString& question) override {
        asked << question;
        return answer;
    }
    void warn(const QString& text) override { shown(text); }
    void error(const QString& text) override { shown(text); }

private:
    void shown(const QString& text) {
        warnings << text;
        if (whileShown)
            whileShown();
    }
};

inline const QByteArray BoardDefinition = R"([General]
EEPROMSize=32
SubItems=Module[G],Relay A[O],Relay B[O]
[Commands]
Count=1
Cmd0Name=GetState
Cmd0Valu=0x12
[FCUI]
SubItems=1,2
CmdCount=2
Cmd0Name=SwitchOnOffAuto
Cmd0Valu=0A,0B
Cmd1Name=GetState
Cmd1Valu=0C,0D
ValCount=2
Val0Name=IsOn
Val0Valu=1,2
Val1Name=IsAuto
Val1Valu=3,4
)";

class FCUIFrmTest : public ::testing::Test {
protected:
    // The devices folder has a folder of its own, so the default button
    // types one level up belong to this test alone.
    void SetUp() override {
        ASSERT_TRUE(QDir(dir.path()).mkdir("Devices"));
        QFile file(dir.filePath("Devices/Board.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(BoardDefinition);
        file.close();
        workspace.setDevicesDir(dir.filePath("Devices") + '/');
        workspace.uiMaker().LoadDefaults();
        frm.setPrompts(prompts);
    }

    // Devices as the user adds them: group "Ground", subgroup "Hall".
    void addBoards(int count) {
        ObjectCommands commands(project(), prompts);
        ASSERT_TRUE(commands.addToLibrary("Board"));
        const NodeId group = commands.newGroup();
        project().tree().setText(group, "Ground");
        const NodeId subgroup = commands.newSubgroup(group);
        project().tree().setText(subgroup, "Hall");
        for (int i = 0; i < count; ++i) {
            const int d = commands.use(project().library().indexOf("Board"), subgroup);
            ASSERT_GE(d, 0);
            project().tree().setText(project().device(d).TreeNode, QString("Board %1").arg(i + 1));
        }
    }

    Project& project() { return workspace.project(); }
    QString busAddressOf(int device) { return busAddressText(project().device(device)); }
    int eventCount() { return int(RemoteEvents::read(RawScript::fromText(project().rawUiScript())).size()); }
    QStringList lines() { return RawScript::fromText(project().rawUiScript()).lines(); }
    template <typename T> T* find(const char* name) {
        T* w = frm.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void showTab(const char* name) {
        QTabWidget* pages = frm.pages();
        QWidget* page = frm.findChild<QWidget*>(name);
        const int index = pages->indexOf(page);
        // A click on the tab, as the user chooses it.
        QTabBar* bar = pages->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(pages->currentWidget(), page);
    }
    void showWindow() {
        frm.show();
        QApplication::setActiveWindow(&frm);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    }
    // A click at the start of a line of a text edit.
    static void clickLine(QPlainTextEdit* edit, int line) {
        const QRect r = edit->cursorRect(QTextCursor(edit->document()->findBlockByNumber(line)));
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 12, r.center().y()));
    }
    static void choose(QComboBox* combo, int index) { chooseInCombo(combo, index); }

    QTemporaryDir dir;
    Workspace workspace;
    RecordingPrompts prompts;
    TFCUIFrm frm{workspace};
};
