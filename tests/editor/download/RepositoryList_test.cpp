/*
 * Feeds raw repository list bytes to parseRepositoryList and checks the entries it keeps. One line
 * at a time, a case table shows how fields split at commas, how blanks are trimmed, and which
 * lines are dropped for a bad name or an address that cannot be fetched. Whole lists then show the
 * three line endings, which flags are listed, the list and download texts, and text read through
 * UTF-16 and UTF-8 byte order marks.
 */
#include "editor/download/RepositoryList.h"

#include <gtest/gtest.h>

namespace {

// Holds the four fields a case compares: name and size as text, the flag as a number.
struct Listed {
    QString name, sizeKB;
    int flag;
    QString url;
};

// Copies each kept entry into a Listed, so the size of the result tells whether a one-line input
// was kept or left out.
std::vector<Listed> parsed(const QByteArray& bytes) {
    std::vector<Listed> out;
    for (const RepositoryEntry& e : parseRepositoryList(bytes))
        out.push_back({e.Name, e.SizeKB, e.Flag, e.Url});
    return out;
}

} // namespace

TEST(RepositoryList, ReadsEachLineIntoItsFourFields) {
    // When kept is false, the name, size, flag and address of a case are never read.
    struct Case {
        const char* line;
        bool kept;
        const char *name, *sizeKB;
        int flag;
        const char* url;
    };
    // A flag that is no number, like x, reads as 0, while -3 stays negative.
    const Case cases[] = {
        {"Dimmer4,120,0,http://example.test/d4.zip", true, "Dimmer4", "120", 0, "http://example.test/d4.zip"},
        {"Relay8,40,1,https://example.test/r8.zip", true, "Relay8", "40", 1, "https://example.test/r8.zip"},
        {"Hidden,40,2,http://example.test/h.zip", true, "Hidden", "40", 2, "http://example.test/h.zip"},
        {"Odd,40,x,http://example.test/o.zip", true, "Odd", "40", 0, "http://example.test/o.zip"},
        {"Neg,40,-3,http://example.test/n.zip", true, "Neg", "40", -3, "http://example.test/n.zip"},
        // The address is everything after the third comma, commas included.
        {"Multi,9,0,http://example.test/get?a=1,b=2,c", true, "Multi", "9", 0,
         "http://example.test/get?a=1,b=2,c"},
        // Blanks around a field are no part of it.
        {" Spaced , 12 , 2 , http://example.test/s.zip ", true, "Spaced", "12", 2,
         "http://example.test/s.zip"},
        // A missing comma leaves its field empty and the rest to the later
        // fields; without any comma the whole line is the address.
        {"http://example.test/only-an-address.zip", true, "", "", 0,
         "http://example.test/only-an-address.zip"},
        {"Lamp,http://example.test/l.zip", true, "Lamp", "", 0, "http://example.test/l.zip"},
        {"Lamp,7,http://example.test/l.zip", true, "Lamp", "7", 0, "http://example.test/l.zip"},
        {",1,0,http://example.test/noname.zip", true, "", "1", 0, "http://example.test/noname.zip"},
        // Left out: blank lines, names that are no type names, addresses that
        // cannot be fetched (here the rest of a short line).
        {"", false, "", "", 0, ""},
        {"   ", false, "", "", 0, ""},
        {"Short,1,0", false, "", "", 0, ""},
        {"../evil,1,0,http://example.test/e.zip", false, "", "", 0, ""},
        {"Bad Name,1,0,http://example.test/b.zip", false, "", "", 0, ""},
        {"NoUrl,1,0,", false, "", "", 0, ""},
        {"Ftp,1,0,ftp://example.test/f.zip", false, "", "", 0, ""},
        {"Local,1,0,file:///etc/passwd", false, "", "", 0, ""},
        {"Relative,1,0,devices/r.zip", false, "", "", 0, ""},
        {"file:///etc/passwd", false, "", "", 0, ""},
    };
    for (const Case& c : cases) {
        const std::vector<Listed> got = parsed(QByteArray(c.line));
        // An assertion rather than an expectation, so that a wrong count stops before got[0] is
        // read on an empty result.
        ASSERT_EQ(got.size(), c.kept ? 1u : 0u) << c.line;
        if (c.kept) {
            EXPECT_EQ(got[0].name, QString::fromLatin1(c.name)) << c.line;
            EXPECT_EQ(got[0].sizeKB, QString::fromLatin1(c.sizeKB)) << c.line;
            EXPECT_EQ(got[0].flag, c.flag) << c.line;
            EXPECT_EQ(got[0].url, QString::fromLatin1(c.url)) << c.line;
        }
    }
}

// Lines end with \r\n, \n or a lone \r, and all four lines are kept. Flag 0, flag 1 and the
// unreadable abc flag are listed, and flag 2 is not.
TEST(RepositoryList, ListsByFlagAndShowsNameAndSize) {
    const auto entries = parseRepositoryList("Dimmer4,120,0,http://a.test/d.zip\r\n"
                                             "One,5,1,http://a.test/1.zip\n"
                                             "Two,5,2,http://a.test/2.zip\r"
                                             "NaN,7,abc,http://a.test/n.zip\n");
    ASSERT_EQ(entries.size(), 4u);
    QStringList listed;
    for (const RepositoryEntry& e : entries) {
        if (e.isListed())
            listed << e.listText();
    }
    // listText puts two blanks after the name and the size in brackets with KB.
    EXPECT_EQ(listed, (QStringList{"Dimmer4  [120KB]", "One  [5KB]", "NaN  [7KB]"}));
    // The expected line keeps the name and both blanks after it and drops the bracketed size.
    EXPECT_EQ(downloadingLine(entries[0].listText()), QStringLiteral("Downloading Dimmer4  "));
}

TEST(RepositoryList, HonoursByteOrderMarks) {
    const QString text =
        QStringLiteral("Caf\u00e9,1,0,http://a.test/x.zip\nLamp_2,3,0,http://a.test/\u00e9.zip\n");
    // Little-endian UTF-16: the FF FE mark, then each character as its low byte followed by its
    // high byte.
    QByteArray utf16("\xFF\xFE");
    for (const QChar c : text) {
        utf16 += char(c.unicode() & 0xFF);
        utf16 += char(c.unicode() >> 8);
    }
    // The UTF-8 byte order mark, then the same text as UTF-8.
    QByteArray utf8 = "\xEF\xBB\xBF" + text.toUtf8();
    for (const QByteArray& bytes : {utf16, utf8}) {
        const auto entries = parseRepositoryList(bytes);
        // The accented name is no device type name; the address may hold any letter.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].Name, QStringLiteral("Lamp_2"));
        EXPECT_EQ(entries[0].Url, QStringLiteral("http://a.test/\u00e9.zip"));
    }
}
