/*
 * Checks checkEntryName, which sorts each archive entry name into Write, Skip or Refuse. A name
 * that could land outside the devices folder refuses the whole archive, and only a refusal carries
 * a reason. Names that are harmless but unwanted are skipped in silence.
 */
#include "editor/download/ZipEntryCheck.h"

#include <gtest/gtest.h>

TEST(ZipEntryCheck, JudgesNames) {
    struct Case {
        const char* name;
        EntryAction action;
    };
    // Only flat names of letters, digits and underscores ending in a lowercase .ini or .png are
    // written. Any .., leading slash, backslash or drive letter refuses the archive. Folders,
    // other extensions, blanks, hyphens and a leading dot are skipped.
    const Case cases[] = {
        {"Dimmer4.ini", EntryAction::Write},
        {"Dimmer4.png", EntryAction::Write},
        {"relay_8ch.ini", EntryAction::Write},
        // Refused: the whole archive goes.
        {"", EntryAction::Refuse},
        {"../Dimmer4.ini", EntryAction::Refuse},
        {"sub/../../Dimmer4.ini", EntryAction::Refuse},
        {"..", EntryAction::Refuse},
        {"/etc/Dimmer4.ini", EntryAction::Refuse},
        {"/", EntryAction::Refuse},
        {"..\\Dimmer4.ini", EntryAction::Refuse},
        {"Dimmer4\\x.ini", EntryAction::Refuse},
        {"C:Dimmer4.ini", EntryAction::Refuse},
        {"c:/Windows/Dimmer4.ini", EntryAction::Refuse},
        // Skipped: harmless, but not what the devices folder holds.
        {"Devices/", EntryAction::Skip},
        {"Devices/Dimmer4.ini", EntryAction::Skip},
        {"__MACOSX/._Dimmer4.png", EntryAction::Skip},
        {"./Dimmer4.ini", EntryAction::Skip},
        {"readme.txt", EntryAction::Skip},
        {"Dimmer4", EntryAction::Skip},
        {"Dimmer4.INI", EntryAction::Skip},
        {"Dimmer4.ini.exe", EntryAction::Skip},
        {".ini", EntryAction::Skip},
        {".Dimmer4.ini", EntryAction::Skip},
        {"Dim mer.ini", EntryAction::Skip},
        {"Dimmer-4.png", EntryAction::Skip},
        {"Dimmer4.ini:stream", EntryAction::Skip},
        {"...ini", EntryAction::Skip},
    };
    for (const Case& c : cases) {
        const EntryVerdict verdict = checkEntryName(QString::fromUtf8(c.name));
        EXPECT_EQ(verdict.Action, c.action) << '"' << c.name << '"';
        // The reason is empty exactly when the action is not Refuse, so a refusal always explains
        // itself.
        EXPECT_EQ(verdict.Reason.isEmpty(), c.action != EntryAction::Refuse) << c.name;
    }
}
