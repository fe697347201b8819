/*
 * Checks the default button types against lists kept here: their names and order, and the lines
 * each type takes. Each type also belongs to a family, which fixes the kind after {ICON}, the
 * roles in order, the variables and the action words of the listen rules. For inverted sensors it
 * also fixes that the input is read negated. Templates are found by name through the type list
 * functions and split with parseButtonLine. The cooler and later set-point templates are checked
 * to be text rewrites of the first heater template.
 */
#include "panelui/buttons/ButtonTemplate.h"
#include "panelui/buttons/ButtonTypeList.h"
#include "panelui/buttons/DefaultButtonTypes.h"
#include "panelui/script/ButtonLine.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// The order matters: names() is compared with this list, and SetPoints takes its entries from
// index 40 on.
const QStringList Names = {"OnOffAuto Switch",
                           "OnOff Switch",
                           "FixedTime OnDelayOff",
                           "LowTime OnDelayOff",
                           "HighTime OnDelayOff",
                           "Curtain Move",
                           "Curtain Stop",
                           "Unfreeze Relays",
                           "Siren Activator",
                           "Stop Siren",
                           "Antitheft Control Button",
                           "GSM Alert Button",
                           "PIR Motion Sensor",
                           "CH4 Gas Sensor",
                           "Smoke Sensor",
                           "Binary Sensor",
                           "Inverted Bin.Sen.",
                           "Bin.Sen. + Activator",
                           "Inv.Bin.Sen. + Act.",
                           "Bin.Sen. + Falling Timing",
                           "Inv.Bin.Sen. + Fal.Tim.",
                           "Bin.Sen. + Raising Tim.",
                           "Inv.Bin.Sen. + Rai.Tim.",
                           "Bin.Sen. + Fal.Tim. + Act.",
                           "Inv.Bin.Sen. + Fal.Tim. + Act.",
                           "Bin.Sen. + Rai.Tim. + Act.",
                           "Inv.Bin.Sen. + Rai.Tim. + Act.",
                           "Bin.Sen. + Threshold",
                           "Inv.Bin.Sen. + Thr.",
                           "Bin.Sen. + Thr. + Act.",
                           "Inv.Bin.Sen. + Thr. + Act.",
                           "Analog Sensor",
                           "Ana.Sen. + Calibrator",
                           "LM335 Sensor",
                           "LM335 Sen. + Cal.",
                           "System Temperature",
                           "OnOff Sw. + Ana.Sen.",
                           "OnOff Sw. + Calibrated Ana.Sen.",
                           "OnOff Sw. + LM335 Sen.",
                           "OnOff Sw. + Cal. LM335 Sen.",
                           "Heater OnOffAuto Sw. (SetPoint1)",
                           "Cooler OnOffAuto Sw. (SetPoint1)",
                           "Heater OnOffAuto Sw. (SetPoint2)",
                           "Cooler OnOffAuto Sw. (SetPoint2)",
                           "Heater OnOffAuto Sw. (SetPoint3)",
                           "Cooler OnOffAuto Sw. (SetPoint3)"};

// The families: the types, their kind, roles in order, the variables besides
// Title, and the action words of their listen rules.
struct Family {
    // All types of one family are checked the same way.
    QStringList types;
    QString kind;
    // Roles in the order ButtonTemplate::roles finds them. The two threshold families list the
    // binary and analog sensors in opposite orders.
    QStringList roles;
    // Compared as a set, with Title added.
    QStringList variables;
    // Compared as a set against the action of every listen rule.
    QStringList actions;
};

const QStringList Timing = {"Bin.Sen. + Falling Timing", "Inv.Bin.Sen. + Fal.Tim.", "Bin.Sen. + Raising Tim.",
                            "Inv.Bin.Sen. + Rai.Tim."};
const QStringList TimingAct = {"Bin.Sen. + Fal.Tim. + Act.", "Inv.Bin.Sen. + Fal.Tim. + Act.",
                               "Bin.Sen. + Rai.Tim. + Act.", "Inv.Bin.Sen. + Rai.Tim. + Act."};
// The six set-point types, entries 40 to 45.
const QStringList SetPoints = Names.mid(40);
const QStringList Time = {"TimeSliderText", "MaxTime"};
const QStringList Calibration = {"CalibrationSliderText", "CalibrationIndex", "CalibrationRaduis",
                                 "CalibrationValue"};

// Each name must appear in exactly one family; the covered check at the end of
// EveryTypeFollowsItsFamily enforces this.
const std::vector<Family> Families = {
    {{"OnOffAuto Switch"}, "62", {"Relay"}, {}, {"CPSS"}},
    {{"OnOff Switch"}, "61", {"Relay"}, {}, {"CPST"}},
    {{"FixedTime OnDelayOff"}, "00", {"Relay"}, {}, {}},
    {{"LowTime OnDelayOff", "HighTime OnDelayOff"}, "20", {"Relay"}, Time, {"SHSV"}},
    {{"Curtain Move"}, "20", {"Stop", "Move"}, Time, {"SHSV"}},
    {{"Curtain Stop"}, "00", {"Open", "Close"}, {}, {}},
    {{"Unfreeze Relays"}, "67", {"ARelay"}, {}, {"CPSC"}},
    {{"Siren Activator"}, "67", {"Siren"}, {}, {"CPSC"}},
    {{"Stop Siren"}, "00", {"Siren"}, {}, {}},
    {{"Antitheft Control Button"}, "07", {"Antitheft"}, {}, {}},
    {{"GSM Alert Button"}, "00", {"GSM"}, {"AlertNumber"}, {}},
    {{"PIR Motion Sensor"}, "23", {"Sensor"}, {}, {"CPSD", "SHSV"}},
    {{"CH4 Gas Sensor"}, "25", {"Sensor"}, {}, {"CPSC", "CPSD", "SHSV"}},
    {{"Smoke Sensor"}, "65", {"Sensor"}, {}, {"CPSC", "CPSD"}},
    {{"Binary Sensor", "Inverted Bin.Sen."}, "63", {"Sensor"}, {}, {"CPSD"}},
    {{"Bin.Sen. + Activator", "Inv.Bin.Sen. + Act."}, "65", {"Sensor"}, {}, {"CPSC", "CPSD"}},
    {Timing, "23", {"Sensor"}, Time, {"CPSD", "SHSV"}},
    {TimingAct, "25", {"Sensor"}, Time, {"CPSC", "CPSD", "SHSV"}},
    {{"Bin.Sen. + Threshold", "Inv.Bin.Sen. + Thr."},
     "43",
     {"Bin.Sensor", "Ana.Sensor"},
     {"ThresholdSliderText"},
     {"CPSD", "SHSV"}},
    {{"Bin.Sen. + Thr. + Act.", "Inv.Bin.Sen. + Thr. + Act."},
     "45",
     {"Ana.Sensor", "Bin.Sensor"},
     {"ThresholdSliderText"},
     {"CPSC", "CPSD", "SHSV"}},
    {{"Analog Sensor", "LM335 Sensor"}, "64", {"Sensor"}, {}, {"CSAV"}},
    {{"Ana.Sen. + Calibrator", "LM335 Sen. + Cal."}, "34", {"Sensor"}, Calibration, {"CSAV"}},
    {{"System Temperature"}, "64", {"ThermalProtector"}, {}, {"CSAV"}},
    {{"OnOff Sw. + Ana.Sen.", "OnOff Sw. + LM335 Sen."}, "61", {"Relay", "Sensor"}, {}, {"CPST", "CLAV"}},
    {{"OnOff Sw. + Calibrated Ana.Sen.", "OnOff Sw. + Cal. LM335 Sen."},
     "61",
     {"Relay", "Sensor"},
     {"CalibrationValue"},
     {"CPST", "CLAV"}},
    {SetPoints,
     "52",
     {"Relay", "Sensor"},
     {"CalibrationValue", "OnText", "OffText", "OnMin", "OnMax", "OffMin", "OffMax"},
     {"CPSS", "CLAV", "USPV", "SHSV"}},
};

QSet<QString> asSet(const QStringList& list) {
    return QSet<QString>(list.begin(), list.end());
}

// A name with no readable template yields "?", so the comparison fails instead of reading an empty
// optional.
QString templateOf(const QStringList& lines, const QString& name) {
    return ButtonTypes::readTemplate(lines, int(ButtonTypes::names(lines).indexOf(name))).value_or("?");
}

} // namespace

TEST(DefaultButtonTypes, FortySixTypesOnFiftyTwoLines) {
    const QStringList lines = defaultButtonTypes();
    EXPECT_EQ(lines.size(), 52);
    EXPECT_EQ(ButtonTypes::names(lines), Names);
    // The six set-point types take two lines each, the others one.
    for (int i = 0; i < Names.size(); ++i) {
        const int line = ButtonTypes::DefinitionLineIndex(lines, i);
        EXPECT_EQ(line, i < 40 ? i : 40 + 2 * (i - 40)) << Names[i].toStdString();
        EXPECT_EQ(lines[line].endsWith(ButtonTypes::ContinuedMark), i >= 40) << Names[i].toStdString();
    }
}

TEST(DefaultButtonTypes, EveryTypeFollowsItsFamily) {
    const QStringList lines = defaultButtonTypes();
    QStringList covered;
    for (const Family& f : Families) {
        for (const QString& name : f.types) {
            covered << name;
            const QString t = templateOf(lines, name);
            const ButtonLine b = parseButtonLine(t);
            EXPECT_TRUE(b.isButton) << name.toStdString();
            // Field 0 must be the icon macro followed by the family's two-character kind.
            EXPECT_EQ(b.fields.value(0), "{ICON}" + f.kind) << name.toStdString();
            EXPECT_EQ(b.title, "{STRING_Title}") << name.toStdString();
            EXPECT_EQ(ButtonTemplate::roles(t), f.roles) << name.toStdString();
            EXPECT_EQ(asSet(ButtonTemplate::variables(t)), asSet(f.variables + QStringList{"Title"}))
                << name.toStdString();
            QStringList actions;
            for (const ListenRule& rule : b.listenRules)
                actions << rule.action;
            EXPECT_EQ(asSet(actions), asSet(f.actions)) << name.toStdString();
            // Inverted sensors read their input negated.
            const bool inverted = name.startsWith("Inv");
            // Exactly the names starting with Inv must contain a negated CPSD read.
            EXPECT_EQ(t.contains("CPSD !{DEVICE_"), inverted) << name.toStdString();
        }
    }
    // An equal count and an equal set together mean every name is covered exactly once.
    EXPECT_EQ(covered.size(), Names.size());
    EXPECT_EQ(asSet(covered), asSet(Names));
}

TEST(DefaultButtonTypes, CoolersAndLaterSetPointsDeriveFromTheFirstHeater) {
    const QStringList lines = defaultButtonTypes();
    const QString heater = templateOf(lines, "Heater OnOffAuto Sw. (SetPoint1)");
    // Builds the byte expressions for two hold sliders in the order given, each split into /256
    // and %256. The heater has slider 1 before slider 2.
    auto setBytes = [](int first, int second) {
        QString bytes;
        for (const int s : {first, second}) {
            for (const char* op : {"/", "%"})
                bytes += "[((<HoldSlider" + QString::number(s) +
                         ">+273-<Calibration{STRING_CalibrationValue}>)*1023/500)" + op + "256]";
        }
        return bytes;
    };
    ASSERT_TRUE(heater.contains(setBytes(1, 2)));
    QString cooler = heater;
    cooler.replace(setBytes(1, 2), setBytes(2, 1));
    // The two SHSV sources are swapped through the placeholders @0 and @1. Replacing one directly
    // with the other would let the second replace undo the first.
    cooler.replace("SHSV 0,((([1]*256+[2])", "@0").replace("SHSV 1,((([3]*256+[4])", "@1");
    cooler.replace("@0", "SHSV 0,((([3]*256+[4])").replace("@1", "SHSV 1,((([1]*256+[2])");
    // Fails if the replacements matched nothing, since the cooler check would then compare the
    // heater with itself.
    ASSERT_NE(cooler, heater);
    EXPECT_EQ(templateOf(lines, "Cooler OnOffAuto Sw. (SetPoint1)"), cooler);
    // Later set points differ from the first only in the SetPoint name, for heaters and coolers
    // alike.
    for (const QString point : {"SetPoint2", "SetPoint3"}) {
        EXPECT_EQ(templateOf(lines, "Heater OnOffAuto Sw. (" + point + ")"),
                  QString(heater).replace("SetPoint1", point));
        EXPECT_EQ(templateOf(lines, "Cooler OnOffAuto Sw. (" + point + ")"),
                  QString(cooler).replace("SetPoint1", point));
    }
}
