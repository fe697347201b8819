#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// One entry of a repository list: a line of four comma-separated fields, the
// last of which runs to the end of the line, commas and all. A field whose
// comma is missing is empty and leaves the rest of the line to the later
// fields: "Dimmer4,http://..." has no size and Flag 0, and a line without a
// comma is an entry with an empty name whose address is the whole line.
struct RepositoryEntry {
    QString Name;   // the device type: the archive holds Name.ini and its icon
    QString SizeKB; // only shown
    int Flag = 0;   // a field that is not a number counts as 0
    QString Url;    // the archive's address

    // Entries with a Flag of 2 or more are never offered.
    bool isListed() const { return Flag <= 1; }
    // "Name  [SizeKBKB]" (two blanks before the bracket).
    QString listText() const;
};

// Reads a repository list (a BOM selects UTF-8 or UTF-16, otherwise the text
// is Windows-1252; lines end at CR, LF or CR LF). Every entry is returned,
// listed or not, in file order, its fields trimmed of blanks. Left out are
// blank lines, a name that is neither empty nor a device type name
// (letters, digits and "_"), and an address that is not http or https.
std::vector<RepositoryEntry> parseRepositoryList(const QByteArray& bytes);

// The progress line for an entry of the check list: "Downloading " and the
// entry's text up to and including the blank that begins its first " [".
QString downloadingLine(const QString& listText);
