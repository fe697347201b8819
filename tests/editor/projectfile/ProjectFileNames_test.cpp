/*
 * Checks the text helpers for project files: the window caption, the recent-files list and its
 * short names, and the questions asked before saving and about a missing recent file.
 */
#include "editor/projectfile/ProjectFileNames.h"

#include <gtest/gtest.h>

TEST(ProjectFileNames, Caption) {
    EXPECT_EQ(projectCaption(QString(), QStringLiteral("Original")),
              QStringLiteral("Untitled [Original] - Tessivo Ovira"));
    // Only the last suffix is dropped, so the dot inside My.House stays in the caption.
    EXPECT_EQ(projectCaption(QStringLiteral("/p/My.House.ovp"), QStringLiteral("Flat")),
              QStringLiteral("My.House [Flat] - Tessivo Ovira"));
}

TEST(ProjectFileNames, RecentListMovesAFileToTheTop) {
    QStringList recent = {QStringLiteral("/p/B.ovp"), QStringLiteral("/P/A.ovp"), QStringLiteral("/p/C.ovp")};
    // The new path differs from /P/A.ovp only in letter case, yet that entry is removed and the
    // new spelling goes first, keeping the list at three.
    AddToRecent(recent, QStringLiteral("/p/a.OVP"));
    EXPECT_EQ(recent, QStringList({"/p/a.OVP", "/p/B.ovp", "/p/C.ovp"}));
    AddToRecent(recent, QStringLiteral("/p/D.ovp"));
    EXPECT_EQ(recent.first(), QStringLiteral("/p/D.ovp"));
    EXPECT_EQ(recent.size(), 4);
    EXPECT_EQ(shortProjectName(recent.first()), QStringLiteral("D"));
}

TEST(ProjectFileNames, Questions) {
    EXPECT_EQ(saveChangesQuestion(QString()), QStringLiteral("Save changes?"));
    EXPECT_EQ(saveChangesQuestion(QStringLiteral("/p/H.ovp")),
              QStringLiteral("Save changes to \"/p/H.ovp\"?"));
    EXPECT_EQ(missingRecentQuestion(QStringLiteral("/p/H.ovp")),
              QStringLiteral("\"/p/H.ovp\" does not exists.\nRemove it from the list?"));
    const QString memo = newProjectMemo(QDateTime(QDate(2026, 3, 4), QTime(13, 5, 9)));
    EXPECT_TRUE(memo.startsWith(QStringLiteral("Created on "))) << qPrintable(memo);
    // Of the fields given, only the zero-padded minute yields 05.
    EXPECT_TRUE(memo.contains(QStringLiteral("05"))) << qPrintable(memo);
}
