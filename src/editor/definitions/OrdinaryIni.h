#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// One section of an ini text read by the everyday rules that most ini readers
// share, unlike the definition store's exact line scan: blanks around lines,
// names and values are dropped, section and key names match ignoring case,
// lines starting with ";" are comments, and the first section of a name and
// the first key of a name in it win.
class OrdinaryIniSection {
public:
    OrdinaryIniSection() = default;
    OrdinaryIniSection(const QStringList& lines, const QString& section);

    // The trimmed value, `def` when the key is absent; a present but empty
    // key gives an empty text, not the default.
    QString value(const QString& key, const QString& def = {}) const;
    bool contains(const QString& key) const;

private:
    QHash<QString, QString> Values; // keys case-folded
};
