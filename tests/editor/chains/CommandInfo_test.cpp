/*
 * Checks the texts CommandInfo builds from the fixture's Switch definition. A command gets its
 * description, its code in hex, and blocks listing its input and output parameters. A broadcast
 * gets its description and one parameter block, with code −1. A variable gets its description and
 * its range text split at "~" into lines.
 */
#include "editor/chains/CommandInfo.h"

#include "editor/EventProjectFixture.h"

namespace {

using CommandInfo::Kind;

class CommandInfoTest : public EventProjectFixture {
protected:
    // A name that is not found of the given kind fails the test, but its −1 is still passed on to
    // texts.
    CommandInfo::Texts texts(Kind kind, const QString& name) {
        const int index = CommandInfo::indexOf(project.store(), "Switch", kind, name);
        EXPECT_GE(index, 0) << name.toStdString();
        return CommandInfo::texts(project.store(), "Switch", kind, index);
    }
};

const QString Dashes(40, '-');

TEST_F(CommandInfoTest, CommandShowsCodeAndBothParameterBlocks) {
    const auto t = texts(Kind::Command, "Set level");
    EXPECT_EQ(t.code, 32);
    // Even with no description, the blank line before the code is kept; 32 is shown as 0x20.
    EXPECT_EQ(t.description, "\r\n\r\nCommand Code: 0x20");
    EXPECT_EQ(t.parameters, "Input parameters [2-6 bytes]\r\n" + Dashes + "\r\nChannel\r\nLevel\r\n\r\n\r\n" +
                                "Output result [1 byte]\r\n" + Dashes + "\r\nResult");
    EXPECT_EQ(texts(Kind::Command, "Toggle").description, "Toggles the output.\r\n\r\nCommand Code: 0x11");
}

TEST_F(CommandInfoTest, SingularOnlyForExactlyOne) {
    // Only a size of exactly "1" gives the singular title and "byte". "0-4", or "1" with a leading
    // blank, adds an "s" to the title and uses "bytes". Items split at "~" go one per line.
    EXPECT_EQ(CommandInfo::parameterBlock("Output result", "1", ""),
              "Output result [1 byte]\r\n" + Dashes + "\r\n");
    EXPECT_EQ(CommandInfo::parameterBlock("Output result", "0-4", "a~b"),
              "Output results [0-4 bytes]\r\n" + Dashes + "\r\na\r\nb");
    EXPECT_EQ(CommandInfo::parameterBlock("Input parameter", " 1", "").left(19), "Input parameters [ ");
}

TEST_F(CommandInfoTest, BroadcastAndVariable) {
    const auto b = texts(Kind::Broadcast, "All off");
    EXPECT_EQ(b.description, "Turns everything off.");
    EXPECT_EQ(b.parameters, "Presenting parameter [1 byte]\r\n" + Dashes + "\r\nZone");
    EXPECT_EQ(b.code, -1);
    const auto v = texts(Kind::Variable, "Level");
    EXPECT_EQ(v.description, "Current level.");
    EXPECT_EQ(v.parameters, "0-100\r\npercent");
    EXPECT_EQ(CommandInfo::indexOf(project.store(), "Switch", Kind::Command, "Nope"), -1);
    // "All off" is a broadcast, so it is not found among the commands.
    EXPECT_EQ(CommandInfo::indexOf(project.store(), "Switch", Kind::Command, "All off"), -1);
}

TEST_F(CommandInfoTest, CodeThatIsNotAByteReadsAs255) {
    // "x" does not parse as a number, and 300 does not fit in a byte; both read as code 255.
    ASSERT_TRUE(project.store().LoadDeviceIniFromBytes(
        "Odd",
        "[General]\nEEPROMSize=16\n[Commands]\nCount=2\nCmd0Name=A\nCmd0Valu=x\nCmd1Name=B\nCmd1Valu=300\n"));
    for (int i = 0; i < 2; ++i) {
        const auto t = CommandInfo::texts(project.store(), "Odd", Kind::Command, i);
        EXPECT_EQ(t.code, 255);
        EXPECT_TRUE(t.description.endsWith("0xFF"));
    }
}

} // namespace
