#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// What the raw script's lines mean: the about line, the groups line of tiles,
// the button groups with their blocks, the Remote1 block and the words that
// bound blocks.
namespace ScriptLayout {

inline constexpr int AboutLine = 0;
inline constexpr int GroupsLine = 1;
inline constexpr int FirstBodyLine = 2; // hardware lines go here

inline const QString DefaultAbout = QStringLiteral("Your Contact Info.#Your Company");
inline const QString DefaultCompany = QStringLiteral("Your Company");
inline const QString DefaultContact = QStringLiteral("Your Contact Info.");
inline const QString DefaultGroups =
    QStringLiteral("LgtDorHtgClgCrtIrgOtr   RmsScnTmgAImSns         SftMscPct   "
                   "WF1LanPhnRC1      SysAbt");

inline const QString PageWord = QStringLiteral("PAGE");
inline const QString RemoteStart = QStringLiteral("Remote1");
inline const QString RemoteEnd = QStringLiteral("EndRemote1");

// ---- about line ------------------------------------------------------
struct AboutText {
    QString contact; // before the first "#"
    QString company; // after it; the whole line when there is no "#"
};
AboutText splitAboutLine(const QString& line);
QString aboutLine(const QString& contact, const QString& company);

// ---- groups line -----------------------------------------------------
inline constexpr int TileCount = 28;
inline constexpr int TileRows = 7;
inline constexpr int TileColumns = 4;
inline constexpr int TileWidth = 3;

struct Tile {
    const char* name; // what a tile choice shows
    const char* code; // three characters on the groups line
};
// Entry 0 is the empty tile; an entry's position is its index in every tile choice.
inline constexpr std::array<Tile, 22> Tiles{{
    {"", "   "},
    {"Rooms", "Rms"},
    {"Sensors", "Sns"},
    {"Heating", "Htg"},
    {"Cooling", "Clg"},
    {"Lights", "Lgt"},
    {"Curtains", "Crt"},
    {"Doors", "Dor"},
    {"Irrigation", "Irg"},
    {"Other", "Otr"},
    {"Scenario", "Scn"},
    {"Timing", "Tmg"},
    {"Safety", "Sft"},
    {"Music", "Msc"},
    {"Phone", "Phn"},
    {"WiFi", "WF1"},
    {"Remote Control", "RC1"},
    {"Picture Frame", "Pct"},
    {"System", "Sys"},
    {"LAN", "Lan"},
    {"About", "Abt"},
    {"Active Image", "AIm"},
}};
QStringList tileNames();

using TileChoices = std::array<int, TileCount>; // tile n (from 0) -> index in Tiles
// Tile n takes characters 3n to 3n+2 of the line (fewer past its end) and
// looks them up without regard to case; not found is the empty tile.
TileChoices tilesFromGroupsLine(const QString& line);
QString groupsLine(const TileChoices& tiles);

// ---- button groups and their blocks -----------------------------------
struct ButtonGroup {
    const char* name;      // as offered when a button is made, and in the add-get list
    const char* startWord; // the block's first line
    const char* tileCode;  // the block is exported only when this code is on the groups line
};
// In the order of the button-group choice; a group's position is also its
// bit in `AutoAddGet`.
inline constexpr std::array<ButtonGroup, 10> ButtonGroups{{
    {"Rooms", "Rooms", "Rms"},
    {"Sensors", "Sensors", "Sns"},
    {"Heating", "Heaters", "Htg"},
    {"Cooling", "Coolers", "Clg"},
    {"Lights", "Lights", "Lgt"},
    {"Curtains", "Curtains", "Crt"},
    {"Doors", "Doors", "Dor"},
    {"Irrigation", "Irrigations", "Irg"},
    {"Other", "Others", "Otr"},
    {"Safety", "Safety", "Sft"},
}};
QString endWord(const QString& startWord);

// Block words (the groups' start and end words, "Remote1" and "EndRemote1")
// are matched ignoring letter case everywhere: in the editor, the maker and
// the export, so a block written in other case still counts.
bool isWord(QStringView line, QStringView word);
bool isWord(QStringView line, QLatin1String word);
// A start or end word of a button group or of the Remote1 block.
bool isBlockWord(QStringView line);
// The button group whose start word the line is, ignoring case.
std::optional<int> startedGroup(QStringView line);
inline std::optional<int> startedGroup(const QString& line) {
    return startedGroup(QStringView(line));
}

// ---- the editor's markers -------------------------------------------
// A line counts as a block boundary in the editor when the whole line occurs
// in the start- or end-marker string (ignoring case, like every block word);
// an empty line is no marker.
inline const QString StartMarkers =
    QStringLiteral("LightsSensorsIrrigationsDoorsCurtainsHeatersCoolersOthersRoomsSafetyRemote1");
inline const QString EndMarkers =
    QStringLiteral("EndLightsEndSensorsEndIrrigationsEndDoorsEndCurtainsEndHeaters"
                   "EndCoolersEndOthersEndRoomsEndSafetyEndRemote1");
bool inStartMarkers(const QString& line);
bool inEndMarkers(const QString& line);
inline bool isEditorMarker(const QString& line) {
    return inStartMarkers(line) || inEndMarkers(line);
}

} // namespace ScriptLayout
