#pragma once

#include "panelui/script/RawScript.h"

#include <QString>

#include <array>

class DeviceChoiceList;
class Project;
struct MacroDevice;

// The seven hardware module slots of the "Hardwares" tab. A bound slot is one
// raw-script line: its prefix and its template expanded for the chosen device.
struct HardwareSlot {
    const char* label;    // the label's caption
    const char* combo;    // the choice's object name
    const char* button;   // the "None" button's object name
    const char* prefix;   // the line's start
    const char* role;     // the device role the template is expanded for
    const char* tileCode; // the groups-line code the export needs
    bool amplifier;       // the amplifier template, else the device's address
};

namespace HardwareSlots {

inline const QString AddressTemplate = QStringLiteral("{DEVICE_ADDRESS}");
inline const QString AmplifierTemplate = QStringLiteral(
    "{DEVICE_rly_COMMAND_SwitchOnOffAuto}-{DEVICE_rly_COMMAND_GetState}|{DEVICE_rly_COMMAND_GetState}|"
    "{DEVICE_rly_LISTEN_GetState}-CPSS {DEVICE_rly_VALUE_IsOn},{DEVICE_rly_VALUE_IsAuto}");
// The amplifier's line is read back to its relay channel by this command.
inline const QString AmplifierCommand = QStringLiteral("SwitchOnOffAuto");

inline constexpr int Amplifier = 0;
inline constexpr int RemoteControl1 = 5;
inline constexpr int RemoteControl2 = 6;
inline constexpr std::array<HardwareSlot, 7> Slots{{
    {"Amplifier Relay:", "SpeakerCmb", "SpeakerBtn", ">AmplifierRelay:", "rly", "Msc", true},
    {"Music Player:", "PlayerCmb", "PlayerBtn", ">MusicPlayer:", "", "Msc", false},
    {"Scenario Editor:", "ScenarioCmb", "ScenarioBtn", ">ScenarioEditor:", "", "Scn", false},
    {"WiFi Module:", "WifiCmb", "WifiBtn", ">WiFiModule:", "", "WF1", false},
    {"GSM Module:", "GSMCmb", "GSMBtn", ">GSMModule:", "", "Phn", false},
    {"1st Remote Control:", "RC1Cmb", "RC1Btn", ">RemoteControl1:", "", "RC1", false},
    {"2nd Remote Control:", "RC2Cmb", "RC2Btn", ">RemoteControl1+:", "", "RC1", false},
}};

QString templateOf(int slot);

// Writes the slot's line for the device (or sub-item) `target`: replaces the
// slot's line in place, or inserts it as line 2 (after the about and groups
// lines, which are added empty when the script lacks them). Empty on
// success, else the message of the expansion; the script is then unchanged.
QString chooseDevice(RawScript& script, const Project& project, const MacroDevice& target, int slot);
// Removes the slot's line; false when there was none.
bool clearSlot(RawScript& script, int slot);

// The entry of `list` that each slot's line names, -1 for a slot without a
// line or whose address no device has any more.
std::array<int, Slots.size()> readSlots(const RawScript& script, const Project& project,
                                        const DeviceChoiceList& list);

} // namespace HardwareSlots
