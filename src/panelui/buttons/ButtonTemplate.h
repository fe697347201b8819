#pragma once

#include <QString>
#include <QStringList>

// The roles and string variables of a button type's template.
namespace ButtonTemplate {

// The rows of the Create Buttons tab. A type with more roles or variables
// shows and fills only the first ones; the macros of the others stay.
inline constexpr int MaxRoles = 8;      // "Device 0:" to "Device 7:"
inline constexpr int MaxVariables = 10; // "Variable 0:" to "Variable 9:"

// After each "{DEVICE_" the role is the text up to the next "_"; the scan
// goes on after the next "}". A macro that closes before any "_" (such as
// {DEVICE_ID} and {DEVICE_ADDRESS}) names no role. Distinct roles ignoring
// letter case, the form found first, in order of first appearance.
QStringList roles(const QString& text);
// The names of "{STRING_" name "}", distinct ignoring case, in order.
QStringList variables(const QString& text);

} // namespace ButtonTemplate
