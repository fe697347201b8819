#pragma once

#include "panelui/script/ScriptLayout.h"

#include <array>

// What the export writes for each button group, by the group's position in
// ScriptLayout::ButtonGroups (which is also its bit in `AutoAddGet`): the
// word that names the group's page-refresh entries, the name of its buttons
// in listen rules, and the name that a button's later listen rules take.
// The names are nine characters each, as the panel reads them.
struct ExportGroup {
    const char* refreshWord;
    const char* buttonName;
    const char* secondName; // empty: every rule keeps the button name
};

inline constexpr std::array<ExportGroup, ScriptLayout::ButtonGroups.size()> ExportGroups{{
    {"GetAllRooms", "roomssBtn", ""},
    {"GetAllSensors", "sensorBtn", ""},
    {"GetAllHeaters", "heaterBtn", "heaterTmp"},
    {"GetAllCoolers", "coolerBtn", "coolerTmp"},
    {"GetAllLights", "lightsBtn", ""},
    {"GetAllCurtains", "curtanBtn", ""},
    {"GetAllDoors", "doorssBtn", ""},
    {"GetAllIrrigations", "irrignBtn", ""},
    {"GetAllOthers", "othersBtn", ""},
    {"GetAllSafeties", "safetyBtn", ""},
}};
