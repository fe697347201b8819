#pragma once

#include "editor/project/Project.h"

#include <gtest/gtest.h>

#include <memory>

// A project of two switches at 1.2.3 and 1.2.4 whose definition has three
// events, two public variables, two commands and an incoming broadcast.
// Device 0's first event holds two commands; the others have empty lists.
inline const QByteArray SwitchDefinition = R"([General]
EEPROMSize=64
tvnwBufferSize=5
[Events]
Count=3
Evnt0Name=Pressed
Evnt0CAdr=9
Evnt0Desc=Sent when the button goes down.
Evnt1Name=Released
Evnt1CAdr=10
Evnt2Name=Held
Evnt2CAdr=11
[PublicVars]
Count=2
Var0Name=Level
Var0Desc=Current level.
Var0Strg=0-100~percent
Var1Name=VAR
[Commands]
Count=2
Cmd0Name=Toggle
Cmd0Valu=17
Cmd0InSz=0
Cmd0Desc=Toggles the output.
Cmd1Name=Set level
Cmd1Valu=32
Cmd1InSz=2-6
Cmd1InStr=Channel~Level
Cmd1OutSz=1
Cmd1OutStr=Result
[Broadcast]
Count=1
Msg0Name=All off
Msg0Valu=12
Msg0Desc=Turns everything off.
Msg0OutSz=1
Msg0OutStr=Zone
)";

class EventProjectFixture : public ::testing::Test {
protected:
    EventProjectFixture()
        : project(own) {}
    // The fixture's devices in a project that someone else owns (a workspace).
    explicit EventProjectFixture(Project& other)
        : project(other) {}

    void SetUp() override {
        ASSERT_TRUE(project.store().LoadDeviceIniFromBytes("Switch", SwitchDefinition));
        addSwitch({1, 2, 3}, {"-Pressed", "000001020411", "0206010204201234", "-Released", "-Held"});
        addSwitch({1, 2, 4}, {"-Pressed", "-Released", "-Held"});
        project.clearModified();
    }

    int addSwitch(std::array<quint8, 3> address, const QStringList& lines) {
        auto item = std::make_unique<TDeviceItem>();
        item->DeviceType = "Switch";
        item->EEPROM.assign(64, 0);
        item->EEPROM[ImageHeader::Group] = address[0];
        item->EEPROM[ImageHeader::Subgroup] = address[1];
        item->EEPROM[ImageHeader::Device] = address[2];
        item->EventSameAs = {0, 1, 2};
        item->EventsC = lines;
        item->tvnwBufferSize = 5;
        item->TreeNode = NodeId(100 + project.deviceCount());
        return project.appendDevice(std::move(item), Bytes(64, 0));
    }

    QStringList& lines(int device = 0) { return project.device(device).EventsC; }

private:
    Project own;

protected:
    Project& project;
};
