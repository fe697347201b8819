#pragma once

#include "panelui/script/RawScript.h"

#include <QList>
#include <QStringView>

// A raw script read in place: its lines as views into text that outlives the
// view, split as RawScript splits them. What reads a big script once, as the
// export does, makes one list instead of a string per line.
class ScriptView {
public:
    explicit ScriptView(QStringView text)
        : Lines(RawScript::lineViews(text)) {}
    explicit ScriptView(const RawScript& script);

    int count() const { return int(Lines.size()); }
    const QList<QStringView>& lines() const { return Lines; }
    // A line past either end reads as empty text.
    QStringView line(int index) const { return index >= 0 && index < count() ? Lines[index] : QStringView(); }
    // The first line that starts with `prefix`, letter case significant; -1 when none.
    int FindRawLine(QLatin1String prefix) const;

private:
    QList<QStringView> Lines;
};
