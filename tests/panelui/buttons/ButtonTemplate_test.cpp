#include "panelui/buttons/ButtonTemplate.h"

#include <gtest/gtest.h>

using namespace ButtonTemplate;

TEST(ButtonTemplate, RolesAndVariables) {
    const struct {
        QString text;
        QStringList roles, variables;
    } cases[] = {
        {"{ICON}00,{DEVICE_Open_COMMAND_Off}-{DEVICE_Close_COMMAND_Off},,,,,,,{DEVICE_Open_COMMAND_Off}-"
         "{DEVICE_Close_COMMAND_Off}:{STRING_Title}",
         {"Open", "Close"},
         {"Title"}},
        // Roles with dots, in order of first appearance.
        {"{ICON}43,{DEVICE_Bin.Sensor_COMMAND_GetInputs},,{DEVICE_Ana.Sensor_COMMAND_GetCompareValue},"
         "{STRING_ThresholdSliderText}:{STRING_Title}|{DEVICE_Bin.Sensor_LISTEN_GetInputs}-CPSD 1",
         {"Bin.Sensor", "Ana.Sensor"},
         {"ThresholdSliderText", "Title"}},
        // The macros without a role name none.
        {"{DEVICE_ID}{DEVICE_ADDRESS}{DEVICE_Antitheft_COMMAND_On}{DEVICE_Antitheft_ID}", {"Antitheft"}, {}},
        {"{DEVICE_ADDRESS}:{STRING_A}", {}, {"A"}},
        // One role and one variable whatever their letter case; the first form counts.
        {"{DEVICE_Relay_COMMAND_On}{DEVICE_relay_COMMAND_Off}{STRING_Title}{STRING_TITLE}",
         {"Relay"},
         {"Title"}},
        // Unfinished macros.
        {"{DEVICE_Relay", {}, {}},
        {"{STRING_Title", {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roles(c.text), c.roles) << c.text.toStdString();
        EXPECT_EQ(variables(c.text), c.variables) << c.text.toStdString();
    }
}
