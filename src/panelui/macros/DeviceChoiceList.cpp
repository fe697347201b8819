/*
 * Builds a snapshot of the project's devices for the maker's choices. Each device gets one entry,
 * followed by one entry for each usable FCUI sub-item, named with its child's text from the name
 * source. Sub-items that name a missing child are dropped and reported once per device type. Each
 * entry keeps a DeviceKey, so later lookups find the device where it is now, or learn that it was
 * deleted.
 */
#include "panelui/macros/DeviceChoiceList.h"

#include "editor/names/CommandNames.h"
#include "editor/names/NameSource.h"
#include "editor/project/Project.h"
#include "panelui/macros/FcuiDefinition.h"

#include <QSet>

DeviceChoiceList DeviceChoiceList::build(const Project& project, const NameSource& nodes,
                                         const NameOptions& options) {
    DeviceChoiceList list;
    list.Entries.reserve(project.deviceCount());
    QSet<QString> badTypes;
    for (int d = 0; d < project.deviceCount(); ++d) {
        const QString name = deviceDisplayName(nodes, options, d);
        // The key uses the sub-item's ordinal in SubItems, not the child position. For device 3
        // with SubItems "2,0", "3-0" is child 2 and "3-1" is child 0.
        const QString deviceKey = QString::number(d) + QLatin1Char('-');
        const DeviceKey key = project.keyOf(d);
        list.Entries.push_back({name, deviceKey, d, -1, key});
        const QStringList subItems = fcuiSubItems(project.store(), project.device(d).DeviceType);
        if (subItems.isEmpty())
            continue;
        const QStringList children = nodes.subItemTexts(d);
        for (int j = 0; j < subItems.size(); ++j) {
            bool ok = false;
            const int child = subItems[j].toInt(&ok, 10);
            // A position that is not decimal or not a child index gets no entry. The QSet gives
            // one problem per type, however many devices or items fail.
            if (!ok || child < 0 || child >= children.size()) {
                badTypes.insert(project.device(d).DeviceType);
                continue;
            }
            list.Entries.push_back(
                {name + Separator + children[child], deviceKey + QString::number(j), d, j, key});
        }
    }
    for (const QString& type : badTypes) {
        list.Problems.append(
            QStringLiteral(
                "The user-interface sub-items of device type \"%1\" name sub-items that its devices "
                "do not have; they are left out of the device lists.")
                .arg(type));
    }
    // Sorting keeps the messages in an order that does not depend on QSet iteration.
    list.Problems.sort();
    return list;
}

QStringList DeviceChoiceList::texts() const {
    QStringList out;
    out.reserve(count());
    for (const DeviceChoice& e : Entries)
        out.append(e.text);
    return out;
}

QStringList DeviceChoiceList::keys() const {
    QStringList out;
    out.reserve(count());
    for (const DeviceChoice& e : Entries)
        out.append(e.listKey);
    return out;
}

int DeviceChoiceList::indexOfKey(const QString& key) const {
    for (int i = 0; i < count(); ++i) {
        if (Entries[i].listKey == key)
            return i;
    }
    return -1;
}

int DeviceChoiceList::currentDevice(const Project& project, int index) const {
    // The stored DeviceKey is resolved again, not the index recorded at build time.
    return isIndex(index) ? project.indexOf(Entries[index].key) : -1;
}

QString DeviceChoiceList::macroDevice(const Project& project, int index, MacroDevice& device) const {
    const int now = currentDevice(project, index);
    // An out-of-range index also lands here, with an empty name in the message.
    if (now < 0)
        return QStringLiteral(
                   "The device \"%1\" is no longer in the project; the device lists are made again.")
            .arg(isIndex(index) ? Entries[index].text : QString());
    // The device index is the current one, while the sub-item ordinal and the text come from the
    // entry.
    device = {now, Entries[index].subItem, Entries[index].text};
    return {};
}
