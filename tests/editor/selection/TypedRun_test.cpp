/*
 * Checks TypedRun. placesOf counts the editable places of an input mask and whether they are hex.
 * read tells whether a typed run is the editable part alone, a fixed part still being typed, the
 * whole value, or refused.
 */
#include "editor/selection/TypedRun.h"

#include <gtest/gtest.h>

namespace {

using Kind = TypedRun::Reading::Kind;

// What a run of typing into a field after its fixed part stands for.
TEST(TypedRun, ReadsTheEditablePartTheWholeValueOrNeither) {
    const TypedRun::Places address = TypedRun::placesOf(QStringLiteral("000"));
    // The '>' and the blank are not places; the eight 'h' are hex places.
    const TypedRun::Places id = TypedRun::placesOf(QStringLiteral(">hhhh hhhh"));
    EXPECT_EQ(address.count, 3);
    EXPECT_FALSE(address.hex);
    EXPECT_EQ(id.count, 8);
    EXPECT_TRUE(id.hex);
    const struct {
        const char* run;
        const char* fixed;
        TypedRun::Places places;
        Kind kind;
        const char* editable;
    } cases[] = {
        {"113", "1.1.", address, Kind::Editable, ""},
        {"1.", "1.1.", address, Kind::PrefixUnderWay, ""},
        {"1.1.", "1.1.", address, Kind::PrefixUnderWay, ""},
        {"1.1.3", "1.1.", address, Kind::Whole, "3"},
        {"1.20.255", "1.20.", address, Kind::Whole, "255"},
        {"1.2.", "1.20.", address, Kind::Refused, ""},
        {"2.1.3", "1.1.", address, Kind::Refused, ""},
        {"1.1.1000", "1.1.", address, Kind::Refused, ""},
        {"1000", "1.1.", address, Kind::Refused, ""},
        {"3.", "", address, Kind::Refused, ""},
        {"0a010012", "0A01 ", id, Kind::Editable, ""},
        {"0a01 0012 3", "0A01 ", id, Kind::Whole, "00123"},
        {"0A0100123456", "0A01 ", id, Kind::Whole, "00123456"},
        {"0B0111111", "0A01 ", id, Kind::Refused, ""},
        {"0A01001234567", "0A01 ", id, Kind::Refused, ""},
        {"12G", "0A01 ", id, Kind::Refused, ""},
    };
    // A run that fits the places is read as the editable part. A longer run must begin with the
    // fixed part, case and blanks aside, and leave no more than the places hold, as "0a01 0012 3"
    // gives "00123". A run that is the fixed part or a prefix of it is under way.
    for (const auto& c : cases) {
        const TypedRun::Reading reading =
            TypedRun::read(QString::fromLatin1(c.run), QString::fromLatin1(c.fixed), c.places);
        EXPECT_EQ(reading.kind, c.kind) << c.run;
        EXPECT_EQ(reading.editable, QString::fromLatin1(c.editable)) << c.run;
    }
}

} // namespace
