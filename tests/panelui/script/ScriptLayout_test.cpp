/*
 * Checks the ScriptLayout helpers that read and write the script header. The About line is split
 * at its first hash into contact and company. The fixed-width Groups line of tile codes is turned
 * into tile choices and back. The word tests used for block starts and ends are checked as well.
 */
#include "panelui/script/BasicInformation.h"
#include "panelui/script/ScriptLayout.h"

#include <gtest/gtest.h>

using namespace ScriptLayout;

TEST(ScriptLayout, AboutLineSplitsAtTheFirstHash) {
    struct Case {
        QString line, contact, company;
    };
    // Text before the first hash is the contact; everything after it, further hashes included, is
    // the company. With no hash, the whole line is the company.
    const Case cases[] = {
        {DefaultAbout, DefaultContact, DefaultCompany},
        {"Call 555#Acme#West", "Call 555", "Acme#West"},
        {"No hash here", "", "No hash here"},
        {"#Acme", "", "Acme"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const AboutText about = splitAboutLine(c.line);
        EXPECT_EQ(about.contact, c.contact) << c.line.toStdString();
        EXPECT_EQ(about.company, c.company) << c.line.toStdString();
    }
    EXPECT_EQ(aboutLine(DefaultContact, DefaultCompany), DefaultAbout);
    // A "#" typed into the contact text moves what follows into the company.
    EXPECT_EQ(splitAboutLine(aboutLine("a#b", "c")).company, "b#c");
}

TEST(ScriptLayout, DefaultGroupsLineTiles) {
    ASSERT_EQ(DefaultGroups.size(), TileCount * TileWidth);
    const TileChoices tiles = tilesFromGroupsLine(DefaultGroups);
    // Tile numbers here are one-based, so tile 8 is tiles[7]; a choice of 0 is an empty tile.
    for (const int empty : {8, 14, 15, 16, 20, 25, 26})
        EXPECT_EQ(tiles[empty - 1], 0) << "tile " << empty;
    EXPECT_EQ(tileNames()[tiles[0]], "Lights");
    EXPECT_EQ(tileNames()[tiles[27]], "About");
    // Reading and writing back the default line must give the same text, so the round trip loses
    // nothing.
    EXPECT_EQ(groupsLine(tiles), DefaultGroups);
}

TEST(ScriptLayout, ShortLowerCaseGroupsLine) {
    const TileChoices tiles = tilesFromGroupsLine("lgtdor");
    EXPECT_EQ(tileNames()[tiles[0]], "Lights");
    EXPECT_EQ(tileNames()[tiles[1]], "Doors");
    for (int n = 2; n < TileCount; ++n)
        EXPECT_EQ(tiles[n], 0) << "tile " << n + 1;
    // groupsLine writes each code in its listed capitalisation and pads empty tiles with spaces to
    // the full width: 6 characters plus 78 spaces, 84 in all, as Lgt plus 81 spaces below.
    EXPECT_EQ(groupsLine(tiles), "LgtDor" + QString(78, QLatin1Char(' ')));
    // An unknown code, or a cut one, is an empty tile.
    EXPECT_EQ(tilesFromGroupsLine("XyzLg")[0], 0);
    EXPECT_EQ(tilesFromGroupsLine("XyzLg")[1], 0);
}

TEST(ScriptLayout, HeaderLinesOfAShortScript) {
    RawScript none;
    EXPECT_TRUE(BasicInformation::setTiles(none, tilesFromGroupsLine("Lgt")));
    EXPECT_EQ(none.lines(), QStringList({"", "Lgt" + QString(81, QLatin1Char(' '))}));
    RawScript empty;
    EXPECT_TRUE(BasicInformation::setAbout(empty, "c", "n"));
    EXPECT_EQ(empty.lines(), QStringList({"c#n"}));
    // Writing the same line again changes nothing.
    EXPECT_FALSE(BasicInformation::setAbout(empty, "c", "n"));
}

TEST(ScriptLayout, BlockWordsIgnoreCaseAndMarkersAreSubstrings) {
    struct Case {
        QString line;
        bool blockWord, startMarker, endMarker;
    };
    // isBlockWord compares the whole line ignoring case, so Heating fails. The marker tests
    // instead ask whether the line occurs inside some marker, so Door and ght pass.
    const Case cases[] = {
        {"Lights", true, true, true}, // "EndLights" holds "Lights"
        {"EndLights", true, false, true}, {"endlights", true, false, true}, {"Heaters", true, true, true},
        {"Heating", false, false, false}, {"Remote1", true, true, true},    {"ENDREMOTE1", true, false, true},
        {"Door", false, true, true},      {"ght", false, true, true},       {"PAGE", false, false, false},
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isBlockWord(c.line), c.blockWord) << c.line.toStdString();
        EXPECT_EQ(inStartMarkers(c.line), c.startMarker) << c.line.toStdString();
        EXPECT_EQ(inEndMarkers(c.line), c.endMarker) << c.line.toStdString();
    }
    // startedGroup gives a number for a start word, here 2 for heaters, and nullopt for an end
    // word.
    EXPECT_EQ(startedGroup("heaters"), 2);
    EXPECT_EQ(startedGroup("EndHeaters"), std::nullopt);
}
