#include "editor/definitions/DefinitionText.h"
#include "editor/definitions/IndexedDefinition.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Texts where an index could part from the line scan.
const char* const TrickyTexts[] = {
    // Repeated sections and keys: the first block and the first line win.
    "[A]\nK=1\nK=2\n[B]\nK=b\n[A]\nK=3\nL=late\n",
    // Keys holding "=", values holding "=", empty values and empty keys.
    "[A]\nK=a=b\nK=a=c\nK==\n=empty key\nE=\nK=x\n",
    // Blanks around keys and headers, a line of blanks, lines with no "=".
    "[A]\n K=lead\nK =trail\n   \nNoValue\nK= v \n[A] \nK=in [A] \n[ A]\nK=spaced\n",
    // Headers without "]", a bare "[", an empty name, nested brackets.
    "[Open\nK=open\n[\nK=after bare\n[]\nK=nameless\n[[A]]\nK=nested\n[A]]\nK=extra\n",
    // Lines end at CR LF, CR or LF alike; no end after the last line.
    "[A]\r\nK=crlf\r\n[B]\rK=cr\r\r\n[C]\nK=lf\n\n[D]\r\nK=last",
    // Keys before any header belong to no section; a header at the very end.
    "K=loose\n=loose\n[A]\nK=a\n[Z]",
    // Case differs: sections and keys match exactly.
    "[a]\nk=lower\n[A]\nK=upper\nk=lower in A\n",
    // Nothing at all, and no key.
    "",
    "\r\n\n[A]\n",
};

// Every section and key a text could be asked for: each header's name and
// its neighbours, each line's text before any of its "=" and the line itself.
QSet<QString> sectionsOf(const QStringList& lines) {
    QSet<QString> sections = {QString(), QStringLiteral("Missing")};
    for (const QString& line : lines) {
        for (qsizetype n = 0; n <= line.size(); ++n)
            sections << line.mid(1, n);
    }
    return sections;
}

QSet<QString> keysOf(const QStringList& lines) {
    QSet<QString> keys = {QString(), QStringLiteral("Missing")};
    for (const QString& line : lines) {
        keys << line;
        for (qsizetype i = line.indexOf(u'='); i >= 0; i = line.indexOf(u'=', i + 1))
            keys << line.left(i) << line.left(i + 1);
    }
    return keys;
}

// The index answers every question exactly as the line scan over the lines
// of the same bytes, down to an empty value being empty and not null.
TEST(IndexedDefinition, AnswersEveryQuestionAsTheLineScan) {
    for (const char* text : TrickyTexts) {
        const QByteArray bytes(text);
        const QStringList lines = decodeDefinitionLines(bytes);
        const QString decoded = decodeDefinitionText(bytes);
        const IndexedDefinition definition(decoded);
        const QSet<QString> keys = keysOf(lines);
        for (const QString& section : sectionsOf(lines)) {
            for (const QString& key : keys) {
                const std::optional<QStringView> got = definition.value(section, key);
                const std::optional<QStringView> scanned = scanDefinitionText(decoded, section, key);
                const QString want = scanned ? scanned->toString() : QString();
                SCOPED_TRACE(QStringLiteral("%1 / %2 in %3").arg(section, key, text).toStdString());
                ASSERT_EQ(got.has_value(), !want.isNull());
                if (got) {
                    EXPECT_EQ(got->toString(), want);
                    EXPECT_FALSE(got->toString().isNull());
                }
            }
        }
    }
}

TEST(IndexedDefinition, FindsTheFirstOfAKeyAmongMany) {
    QByteArray text = "[General]\nEEPROMSize=9\n";
    for (int s = 0; s < 20; ++s) {
        text += "[S" + QByteArray::number(s) + "]\n";
        for (int k = 0; k < 200; ++k)
            text += "K" + QByteArray::number(k) + "=" + QByteArray::number(s * 1000 + k) + "\n";
    }
    text += "[S7]\nK5=second block\n";
    const IndexedDefinition definition(decodeDefinitionText(text));
    for (int s = 0; s < 20; ++s) {
        for (int k = 0; k < 200; ++k) {
            const std::optional<QStringView> value =
                definition.value(QStringLiteral("S%1").arg(s), QStringLiteral("K%1").arg(k));
            ASSERT_TRUE(value);
            EXPECT_EQ(value->toInt(), s * 1000 + k);
        }
    }
    EXPECT_FALSE(definition.value(u"S20", u"K0"));
    EXPECT_FALSE(definition.value(u"S0", u"K200"));
}

TEST(IndexedDefinition, AnEmptyDefinitionAnswersNothing) {
    const IndexedDefinition empty;
    EXPECT_FALSE(empty.value(u"A", u"K"));
    EXPECT_FALSE(empty.value(u"A", u"K=v"));
}

} // namespace
