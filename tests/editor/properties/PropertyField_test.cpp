/*
 * These tests check PropertyField, which turns a property's definition texts into a field of one
 * kind: check box, combo set, 8- or 16-bit text, or number. The texts are a place "address|size",
 * the GetF and SetF formulas and a range. The field then decodes its value from a device image and
 * encodes a typed value back into bytes. Formulas run through a ScriptHost. The helpers below
 * build fields for a 64-byte image and images filled with 0xAA around the given bytes.
 * Parameterised suites cover parsing, texts and numbers, and further tests cover hints, validation
 * notes, formula time limits, readFormulaNumber and BitsForCount.
 */
#include "editor/properties/PropertyField.h"
#include "editor/script/RunExpression.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

using Kind = PropertyField::Kind;

// The image size handed to parse. Going by the hints, a place must lie within bytes 9 to 63, so
// bytes 0 to 8 count as header.
constexpr int ImageSize = 64;

// Desc "Level" is the text every hint starts with, which is why the expected hints below begin
// "Level".
PropertyField field(const char* sadr, const char* getF, const char* setF, const char* rang) {
    PropertyTexts t;
    t.SAdr = QString::fromUtf8(sadr);
    t.GetF = QString::fromUtf8(getF);
    t.SetF = QString::fromUtf8(setF);
    t.Rang = QString::fromUtf8(rang);
    t.Desc = QStringLiteral("Level");
    return PropertyField::parse(0, t, ImageSize);
}

// The 0xAA filler shows which bits an encode keeps. address plus bytes.size() must not exceed 64,
// because nothing here checks it.
Bytes imageWith(int address, const Bytes& bytes) {
    Bytes image(ImageSize, 0xAA);
    std::copy(bytes.begin(), bytes.end(), image.begin() + address);
    return image;
}

// One ScriptHost with its default time limit is shared by every test in this file, apart from the
// looping-formula test.
ScriptHost& host() {
    static ScriptHost h;
    return h;
}

// --- parsing: kinds and malformed texts -------------------------------------

struct ParseCase {
    // Used by CaseName to name the instantiated test.
    const char* name;
    const char* sadr;
    const char* getF;
    const char* rang;
    Kind kind;
    // Whether parse is expected to give a usable field.
    bool available;
};

// gtest prints a failing parameter through this overload, showing the three texts that decided the
// kind.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.sadr << ' ' << c.getF << ' ' << c.rang;
}

class PropertyParse : public ::testing::TestWithParam<ParseCase> {};

// An unavailable field keeps its kind but must give a non-empty problem and a hint containing
// "Unavailable", and its decode and encode give nothing.
TEST_P(PropertyParse, DecidesTheKindAndRejectsWhatCannotBeStored) {
    const ParseCase& c = GetParam();
    const PropertyField f = field(c.sadr, c.getF, "[Value]", c.rang);
    EXPECT_EQ(f.kind(), c.kind);
    EXPECT_EQ(f.isAvailable(), c.available) << f.problem().toStdString();
    if (!c.available) {
        EXPECT_FALSE(f.problem().isEmpty());
        EXPECT_TRUE(f.hint(host()).contains(QLatin1String("Unavailable"))) << f.hint(host()).toStdString();
        EXPECT_FALSE(f.decode(Bytes(ImageSize), host()).has_value());
        EXPECT_FALSE(f.encode(PropertyValue{}, Bytes(ImageSize), host()).has_value());
    }
}

// Worked limits: "Bool8" fails because a byte has bits 0 to 7. A five-item list needs 3 bits and a
// three-item list 2, so 3+3+2 fills the byte, and a fourth two-item list would make 9. A wide
// character needs 2 bytes, so "20|1" has no room for one. Numbers take at most 4 bytes, and "63|2"
// would run to byte 64.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropertyParse,
    ::testing::Values(
        // "Bool" wins over a choice list; a bit of a one-byte field only,
        // what follows "Bool" read as a number (not one: bit 0).
        ParseCase{"BoolWinsOverAChoiceList", "20|1", "{a,b}", "Bool3", Kind::Check, true},
        ParseCase{"Bool", "20|1", "", "Bool", Kind::Check, true},
        ParseCase{"BoolOfBit7", "20|1", "", "Bool7", Kind::Check, true},
        ParseCase{"BoolOfBit8IsBeyondTheByte", "20|1", "", "Bool8", Kind::Check, false},
        ParseCase{"BoolOfNegativeBit", "20|1", "", "Bool-1", Kind::Check, false},
        ParseCase{"BoolWithTextReadsBit0", "20|1", "", "Boolx", Kind::Check, true},
        ParseCase{"Boolean", "20|1", "", "Boolean", Kind::Check, true},
        ParseCase{"BoolOfATwoByteField", "20|2", "", "Bool3", Kind::Check, false},
        // Each "{" opens a list; text between lists belongs to none.
        ParseCase{"TwoChoiceLists", "20|1", "{a,b}{c}", "", Kind::ComboSet, true},
        ParseCase{"TrailingTextBelongsToNoList", "20|1", "{Off,On} ", "", Kind::ComboSet, true},
        ParseCase{"UnclosedList", "20|1", "{a,b", "", Kind::ComboSet, true},
        ParseCase{"TextBetweenListsBelongsToNone", "20|1", "{a}x{b}", "", Kind::ComboSet, true},
        ParseCase{"NestedOpeningStartsAList", "20|1", "{a{b}}", "", Kind::ComboSet, true},
        ParseCase{"ListsOf3And3And2BitsFillAByte", "20|1", "{1,2,3,4,5}{1,2,3,4,5}{a,b,c}", "",
                  Kind::ComboSet, true},
        ParseCase{"ListsNeedingNineBitsDoNotFit", "20|1", "{1,2,3,4,5}{1,2,3,4,5}{a,b,c}{a,b}", "",
                  Kind::ComboSet, false},
        ParseCase{"AnsiText", "20|8", "[Value]", "AnsiString", Kind::Text8, true},
        ParseCase{"WideText", "20|8", "[Value]", "WideString", Kind::Text16, true},
        ParseCase{"WideTextWithoutRoomForACharacter", "20|1", "[Value]", "WideString", Kind::Text16, false},
        ParseCase{"NumberWithRange", "20|1", "[Value]", "0-255", Kind::Number, true},
        ParseCase{"NumberWithoutRange", "20|1", "[Value]", "", Kind::Number, true},
        ParseCase{"NumberWithoutFormula", "20|4", "", "100", Kind::Number, true},
        ParseCase{"NumberOfFiveBytes", "20|5", "[Value]", "0-9", Kind::Number, false},
        // Any range reads: a bound that is not a number is 0.
        ParseCase{"RangeWithBlanks", "20|1", "[Value]", "0 - 100", Kind::Number, true},
        ParseCase{"RangeBoundNotANumber", "20|1", "[Value]", "1-abc", Kind::Number, true},
        ParseCase{"RangeUpsideDown", "20|1", "[Value]", "10-5", Kind::Number, true},
        ParseCase{"RangeBeyondAByte", "20|1", "[Value]", "300-400", Kind::Number, true},
        // Places: a bar between two numbers, past the header, inside the image.
        ParseCase{"PlaceWithoutBar", "20", "[Value]", "0-9", Kind::Number, false},
        ParseCase{"PlaceWithLeadingBlank", " 20|1", "[Value]", "0-9", Kind::Number, true},
        ParseCase{"PlaceWithBlankBeforeBar", "20 |1", "[Value]", "0-9", Kind::Number, false},
        ParseCase{"PlaceAddressNotANumber", "x|1", "[Value]", "0-9", Kind::Number, false},
        ParseCase{"PlaceSizeNotANumber", "20|y", "[Value]", "0-9", Kind::Number, false},
        ParseCase{"PlaceInTheHeader", "8|1", "[Value]", "0-9", Kind::Number, false},
        ParseCase{"PlaceOfSizeZero", "20|0", "[Value]", "0-9", Kind::Number, false},
        ParseCase{"PlaceOnTheLastByte", "63|1", "[Value]", "0-9", Kind::Number, true},
        ParseCase{"PlaceBeyondTheImage", "63|2", "[Value]", "0-9", Kind::Number, false},
        ParseCase{"TextBeyondTheImage", "60|8", "[Value]", "AnsiString", Kind::Text8, false}),
    CaseName());

// Irregular texts of existing definitions keep their property: each reads
// by the definition files' integer rule and stores what that rule gives.
TEST(PropertyParse, IrregularTextsShowAndStoreByTheDefinitionRules) {
    struct Case {
        const char* getF;
        const char* rang;
        // The caller supplies the stored byte, and decode shows it unchanged whatever the range.
        quint8 stored; // the byte at 20
        const char* typed;
        // The byte that encode writes for the typed text, after the range has clamped it.
        quint8 written;
    };
    // For "1-abc" the range reads as 1 to 0: a typed 9 is not below 1, so it is then lowered to 0.
    const Case cases[] = {
        {"[Value]", "0 - 100", 7, "150", 100}, // 0 to 100
        {"[Value]", "10 - 100", 7, "5", 5},    // "10 " is no number: 0 to 100
        {"[Value]", "10-5", 7, "0", 5},        // raised to 10, then lowered to 5
        {"[Value]", "300-400", 7, "0", 255},   // bounds within what a byte holds
        {"[Value]", "1-abc", 7, "9", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rang);
        const PropertyField f = field("20|1", c.getF, "[Value]", c.rang);
        ASSERT_TRUE(f.isAvailable()) << f.problem().toStdString();
        // Decoding does not apply the range, so a stored 7 shows as "7" even under "10-5".
        EXPECT_EQ(f.decode(imageWith(20, {c.stored}), host())->text, QString::number(c.stored));
        PropertyValue typed;
        typed.text = QString::fromUtf8(c.typed);
        // The encode result holds only the field's one byte at address 20.
        EXPECT_EQ(f.encode(typed, imageWith(20, {c.stored}), host())->bytes, Bytes{c.written});
    }
    // A range that fits the byte shows as written, blanks included. "300-400" shows its clamped
    // bounds, 255-255.
    EXPECT_EQ(field("20|1", "[Value]", "[Value]", "0 - 100").hint(host()), "Level (0 - 100)");
    EXPECT_EQ(field("20|1", "[Value]", "[Value]", "300-400").hint(host()), "Level (255-255)");

    // The text after "Bool" is not a number, so bit 0 is used and only that bit counts: 0xFE
    // leaves it clear.
    const PropertyField boolean = field("20|1", "", "", "Boolean");
    EXPECT_EQ(boolean.bit(), 0);
    EXPECT_TRUE(boolean.decode(imageWith(20, {0x01}), host())->checked);
    EXPECT_FALSE(boolean.decode(imageWith(20, {0xFE}), host())->checked);

    // The trailing blank is not part of any list. One two-item list takes 1 bit at offset 0, so
    // 0x01 selects "On".
    const PropertyField choices = field("20|1", "{Off,On} ", "", "");
    ASSERT_EQ(choices.groups().size(), 1u);
    EXPECT_EQ(choices.groups()[0].items, QStringList({"Off", "On"}));
    EXPECT_EQ(choices.decode(imageWith(20, {0x01}), host())->choices, std::vector<int>{1});
    // The "x" between the lists is dropped, and the unclosed last list is still read as items "b"
    // and "c".
    const PropertyField unclosed = field("20|1", "{a}x{b,c", "", "");
    ASSERT_EQ(unclosed.groups().size(), 2u);
    EXPECT_EQ(unclosed.groups()[1].items, QStringList({"b", "c"}));

    // What cannot be laid out says why in the hint.
    EXPECT_EQ(field("70|1", "[Value]", "[Value]", "0-9").hint(host()),
              "Level (Unavailable: its place \"70|1\" is not within bytes 9 to 63 of the image.)");
    // The address text "20 " is not a number and reads as 0, which puts the place in the header.
    // problem() gives the bare reason, and the hint wraps it in "Unavailable: ... .".
    EXPECT_EQ(field("20 |1", "[Value]", "[Value]", "0-9").problem(),
              "its place \"20 |1\" (read as 0|1) is not within bytes 9 to 63 of the image");
}

// A text field is capped at 255 bytes even when the 1000-byte image would have room: 9|256 fails
// and 9|255 passes.
TEST(PropertyParse, TextFieldsHoldAtMost255Bytes) {
    PropertyTexts t{QStringLiteral("9|256"),
                    QStringLiteral("[Value]"),
                    QStringLiteral("[Value]"),
                    QStringLiteral("AnsiString"),
                    {},
                    {},
                    0};
    EXPECT_FALSE(PropertyField::parse(0, t, 1000).isAvailable());
    t.SAdr = QStringLiteral("9|255");
    EXPECT_TRUE(PropertyField::parse(0, t, 1000).isAvailable());
}

TEST(BitsForCount, GivesTheBitsThatTheChoicesNeed) {
    // The bit count is the smallest n with 2^n >= count, so 5 gives 3 and 129 gives 8. Counts of 0
    // and 1 need no bits, and 256 gives 0.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0},  {2, 1},  {3, 2},   {4, 2},   {5, 3},   {8, 3},
                                         {9, 4}, {16, 4}, {17, 5}, {128, 7}, {129, 8}, {255, 8}, {256, 0}};
    for (const auto& [count, bits] : cases)
        EXPECT_EQ(BitsForCount(count), bits) << count;
}

// --- check boxes ------------------------------------------------------------

TEST(CheckProperty, ShowsAndSetsOneBitOfTheSameByte) {
    // "Bool3" works on bit 3. 0x0F has it set, clearing it gives 0x07, setting it again gives
    // 0x0F, and 0xF7 has it clear.
    const PropertyField f = field("21|1", "", "", "Bool3");
    const Bytes image = imageWith(21, {0x0F});
    EXPECT_TRUE(f.decode(image, host())->checked);

    PropertyValue v;
    v.checked = false;
    const auto off = f.encode(v, image, host());
    ASSERT_TRUE(off);
    EXPECT_EQ(off->address, 21);
    EXPECT_EQ(off->bytes, Bytes{0x07});

    v.checked = true;
    EXPECT_EQ(f.encode(v, imageWith(21, {0x07}), host())->bytes, Bytes{0x0F});
    EXPECT_FALSE(f.decode(imageWith(21, {0xF7}), host())->checked);
}

// --- combo sets -------------------------------------------------------------

TEST(ComboProperty, PacksTheListsFromTheLowestBitsUp) {
    // The last list gets the lowest bits: Slow/Medium/Fast takes 2 bits at offset 0 and Off/On
    // takes 1 bit at offset 2. So byte 6 (binary 110) decodes as On (1) and Fast (2), and {On,
    // Slow} encodes as 1<<2 | 0 = 4.
    const PropertyField f = field("22|1", "{Off,On}{Slow,Medium,Fast}", "", "");
    ASSERT_EQ(f.groups().size(), 2u);
    EXPECT_EQ(f.groups()[0].offset, 2);
    EXPECT_EQ(f.groups()[0].bits, 1);
    EXPECT_EQ(f.groups()[1].offset, 0);
    EXPECT_EQ(f.groups()[1].bits, 2);
    EXPECT_EQ(f.groups()[1].items, QStringList({"Slow", "Medium", "Fast"}));

    const Bytes image = imageWith(22, {6});
    EXPECT_EQ(f.decode(image, host())->choices, (std::vector<int>{1, 2}));
    PropertyValue v;
    v.choices = {1, 0}; // On, Slow
    EXPECT_EQ(f.encode(v, image, host())->bytes, Bytes{4});
    // Bits above the lists stay as they are.
    EXPECT_EQ(f.encode(v, imageWith(22, {0xF6}), host())->bytes, Bytes{0xF4});
}

TEST(ComboProperty, OneItemTakesNoBitsAndAnUnknownFieldSelectsNothing) {
    // A one-item list takes no bits, so it always decodes as item 0 and writes the byte back
    // unchanged as 0x5A.
    const PropertyField single = field("22|1", "{Only}", "", "");
    EXPECT_EQ(single.decode(imageWith(22, {0x5A}), host())->choices, std::vector<int>{0});
    PropertyValue v;
    v.choices = {0};
    EXPECT_EQ(single.encode(v, imageWith(22, {0x5A}), host())->bytes, Bytes{0x5A});

    // Two bits can hold 3, but there is no fourth item, so 3 decodes as -1.
    const PropertyField three = field("22|1", "{A,B,C}", "", "");
    const Bytes image = imageWith(22, {3});
    EXPECT_EQ(three.decode(image, host())->choices, std::vector<int>{-1});
    // A list that shows no item keeps its bits.
    v.choices = {-1};
    EXPECT_EQ(three.encode(v, image, host())->bytes, Bytes{3});
}

TEST(ComboProperty, WideFieldsAreBigEndian) {
    // Nine items need 4 bits and two items need 1, so the second list sits at bit 0 and the first
    // at bits 1 to 4. {8, 1} gives 8<<1 | 1 = 0x11, which is merged over 0xFF00 (bits 0 to 4
    // cleared first) and stored high byte first as FF 11.
    const PropertyField f = field("22|2", "{a,b,c,d,e,f,g,h,i}{x,y}", "", ""); // 4 bits above 1
    PropertyValue v;
    v.choices = {8, 1};
    EXPECT_EQ(f.encode(v, imageWith(22, {0xFF, 0x00}), host())->bytes, (Bytes{0xFF, 0x11}));
    EXPECT_EQ(f.decode(imageWith(22, {0x00, 0x11}), host())->choices, (std::vector<int>{8, 1}));
}

// --- texts ------------------------------------------------------------------

struct TextCase {
    // Used by CaseName to name the instantiated test.
    const char* name;
    const char* rang;
    const char16_t* text;
    // Only the bytes encode returns: the characters, plus a terminator when the text is shorter
    // than the field.
    Bytes written;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.rang << ' ' << QString::fromUtf16(c.text).toStdString();
}

class TextProperty : public ::testing::TestWithParam<TextCase> {};

// The field is 8 bytes at 24, so it holds 8 ANSI or 4 wide characters. The write stops after the
// terminator, so "ABC" yields 4 bytes and not 8.
TEST_P(TextProperty, WritesCharactersAndATerminatorWhenShorter) {
    const TextCase& c = GetParam();
    const PropertyField f = field("24|8", "[Value]", "[Value]", c.rang);
    const Bytes image(ImageSize, 0xAA);
    PropertyValue v;
    v.text = QString::fromUtf16(c.text);
    const auto w = f.encode(v, image, host());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->address, 24);
    EXPECT_EQ(w->bytes, c.written);
}

// In the ANSI code page € becomes 0x80 and é 0xE9, and Ł, which that page lacks, becomes '?'
// (0x3F). Wide text stores each UTF-16 unit high byte first, so Ł (U+0141) becomes 01 41. A text
// that fills the field gets no terminator.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextProperty,
    ::testing::Values(
        TextCase{"AnsiShorterThanTheField", "AnsiString", u"ABC", {0x41, 0x42, 0x43, 0x00}},
        TextCase{"AnsiEmpty", "AnsiString", u"", {0x00}},
        TextCase{"AnsiFillingTheField",
                 "AnsiString",
                 u"ABCDEFGH",
                 {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48}},
        TextCase{"AnsiCutAtTheField",
                 "AnsiString",
                 u"ABCDEFGHIJ",
                 {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48}},
        TextCase{"AnsiOutsideTheCodePage", "AnsiString", u"\u20AC\u00E9\u0141", {0x80, 0xE9, 0x3F, 0x00}},
        TextCase{"WideShorterThanTheField", "WideString", u"AB", {0x00, 0x41, 0x00, 0x42, 0x00, 0x00}},
        TextCase{
            "WideCutAtTheField", "WideString", u"ABCDE", {0x00, 0x41, 0x00, 0x42, 0x00, 0x43, 0x00, 0x44}},
        TextCase{"WideOutsideLatin1", "WideString", u"\u0141", {0x01, 0x41, 0x00, 0x00}}),
    CaseName());

TEST(TextProperty, ReadsUpToTheTerminatorOrTheFieldEnd) {
    // Reading stops at the first zero byte or at the field end. 0x80 reads back as €, the reverse
    // of the write mapping.
    const PropertyField ansi = field("24|4", "[Value]", "[Value]", "AnsiString");
    EXPECT_EQ(ansi.decode(imageWith(24, {0x41, 0x42, 0x00, 0x43}), host())->text, QStringLiteral("AB"));
    EXPECT_EQ(ansi.decode(imageWith(24, {0x41, 0x42, 0x43, 0x80}), host())->text,
              QString::fromUtf16(u"ABC\u20AC"));
    EXPECT_EQ(ansi.maxLength(), 4);

    const PropertyField wide = field("24|5", "[Value]", "[Value]", "WideString");
    // Five bytes hold two whole wide characters, and the odd last byte is not read.
    EXPECT_EQ(wide.maxLength(), 2);
    EXPECT_EQ(wide.decode(imageWith(24, {0x01, 0x41, 0x00, 0x42, 0x00}), host())->text,
              QString::fromUtf16(u"\u0141B"));
    // A zero first unit ends the text at once, so the result is empty.
    EXPECT_EQ(wide.decode(imageWith(24, {0x00, 0x00, 0x00, 0x42}), host())->text, QString());
}

TEST(TextProperty, NotesWhatIsNotStoredAsTyped) {
    const PropertyField f = field("24|4", "[Value]", "[Value]", "AnsiString");
    // An empty note means the text is stored exactly as typed. "Hallway" needs 7 bytes of the 4,
    // and Ł has no ANSI byte, so both get a note.
    EXPECT_EQ(f.validate(QStringLiteral("Hall"), host()), QString());
    EXPECT_FALSE(f.validate(QStringLiteral("Hallway"), host()).isEmpty());
    EXPECT_FALSE(f.validate(QString::fromUtf16(u"\u0141"), host()).isEmpty());
}

// --- numbers ----------------------------------------------------------------

struct NumberCase {
    // Used by CaseName to name the instantiated test.
    const char* name;
    const char* sadr;
    const char* setF;
    const char* rang;
    const char* typed;
    // The bytes of the field as stored, high byte first.
    Bytes written;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.sadr << ' ' << c.setF << ' ' << c.rang << " typed " << c.typed;
}

class NumberProperty : public ::testing::TestWithParam<NumberCase> {};

// Encode writes into an all-zero image. The result is SetF applied to the typed text, then
// rounded, clamped to the range and to the field size.
TEST_P(NumberProperty, StoresTheConvertedClampedValueBigEndian) {
    const NumberCase& c = GetParam();
    const PropertyField f = field(c.sadr, "[Value]", c.setF, c.rang);
    ASSERT_TRUE(f.isAvailable()) << f.problem().toStdString();
    PropertyValue v;
    v.text = QString::fromUtf8(c.typed);
    const auto w = f.encode(v, Bytes(ImageSize), host());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->bytes, c.written);
}

// Worked values: 4660 is 0x1234. Range "100" is both bounds, so 150 stores 100. An empty range
// stores 0 whatever is typed. 20.5*2 = 41, 10/3 = 3.33 rounds to 3, 11/3 = 3.67 rounds to 4, 5/2 =
// 2.5 rounds to 3, and 10-(-5) = 15.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberProperty,
    ::testing::Values(
        NumberCase{"OneByte", "20|1", "[Value]", "0-255", "200", {0xC8}},
        NumberCase{"TwoBytesBigEndian", "20|2", "[Value]", "0-65535", "4660", {0x12, 0x34}},
        NumberCase{"ThreeBytesBigEndian", "20|3", "[Value]", "0-16777215", "1193046", {0x12, 0x34, 0x56}},
        NumberCase{
            "FourBytesBigEndian", "20|4", "[Value]", "0-4294967295", "305419896", {0x12, 0x34, 0x56, 0x78}},
        NumberCase{"LargestFourByteValue",
                   "20|4",
                   "[Value]",
                   "0-4294967295",
                   "4294967295",
                   {0xFF, 0xFF, 0xFF, 0xFF}},
        // Clamped to the range, and to what the field holds.
        NumberCase{"ClampedToTheRange", "20|1", "[Value]", "0-255", "300", {0xFF}},
        NumberCase{"ClampedToWhatTheFieldHolds", "20|1", "[Value]", "0-1000", "300", {0xFF}},
        NumberCase{"RaisedToTheRangeMinimum", "20|1", "[Value]", "10-20", "5", {10}},
        NumberCase{"SingleBoundIsBothEnds", "20|1", "[Value]", "100", "150", {100}},
        NumberCase{"NoRangeStoresZero", "20|1", "[Value]", "", "42", {0}},
        NumberCase{"NegativeRaisedToZero", "20|1", "[Value]", "0-255", "-3", {0}},
        // Not a number counts as 0, which the range then raises.
        NumberCase{"NotANumberCountsAsZero", "20|1", "[Value]", "0-255", "abc", {0}},
        NumberCase{"NotANumberRaisedToTheRange", "20|1", "[Value]", "10-20", "abc", {10}},
        NumberCase{"NotANumberThroughAFormula", "20|1", "[Value]+5", "0-255", "abc", {5}},
        // Formulas: fractions are rounded, not dropped; typed fractions pass.
        NumberCase{"TypedFractionPassesTheFormula", "20|1", "[Value]*2", "0-255", "20.5", {41}},
        NumberCase{"FractionRoundedDown", "20|1", "[Value]/3", "0-255", "10", {3}},
        NumberCase{"FractionRoundedUp", "20|1", "[Value]/3", "0-255", "11", {4}},
        NumberCase{"HalfRoundedUp", "20|1", "[Value]/2", "0-255", "5", {3}},
        NumberCase{"FormulaOfANegativeInput", "20|1", "10-[Value]", "0-255", "-5", {15}},
        NumberCase{"HugeResultClamped", "20|1", "[Value]*1e30", "0-255", "1", {255}},
        // A formula that fails or never ends gives 0.
        NumberCase{"FailingFormulaGivesZero", "20|1", "[Value]+", "0-255", "7", {0}},
        NumberCase{"FailingFormulaRaisedToTheRange", "20|1", "[Value]+", "3-9", "7", {3}},
        // Typed text never reaches the formula as code.
        NumberCase{"TypedTextIsNoCode", "20|1", "[Value]", "0-255", "1;2", {0}}),
    CaseName());

// Decode reads the bytes high first (0x1234 = 4660) and runs GetF on the value. 41/2 shows as
// "20.5" because shown values keep their fraction, and a GetF that fails shows empty text.
TEST(NumberProperty, ShowsTheStoredValueThroughGetF) {
    const PropertyField plain = field("20|2", "[Value]", "[Value]", "0-65535");
    EXPECT_EQ(plain.decode(imageWith(20, {0x12, 0x34}), host())->text, QStringLiteral("4660"));
    const PropertyField halves = field("20|1", "[Value]/2", "[Value]*2", "0-255");
    EXPECT_EQ(halves.decode(imageWith(20, {41}), host())->text, QStringLiteral("20.5"));
    const PropertyField broken = field("20|1", "[Value]+", "[Value]", "0-255");
    EXPECT_EQ(broken.decode(imageWith(20, {41}), host())->text, QString());
}

// A looping formula is stopped at its time limit: it shows nothing, and as
// the value it would give is unknown, nothing is stored for it (not 0 raised
// to the minimum, as for a formula that fails) and no note is made; a range
// shown through it is left out of the hint.
TEST(NumberProperty, ALoopingFormulaIsCutOffAndStoresNothing) {
    // A 50 ms limit keeps the endless formulas from holding up the test.
    ScriptHost quick(std::chrono::milliseconds(50));
    const PropertyField f = field("20|1", "while(true){}", "while(true){}", "5-9");
    EXPECT_EQ(f.decode(imageWith(20, {7}), quick)->text, QString());
    EXPECT_EQ(f.hint(quick), QStringLiteral("Level"));
    PropertyValue v;
    v.text = QStringLiteral("8");
    // The note and cut start with values that encode must overwrite, so the checks prove it set
    // them.
    QString note = QStringLiteral("old");
    FormulaCut cut = FormulaCut::None;
    EXPECT_FALSE(f.encode(v, Bytes(ImageSize), quick, &note, &cut).has_value());
    EXPECT_EQ(cut, FormulaCut::TimeLimit);
    EXPECT_EQ(note, QString());
    // valueFromText likewise gives no value when SetF is cut off.
    EXPECT_EQ(f.valueFromText(QStringLiteral("8"), quick), std::nullopt);

    // The same field with a SetF that fails stores the minimum, uncut.
    const PropertyField failing = field("20|1", "while(true){}", "Math.floor(", "5-9");
    // The cut starts at TimeLimit to show that a failing formula resets it to None. The stored 5
    // is 0 raised to the minimum of 5-9.
    cut = FormulaCut::TimeLimit;
    EXPECT_EQ(failing.encode(v, Bytes(ImageSize), quick, nullptr, &cut)->bytes, Bytes{5});
    EXPECT_EQ(cut, FormulaCut::None);
}

// The range is shown through GetF after it has been clamped to the field. On one byte, 0-1000
// shows 0-255. On two bytes it becomes 0-100 through /10, 0-333 through /3 (333.33 rounded) and
// -40-960 through -40. Text fields show their size: 8 bytes for ANSI, 4 characters for wide.
TEST(NumberProperty, HintShowsTheRangeAsTheUserSeesIt) {
    struct Case {
        const char* sadr;
        const char* getF;
        const char* rang;
        const char* hint;
    };
    const Case cases[] = {
        {"20|1", "[Value]", "0-255", "Level (0-255)"},
        {"20|1", "[Value]", "100", "Level (100)"},
        {"20|1", "[Value]", "", "Level"},
        {"20|1", "[Value]", "0-1000", "Level (0-255)"},
        {"20|2", "[Value]/10", "0-1000", "Level (0-100)"},
        {"20|2", "[Value]/3", "0-1000", "Level (0-333)"},
        {"20|2", "[Value]-40", "0-1000", "Level (-40-960)"},
        {"24|8", "[Value]", "AnsiString", "Level (AnsiString[8])"},
        {"24|8", "[Value]", "WideString", "Level (WideString[4])"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(field(c.sadr, c.getF, "[Value]", c.rang).hint(host()), QString::fromUtf8(c.hint)) << c.getF;
}

// A value that stores as typed gets no note. Non-numeric text is noted as "not a number", and a
// value outside the range gets a note that names the range as the hint shows it.
TEST(NumberProperty, NotesTypedValuesThatAreNotStoredAsTyped) {
    const PropertyField f = field("20|1", "[Value]", "[Value]", "0-255");
    EXPECT_EQ(f.validate(QStringLiteral("100"), host()), QString());
    EXPECT_TRUE(f.validate(QStringLiteral("abc"), host()).contains(QLatin1String("not a number")));
    EXPECT_TRUE(f.validate(QStringLiteral("300"), host()).contains(QLatin1String("(0-255)")));
}

// "$" marks hexadecimal, so $1F is 31. Halves round away from zero (20.5 to 21, -20.5 to -21), and
// exponents are read. Empty text, words, NaN, Infinity and embedded blanks give no number.
TEST(FormulaNumber, ReadsIntegersAndRoundsFractions) {
    const std::pair<const char*, std::optional<qint64>> cases[] = {{"42", 42},
                                                                   {"-7", -7},
                                                                   {"$1F", 31},
                                                                   {"20.5", 21},
                                                                   {"-20.5", -21},
                                                                   {"3.333", 3},
                                                                   {"1e3", 1000},
                                                                   {"4294967295", 4294967295LL},
                                                                   {"", std::nullopt},
                                                                   {"abc", std::nullopt},
                                                                   {"NaN", std::nullopt},
                                                                   {"Infinity", std::nullopt},
                                                                   {"1 2", std::nullopt}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(readFormulaNumber(QString::fromUtf8(text)), value) << text;
}

} // namespace
