/*
 * Reads the wanted section in one pass over the lines into a hash from case-folded keys to trimmed
 * values; value and contains fold the key they are asked for in the same way.
 */
#include "editor/definitions/OrdinaryIni.h"

OrdinaryIniSection::OrdinaryIniSection(const QStringList& lines, const QString& section) {
    const QString wanted = section.trimmed().toCaseFolded();
    bool inSection = false;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.front() == u';')
            continue;
        if (line.front() == u'[') {
            // Any header after the wanted section ends the read, so a later section with the same
            // name adds nothing.
            if (inSection)
                return;
            qsizetype close = line.indexOf(u']');
            // A header without "]" takes the rest of the line as its name.
            if (close < 0)
                close = line.size();
            const QString name = line.mid(1, close - 1).trimmed();
            inSection = name.toCaseFolded() == wanted;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // A trimmed line starts with a non-blank, so eq <= 0 skips only lines without "=" and
        // lines starting with "=".
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toCaseFolded();
        // A repeated key keeps its first value.
        if (!Values.contains(key))
            Values.insert(key, line.mid(eq + 1).trimmed());
    }
}

QString OrdinaryIniSection::value(const QString& key, const QString& def) const {
    return Values.value(key.trimmed().toCaseFolded(), def);
}

bool OrdinaryIniSection::contains(const QString& key) const {
    return Values.contains(key.trimmed().toCaseFolded());
}
