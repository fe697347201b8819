/*
 * Checks that the settings dialog loads an AppSettings into its named controls, writes them back
 * only on OK, parses typed numbers with fallbacks and a floor of one, and leaves everything alone
 * on Cancel. Each test builds its own AppSettings and Workspace, shows the dialog so that it
 * loads, and reaches controls by object name through control. The last test opens the dialog from
 * the main window's F2 action.
 */
#include "app/shell/MainFrm.h"
#include "editor/project/Project.h"
#include "editor/settings/AppSettings.h"
#include "editor/settings/ui/SettingsFrm.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Finds a child by object name. A missing one is recorded as a non-fatal failure naming it, and
// the null pointer is still returned.
template <typename W> W* control(const QWidget& parent, const char* name) {
    W* w = parent.findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

QLineEdit* edit(const QWidget& parent, const char* name) {
    return control<QLineEdit>(parent, name);
}
QCheckBox* check(const QWidget& parent, const char* name) {
    return control<QCheckBox>(parent, name);
}

} // namespace

TEST(SettingsFrm, ShowsTheSettingsAndHasItsTabs) {
    AppSettings s;
    s.TCPTimeOut = 2000;
    s.MaxWriteTries = 8;
    s.UseIndy = false;
    s.MakeBackup = false;
    s.RTL = true;
    s.Repositories = QStringLiteral("http://a/1.ovx\r\nhttp://b/2.ovx");
    Workspace workspace;
    TSettingsFrm frm(workspace, s);
    frm.show();

    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Settings"));
    const auto* pages = control<QTabWidget>(frm, "SettingsPgc");
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("General"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("tvn Connection"));
    EXPECT_EQ(pages->tabText(2), QStringLiteral("Devices"));

    EXPECT_EQ(edit(frm, "TCPEdt")->text(), QStringLiteral("2000"));
    // Neither of these fields is set above, so these are AppSettings defaults.
    EXPECT_EQ(edit(frm, "RespEdt")->text(), QStringLiteral("7000"));
    EXPECT_EQ(edit(frm, "SendEdt")->text(), QStringLiteral("5"));
    EXPECT_EQ(edit(frm, "WriteEdt")->text(), QStringLiteral("8"));
    EXPECT_FALSE(check(frm, "IndyChk")->isChecked());
    EXPECT_FALSE(check(frm, "BackupChk")->isChecked());
    EXPECT_TRUE(check(frm, "GroupNameChk")->isChecked());
    EXPECT_TRUE(check(frm, "SubgroupNameChk")->isChecked());
    EXPECT_TRUE(check(frm, "RTLChk")->isChecked());
    // Stored line breaks are CR LF but the memo shows plain LF; OK converts them back, as the next
    // test checks.
    EXPECT_EQ(control<QPlainTextEdit>(frm, "ReposMem")->toPlainText(),
              QStringLiteral("http://a/1.ovx\nhttp://b/2.ovx"));

    // Each edit is named by the label that is its buddy.
    for (const char* name : {"TCPEdt", "RespEdt", "SendEdt", "WriteEdt", "ReposMem"}) {
        // Scans every label for one whose buddy is this control; the |= keeps a match once one is
        // found.
        bool named = false;
        for (const QLabel* lbl : frm.findChildren<QLabel*>())
            named |= lbl->buddy() == frm.findChild<QWidget*>(QLatin1String(name));
        EXPECT_TRUE(named) << name;
    }
}

TEST(SettingsFrm, OkStoresTheControls) {
    AppSettings s;
    Workspace workspace;
    TSettingsFrm frm(workspace, s);
    frm.show();
    check(frm, "RTLChk")->setChecked(true);
    check(frm, "IndyChk")->setChecked(true);
    check(frm, "BackupChk")->setChecked(false);
    check(frm, "GroupNameChk")->setChecked(false);
    check(frm, "SubgroupNameChk")->setChecked(false);
    edit(frm, "TCPEdt")->setText(QStringLiteral("4500"));
    control<QPlainTextEdit>(frm, "ReposMem")->setPlainText(QStringLiteral("http://a/1.ovx\nhttp://b/2.ovx"));
    bool applied = false;
    QObject::connect(&frm, &TSettingsFrm::settingsApplied, [&] { applied = true; });
    control<QPushButton>(frm, "OkBtn")->click();

    EXPECT_TRUE(applied);
    EXPECT_EQ(frm.result(), QDialog::Accepted);
    EXPECT_TRUE(s.RTL && s.UseIndy);
    EXPECT_FALSE(s.MakeBackup || s.IncludeGroupName || s.IncludeSubgroupName);
    EXPECT_EQ(s.TCPTimeOut, 4500);
    EXPECT_EQ(s.Repositories, QStringLiteral("http://a/1.ovx\r\nhttp://b/2.ovx"));
}

TEST(SettingsFrm, TypedNumbers) {
    struct Case {
        const char* edit;
        const char* text;
        // A pointer to member, so one loop can read whichever int field a case names.
        int AppSettings::*field;
        int expected;
    };
    // Text that is not a whole number gives a per-field fallback; for example, RespEdt "abc" gives
    // 1000, not the 7000 it showed. Values below one become 1, surrounding spaces are ignored, and
    // a number too big for an int falls back like text does.
    const Case cases[] = {
        {"TCPEdt", "abc", &AppSettings::TCPTimeOut, 3000},
        {"RespEdt", "abc", &AppSettings::ResponseTimeOut, 1000},
        {"SendEdt", "", &AppSettings::MaxSendTries, 10},
        {"WriteEdt", "3x", &AppSettings::MaxWriteTries, 10},
        {"SendEdt", "0", &AppSettings::MaxSendTries, 1},
        {"RespEdt", "-200", &AppSettings::ResponseTimeOut, 1},
        {"WriteEdt", " 7 ", &AppSettings::MaxWriteTries, 7},
        {"TCPEdt", "99999999999", &AppSettings::TCPTimeOut, 3000},
    };
    for (const Case& c : cases) {
        // A new settings object and dialog for each case, so one case's result cannot carry into
        // the next.
        AppSettings s;
        Workspace workspace;
        TSettingsFrm frm(workspace, s);
        frm.show();
        edit(frm, c.edit)->setText(QLatin1String(c.text));
        control<QPushButton>(frm, "OkBtn")->click();
        EXPECT_EQ(s.*c.field, c.expected) << c.edit << " '" << c.text << "'";
    }
}

TEST(SettingsFrm, CancelChangesNothing) {
    AppSettings s;
    Workspace workspace;
    TSettingsFrm frm(workspace, s);
    frm.show();
    // Flips every checkbox whatever its starting state, so storing any of them would show in the
    // comparison below.
    for (QCheckBox* box : frm.findChildren<QCheckBox*>())
        box->toggle();
    edit(frm, "TCPEdt")->setText(QStringLiteral("1"));
    control<QPushButton>(frm, "CancelBtn")->click();
    EXPECT_EQ(frm.result(), QDialog::Rejected);
    // Compares the whole struct with a default-built one, so any field written on Cancel fails the
    // test.
    EXPECT_EQ(s, AppSettings{});

    // The next showing loads the settings again, not what was typed.
    frm.show();
    EXPECT_EQ(edit(frm, "TCPEdt")->text(), QStringLiteral("3000"));
    // BackupChk was toggled off before Cancel, so finding it checked again shows the dialog
    // reloaded from s.
    EXPECT_TRUE(check(frm, "BackupChk")->isChecked());
}

TEST(SettingsFrm, MainWindowOpensItOnF2) {
    Workspace workspace;
    TMainFrm main(workspace);
    auto* act = main.findChild<QAction*>(QStringLiteral("SettingsAct"));
    ASSERT_NE(act, nullptr);
    EXPECT_EQ(act->shortcut(), QKeySequence(Qt::Key_F2));
    // The test expects trigger to return only once the dialog has closed. The check and the Cancel
    // click are therefore queued on a zero timer, which runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(main.window(&WindowTable::settings)->isVisible());
        main.window(&WindowTable::settings)->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
    });
    act->trigger();
    EXPECT_FALSE(main.window(&WindowTable::settings)->isVisible());
}
