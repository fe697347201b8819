/*
 * Loads six sample device types into one subgroup of a fresh project and builds the device choice
 * list from them. Then it makes every common default button type once for each sub-item entry
 * offered by the sample of each role. SetUp has to succeed first, since subItemEntries reads both
 * the list and the project it fills. A made button passes when ButtonMaker reports no problem, no
 * unexpanded macros and no brace left in its line.
 */
#include "editor/TreeTestSupport.h"

#include "editor/names/CommandNames.h"
#include "editor/names/TreeNameSource.h"
#include "editor/tree/ObjectCommands.h"
#include "panelui/buttons/ButtonMaker.h"
#include "panelui/buttons/ButtonTemplate.h"
#include "panelui/buttons/ButtonTypeList.h"
#include "panelui/buttons/DefaultButtonTypes.h"
#include "panelui/macros/DeviceChoiceList.h"

#include <gtest/gtest.h>

namespace {

// The sample definitions a new user starts with must make the common
// built-in button types, so Create Buttons can be tried at once.
class SampleButtonTypesTest : public ::testing::Test {
protected:
    // The devices folder is set before addToLibrary, which is given only type names.
    void SetUp() override {
        project.store().setDevicesDir(QStringLiteral(OVIRA_SAMPLES "/devices"));
        ObjectCommands commands(project, prompts);
        // All six devices share one subgroup of a new group, and use must return zero or more for
        // each.
        const NodeId subgroup = commands.newSubgroup(commands.newGroup());
        for (const char* type : {"Relay8", "Relay4", "Sensor4", "Keypad6", "Dimmer2", "LedDimmer2"}) {
            ASSERT_TRUE(commands.addToLibrary(type)) << type;
            ASSERT_GE(commands.use(project.library().indexOf(type), subgroup), 0) << type;
        }
        // Any error a prompt would have shown fails the setup, and so does any problem the choice
        // list reports.
        ASSERT_TRUE(prompts.errors.isEmpty());
        list = DeviceChoiceList::build(project, TreeNameSource(project), NameOptions{});
        ASSERT_TRUE(list.problems().isEmpty()) << list.problems().join(' ').toStdString();
    }

    // The sub-item entries of the sample device of `type`.
    QList<int> subItemEntries(const QString& type) const {
        // Entries keep list order, so first() below gives a sample's first sub-item entry. Entries
        // with a negative subItem are skipped.
        QList<int> out;
        for (int i = 0; i < list.count(); ++i) {
            const DeviceChoice& e = list.entry(i);
            if (e.subItem >= 0 && project.device(e.device).DeviceType == type)
                out.append(i);
        }
        return out;
    }

    Project project;
    ScriptedPrompts prompts;
    DeviceChoiceList list;
};

TEST_F(SampleButtonTypesTest, EachCommonTypeIsMadeFromSampleDevices) {
    // Per type, the sample serving each of its roles, in the order of the roles.
    const struct {
        // A type name can appear more than once with different samples, and each row is tried on
        // its own. samples lists one device type per role in role order, and the size check below
        // demands exactly that.
        const char* type;
        QStringList samples;
    } cases[] = {
        {"OnOffAuto Switch", {"Relay4"}},
        {"OnOff Switch", {"Relay8"}},
        {"OnOff Switch", {"Relay4"}},
        {"OnOff Switch", {"Dimmer2"}},
        {"OnOff Switch", {"LedDimmer2"}},
        {"FixedTime OnDelayOff", {"Relay4"}},
        {"LowTime OnDelayOff", {"Relay4"}},
        {"HighTime OnDelayOff", {"Relay4"}},
        {"Curtain Move", {"Relay8", "Relay4"}},
        {"Curtain Stop", {"Relay8", "Relay8"}},
        {"Unfreeze Relays", {"Relay4"}},
        {"Binary Sensor", {"Sensor4"}},
        {"Binary Sensor", {"Keypad6"}},
        {"Inverted Bin.Sen.", {"Sensor4"}},
        {"Bin.Sen. + Activator", {"Sensor4"}},
        {"Bin.Sen. + Activator", {"Keypad6"}},
        {"Inv.Bin.Sen. + Act.", {"Sensor4"}},
        {"Bin.Sen. + Falling Timing", {"Sensor4"}},
        {"Inv.Bin.Sen. + Fal.Tim.", {"Sensor4"}},
        {"Bin.Sen. + Raising Tim.", {"Sensor4"}},
        {"Inv.Bin.Sen. + Rai.Tim.", {"Sensor4"}},
        {"Bin.Sen. + Fal.Tim. + Act.", {"Sensor4"}},
        {"Inv.Bin.Sen. + Fal.Tim. + Act.", {"Sensor4"}},
        {"Bin.Sen. + Rai.Tim. + Act.", {"Sensor4"}},
        {"Inv.Bin.Sen. + Rai.Tim. + Act.", {"Sensor4"}},
        {"Bin.Sen. + Threshold", {"Sensor4", "Sensor4"}},
        {"Inv.Bin.Sen. + Thr.", {"Sensor4", "Sensor4"}},
        {"Bin.Sen. + Thr. + Act.", {"Sensor4", "Sensor4"}},
        {"Inv.Bin.Sen. + Thr. + Act.", {"Sensor4", "Sensor4"}},
        {"Analog Sensor", {"Sensor4"}},
        {"Ana.Sen. + Calibrator", {"Sensor4"}},
        {"LM335 Sensor", {"Sensor4"}},
        {"LM335 Sen. + Cal.", {"Sensor4"}},
        {"System Temperature", {"Dimmer2"}},
        {"OnOff Sw. + Ana.Sen.", {"Relay8", "Sensor4"}},
        {"OnOff Sw. + Calibrated Ana.Sen.", {"Relay8", "Sensor4"}},
        {"OnOff Sw. + LM335 Sen.", {"Relay8", "Sensor4"}},
        {"OnOff Sw. + Cal. LM335 Sen.", {"Relay8", "Sensor4"}},
        {"Heater OnOffAuto Sw. (SetPoint1)", {"Relay4", "Sensor4"}},
        {"Cooler OnOffAuto Sw. (SetPoint1)", {"Relay4", "Sensor4"}},
        {"Heater OnOffAuto Sw. (SetPoint2)", {"Relay4", "Sensor4"}},
        {"Cooler OnOffAuto Sw. (SetPoint2)", {"Relay4", "Sensor4"}},
        {"Heater OnOffAuto Sw. (SetPoint3)", {"Relay4", "Sensor4"}},
        {"Cooler OnOffAuto Sw. (SetPoint3)", {"Relay4", "Sensor4"}},
    };
    // names and readTemplate both index the same definitions list, so one type index serves both.
    const QStringList definitions = defaultButtonTypes();
    const QStringList names = ButtonTypes::names(definitions);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " from " + c.samples.join(',').toStdString());
        // indexOf gives -1 for a name missing from the defaults, and the next assertion turns that
        // into a failure.
        const int type = int(names.indexOf(c.type));
        ASSERT_GE(type, 0);
        const QString text = *ButtonTypes::readTemplate(definitions, type);
        ASSERT_EQ(ButtonTemplate::roles(text).size(), c.samples.size());
        // One "5" for each template variable, so no variable is left unexpanded for lack of input.
        const QStringList texts(ButtonTemplate::variables(text).size(), QStringLiteral("5"));
        // Every sub-item entry a role's sample offers, the other roles on
        // their sample's first entry: no list of the definition falls short.
        for (int role = 0; role < c.samples.size(); ++role) {
            // For Curtain Move with Relay8 and Relay4, role 0 first walks every Relay8 sub-item
            // entry while role 1 stays on Relay4's first. Then role 1 walks Relay4's entries while
            // role 0 stays on Relay8's first.
            for (const int entry : subItemEntries(c.samples[role])) {
                // devices is rebuilt for every entry, so a choice from the previous pass never
                // carries over.
                QList<int> devices;
                for (const QString& sample : c.samples) {
                    const QList<int> entries = subItemEntries(sample);
                    ASSERT_FALSE(entries.isEmpty()) << sample.toStdString() << " offers no role";
                    devices.append(entries.first());
                }
                devices[role] = entry;
                const MadeButton made =
                    ButtonMaker::make(project, list, definitions, {0, 0, type, devices, texts});
                ASSERT_TRUE(made.ok()) << made.problem.toStdString();
                EXPECT_TRUE(made.unexpanded.isEmpty()) << list.entry(entry).text.toStdString() << ": "
                                                       << made.unexpanded.join(' ').toStdString();
                // Checks the line itself as well as the unexpanded list, so a brace the maker left
                // behind fails either way.
                EXPECT_FALSE(made.line.contains('{')) << made.line.toStdString();
            }
        }
    }
}

} // namespace
