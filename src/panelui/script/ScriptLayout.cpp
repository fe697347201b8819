/*
 * Gives the raw script's lines their meaning: it splits and joins the about line, turns the groups
 * line into tile indices and back, and recognises block words and editor markers. Every word and
 * code comparison here ignores letter case.
 */
#include "panelui/script/ScriptLayout.h"

namespace ScriptLayout {

AboutText splitAboutLine(const QString& line) {
    // Only the first "#" splits: "a#b#c" gives contact "a" and company "b#c", and a line without
    // "#" gives an empty contact.
    const qsizetype hash = line.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return {QString(), line};
    return {line.left(hash), line.mid(hash + 1)};
}

QString aboutLine(const QString& contact, const QString& company) {
    return contact + QLatin1Char('#') + company;
}

QStringList tileNames() {
    QStringList names;
    for (const Tile& tile : Tiles)
        names.append(QString::fromLatin1(tile.name));
    return names;
}

TileChoices tilesFromGroupsLine(const QString& line) {
    TileChoices tiles{};
    for (int n = 0; n < TileCount; ++n) {
        // Past the line's end this reads fewer than three characters, which match no code, so the
        // tile keeps the zero it started with, the empty tile.
        const QString code = line.mid(n * TileWidth, TileWidth);
        for (int t = 0; t < int(Tiles.size()); ++t) {
            // A matched code counts by its table index, so writing the line back gives the table's
            // letter case: "lgt" returns as "Lgt".
            if (code.compare(QLatin1String(Tiles[t].code), Qt::CaseInsensitive) == 0) {
                tiles[n] = t;
                break;
            }
        }
    }
    return tiles;
}

QString groupsLine(const TileChoices& tiles) {
    QString line;
    line.reserve(TileCount * TileWidth);
    for (const int t : tiles)
        line += QLatin1String(Tiles[t >= 0 && t < int(Tiles.size()) ? t : 0].code);
    return line;
}

QString endWord(const QString& startWord) {
    return QStringLiteral("End") + startWord;
}

bool isWord(QStringView line, QStringView word) {
    return line.compare(word, Qt::CaseInsensitive) == 0;
}

bool isWord(QStringView line, QLatin1String word) {
    return line.compare(word, Qt::CaseInsensitive) == 0;
}

std::optional<int> startedGroup(QStringView line) {
    for (int g = 0; g < int(ButtonGroups.size()); ++g) {
        if (isWord(line, QLatin1String(ButtonGroups[g].startWord)))
            return g;
    }
    return std::nullopt;
}

bool isBlockWord(QStringView line) {
    // End words are not stored, so they are built as "End" plus each group's start word.
    if (isWord(line, RemoteStart) || isWord(line, RemoteEnd) || startedGroup(line))
        return true;
    for (const ButtonGroup& group : ButtonGroups) {
        if (isWord(line, endWord(QLatin1String(group.startWord))))
            return true;
    }
    return false;
}

bool inStartMarkers(const QString& line) {
    // The test is for a substring, so any run of the marker string counts, such as "Lights" or
    // "Sens"; an empty line is excluded because it is contained in every string.
    return !line.isEmpty() && StartMarkers.contains(line, Qt::CaseInsensitive);
}

bool inEndMarkers(const QString& line) {
    return !line.isEmpty() && EndMarkers.contains(line, Qt::CaseInsensitive);
}

} // namespace ScriptLayout
