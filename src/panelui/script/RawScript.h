#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The lines of the user-interface maker's raw script, as the project stores
// its text: lines joined by CR LF, a break after the last line only when the
// text ends with one. The operations keep that break the way a text editor
// does (a line added to an empty script ends with a break), so a script that
// is only read comes back as the very same text.
class RawScript {
public:
    static inline const QString LineBreak = QStringLiteral("\r\n");

    RawScript() = default;
    // Lines are split at CR LF, and at a lone LF or CR as an editor shows them.
    static RawScript fromText(const QString& text);
    QString text() const;
    // Line `index` of the text, split as fromText splits it, read without
    // splitting the rest; none past the last line.
    static std::optional<QString> lineOf(QStringView text, int index);
    // The lines of the text as fromText splits them, as views into it: what
    // only reads a big script makes no string per line.
    static QList<QStringView> lineViews(QStringView text);

    int count() const { return int(Lines.size()); }
    bool isEmpty() const { return Lines.isEmpty(); }
    const QStringList& lines() const { return Lines; }
    // A line past either end reads as empty text.
    QString line(int index) const { return index >= 0 && index < count() ? Lines[index] : QString(); }

    void append(const QString& line);
    // At an index from 0 to count(); outside that nothing happens.
    void insert(int index, const QString& line);
    // Outside the lines nothing happens.
    void replace(int index, const QString& line);
    void remove(int index);
    void clear();
    // Exchanges two existing lines; false (nothing changed) otherwise.
    bool exchange(int a, int b);
    // Appends empty lines until there are at least `lines`.
    void padTo(int lines);

    // The first line equal to `text` ignoring letter case, from `from` on; -1 when none.
    int indexOfIgnoringCase(const QString& text, int from = 0) const;
    // The first line that starts with `prefix`, letter case significant; -1 when none.
    int FindRawLine(const QString& prefix) const;

    bool operator==(const RawScript&) const = default;

private:
    QStringList Lines;
    bool EndsWithBreak = false;
};
