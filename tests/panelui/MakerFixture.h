/*
 * Gives the maker tests a project that knows the relay board and lamp definitions, plus a name
 * entry for each added device. SetUp loads both definitions, and addBoard and addLamp add a device
 * and its names. choices() builds the device choice list from the project and names as they stand,
 * so it has to be called after the devices are added.
 */
#pragma once

// Devices for the user-interface maker's tests: relay boards whose
// definition gives the maker two sub-items (child positions 2 and 0) with
// command and value lists, and plain lamps with commands only.

#include "editor/TestDevices.h"
#include "editor/names/CommandNames.h"
#include "editor/project/Project.h"
#include "panelui/macros/DeviceChoiceList.h"

#include <gtest/gtest.h>

// Besides well-formed lists, the maker section holds a command item that is not hex, a second
// GetState command, an item in lower case and a value list with one item where the others have
// two.
inline const QByteArray RelayBoardDefinition = R"([General]
EEPROMSize=32
[Commands]
Count=3
Cmd0Name=On
Cmd0Valu=5
Cmd1Name=GetState
Cmd1Valu=0x12
Cmd2Name=Reply
Cmd2Valu=0x85
[FCUI]
SubItems=2,0
CmdCount=4
Cmd0Name=SwitchOnOffAuto
Cmd0Valu=0A01,0A02
Cmd1Name=GetState
Cmd1Valu=0c,0D
Cmd2Name=Broken
Cmd2Valu=zz,0E
Cmd3Name=GetState
Cmd3Valu=FF,FF
ValCount=3
Val0Name=IsOn
Val0Valu=1,2
Val1Name=IsAuto
Val1Valu=3,4
Val2Name=Short
Val2Valu=5
)";

inline const QByteArray LampDefinition = R"([General]
EEPROMSize=16
[Commands]
Count=2
Cmd0Name=On
Cmd0Valu=0x05
Cmd1Name=GetState
Cmd1Valu=0x12
)";

class MakerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(project.store().LoadDeviceIniFromBytes("RelayBoard", RelayBoardDefinition));
        ASSERT_TRUE(project.store().LoadDeviceIniFromBytes("Lamp", LampDefinition));
    }

    // A relay board with its three sub-item nodes.
    int addBoard(const QString& group, const QString& subgroup, const QString& name, quint8 g, quint8 s,
                 quint8 a) {
        const int d = addTestDevice(project, "RelayBoard", g, s, a);
        names.devices[d] = {group, subgroup, name, {{"Module", {}}, {"Relay A", {}}, {"Relay B", {}}}};
        return d;
    }
    int addLamp(const QString& group, const QString& subgroup, const QString& name, quint8 g, quint8 s,
                quint8 a) {
        const int d = addTestDevice(project, "Lamp", g, s, a);
        // A lamp gets no node names, since its definition has no maker section.
        names.devices[d] = {group, subgroup, name, {}};
        return d;
    }
    DeviceChoiceList choices(const NameOptions& options = {}) const {
        return DeviceChoiceList::build(project, names, options);
    }

    Project project;
    FakeNames names;
};
