#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class DeviceChoiceList;
class Project;
class RawScript;

// What the Create Buttons tab has chosen for a new button.
struct ButtonRequest {
    int icon = -1;      // index into the button icons
    int group = -1;     // index into ScriptLayout::ButtonGroups
    int type = -1;      // entry of the type list
    QList<int> devices; // entry of the device choice list, per role row
    QStringList texts;  // per variable row
};

// A button line made from a request, ready to go into its group's block.
struct MadeButton {
    QString line;
    int group = -1;
    QString problem;                 // nothing can be made: the message to show
    bool devicesOutdated = false;    // a chosen device was deleted since the list was made
    QStringList unexpanded;          // macros the line still holds, for a warning
    QStringList rolesBeyondRows;     // roles past the last device row: their macros stay
    QStringList variablesBeyondRows; // variables past the last variable row: likewise
    bool ok() const { return problem.isEmpty(); }
};

namespace ButtonMaker {

// The enabling rule of "Generate Button": an icon, a group and a type are
// chosen, each of the first `roleRows` roles has a device and each of the
// first `variableRows` variables a text.
bool ready(const ButtonRequest& request, int roleRows, int variableRows);
// What "Generate Button" still waits for, in the order of the tab: "an
// icon", "a group", "a button type", then "a device for " + role and "a text
// for " + variable for each shown row without one. Empty when ready().
QStringList missing(const ButtonRequest& request, const QStringList& roleNames,
                    const QStringList& variableNames);
// The button's hint: what it does, and while it cannot yet, what is missing.
QString generateHint(const QStringList& missing);

// Reads the type's template from `definitions`, puts in the variable texts,
// expands the device macros of each role for its chosen device, then puts
// in the icon. Only the first ButtonTemplate::MaxRoles roles and
// MaxVariables variables have rows: the macros of any further ones stay in
// the line as they are. Nothing is made when the type data is not valid, a
// variable text would break the line, a device is gone or its definition
// lacks an item the line needs.
MadeButton make(const Project& project, const DeviceChoiceList& choices, const QStringList& definitions,
                const ButtonRequest& request);

// Every "{STRING_" name "}" (letter case as given) by the variable's text.
QString fillVariables(QString text, const QStringList& names, const QStringList& texts);
// Every "{ICON}" by the icon index as two upper-case hex digits.
QString fillIcon(QString text, int icon);
// The device and string macros still in a made line, distinct, in order.
QStringList unexpandedMacros(const QString& line);

// Puts the line last into the group's block, before its end line (matched
// ignoring letter case); a script without one gets the block appended.
// Returns the line's index.
int insertIntoGroup(RawScript& script, int group, const QString& line);

} // namespace ButtonMaker
