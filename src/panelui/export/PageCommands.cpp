/*
 * Builds a page's refresh command text: the input is cut at every "-", short pieces are dropped,
 * and each remaining command is upper-cased, kept once and followed by the pause.
 */
#include "panelui/export/PageCommands.h"

#include <QSet>
#include <QStringList>

namespace {
constexpr qsizetype ShortestCommand = 7; // shorter pieces carry no command
} // namespace

QString MergePageCommands(const QString& pageCommands) {
    QSet<QString> seen;
    QString out;
    for (const QStringView piece : QStringView(pageCommands).split(QLatin1Char('-'))) {
        if (piece.size() < ShortestCommand)
            continue;
        QString command = piece.toString().toUpper();
        // Duplicates are compared after upper-casing, so aabbcc05 and AABBCC05 count as one
        // command.
        if (seen.contains(command))
            continue;
        // The "-" goes only between kept commands, never before the first.
        if (!out.isEmpty())
            out += QLatin1Char('-');
        out += command + PageCommandPause;
        seen.insert(std::move(command));
    }
    return out;
}
