#pragma once

#include "editor/names/CommandNamer.h"
#include "editor/tree/NodeId.h"

#include <QString>
#include <QStringList>

#include <optional>

class Project;

// The command list of one event of one device, as the event panel edits it:
// the lines after the header "-" + name in the device's EventsC, up to the
// next header. An event either has its own list or uses another event's
// (its EventSameAs entry); a used list is shown read-only.
//
// Every edit checks that the shown header is still where it was found, so a
// list whose header is missing, or a device that has gone, refuses the edit
// instead of writing into another event's lines.
class EventListModel {
public:
    // Between a command's name and its data in a list entry.
    static inline const QString DataSeparator = QStringLiteral("   ");

    explicit EventListModel(Project& project);

    // The event of the device's definition with this name (exact text, as a
    // tree node carries it), -1 when the definition has none.
    int eventIndexOf(int device, const QString& name) const;

    // Shows event `event` of device `device`. False when either does not
    // exist: then nothing is shown and every edit is refused.
    bool showEvent(int device, int event);
    void clear();

    int deviceIndex() const { return Device; }
    // The event whose panel is shown (`SelectedEvent`), -1 when none.
    int SelectedEvent() const { return Own; }
    // The event whose list is shown: SelectedEvent or the one it uses.
    int shownEvent() const { return Shown; }
    // The device's event names in definition order.
    const QStringList& eventNames() const { return EventNames; }
    // The device's public-variable names in definition order.
    const QStringList& PublicVarsList() const { return PublicVars; }

    // Index in EventsC of the shown list's header, -1 when it is missing.
    int EventsCommandSt() const;
    bool hasList() const { return EventsCommandSt() >= 0; }
    // The event uses another event's list.
    bool isReadOnly() const { return Own >= 0 && Shown != Own; }
    // The shown list exists and is the event's own.
    bool canEdit() const { return !isReadOnly() && hasList(); }

    int commandCount() const;
    // The line of command `k`, empty when out of range.
    QString commandLine(int k) const;
    // The list entry of command `k`: the command's name, then, when the line
    // has data, three blanks and the data as stored. A line that is not a
    // command line is shown as it stands.
    QString commandText(int k, const CommandNamer& name) const;
    // The data of command `k` normalised for the data edit (names kept).
    // A line that is not a command line gives its text after the twelfth
    // character as it stands.
    QString commandData(int k) const;

    // Inserts `line` as command `position` (0..commandCount()); returns the
    // position, or -1 when refused.
    int insertCommand(int position, const QString& line);
    int appendCommand(const QString& line) { return insertCommand(commandCount(), line); }
    bool moveUp(int k);
    bool moveDown(int k);
    bool deleteCommand(int k);
    // Stores the normalised form of `typed` as command k's data. Refused for
    // a line whose sizes cannot be read.
    bool setData(int k, const QString& typed);

    // Lets the event use event `item`'s list, or its own when `item` is the
    // event itself. Choosing the list already shown does nothing; leaving
    // the own list discards its commands. False when nothing changed.
    bool setSameAs(int item);

    // The command line that adds item `itemName` of device `target` to a list
    // of device `sender`: a command (Commands) or an incoming broadcast
    // (Broadcast, sent to 0.0.0), with zero data up to its minimum size.
    // Nothing when the target's definition has no such item or its value
    // is not a byte.
    static std::optional<QString> commandLineForItem(const Project& project, int sender, int target,
                                                     bool broadcast, const QString& itemName);

private:
    bool deviceValid() const;
    // The header index when the list may be edited, else -1.
    int editableHeader() const;
    int headerOf(int event) const;
    // Exchanges commands `first` and `first` + 1.
    bool exchange(int first);

    Project& Proj;
    int Device = -1;
    // What the device was when shown: a removed device shifts the indexes,
    // and the device found at the old index must not be edited instead.
    QString DeviceType;
    NodeId DeviceNode = NoNode;
    int Own = -1;
    int Shown = -1;
    QStringList EventNames;
    QStringList PublicVars;
};
