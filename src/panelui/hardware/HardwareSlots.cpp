/*
 * Reads and writes the hardware slots' raw-script lines, each found by its prefix. chooseDevice
 * expands the slot's template for a device and replaces or inserts the line, clearSlot removes it,
 * and readSlots maps each line back to an entry of the device choice list.
 */
#include "panelui/hardware/HardwareSlots.h"

#include "panelui/macros/DeviceChoiceList.h"
#include "panelui/macros/DeviceMacros.h"
#include "panelui/script/ScriptLayout.h"

namespace HardwareSlots {

namespace {
QString prefixOf(int slot) {
    return QString::fromLatin1(Slots[slot].prefix);
}
} // namespace

QString templateOf(int slot) {
    return Slots[slot].amplifier ? AmplifierTemplate : AddressTemplate;
}

QString chooseDevice(RawScript& script, const Project& project, const MacroDevice& target, int slot) {
    QString text = prefixOf(slot) + templateOf(slot);
    // Expansion works on a copy before the script is touched, so a failure returns with the script
    // as it was.
    const QString problem = ExpandDeviceMacros(project, target, QString::fromLatin1(Slots[slot].role), text);
    if (!problem.isEmpty())
        return problem;
    const int line = script.FindRawLine(prefixOf(slot));
    if (line >= 0) {
        script.replace(line, text);
    } else {
        // Pads the script so that the line index FirstBodyLine exists before inserting there.
        script.padTo(ScriptLayout::FirstBodyLine);
        script.insert(ScriptLayout::FirstBodyLine, text);
    }
    return {};
}

bool clearSlot(RawScript& script, int slot) {
    const int line = script.FindRawLine(prefixOf(slot));
    if (line < 0)
        return false;
    script.remove(line);
    return true;
}

std::array<int, Slots.size()> readSlots(const RawScript& script, const Project& project,
                                        const DeviceChoiceList& list) {
    std::array<int, Slots.size()> chosen;
    // A slot without a line stays -1.
    chosen.fill(-1);
    for (int s = 0; s < int(Slots.size()); ++s) {
        const int line = script.FindRawLine(prefixOf(s));
        if (line < 0)
            continue;
        const QString& text = script.lines()[line];
        // h is the text after the first ":"; with no ":", indexOf gives -1 and h is the whole
        // line.
        const QString h = text.mid(text.indexOf(QLatin1Char(':')) + 1);
        QString command;
        QString item;
        if (Slots[s].amplifier) {
            // The whole command item up to the "-" that follows it, so that
            // channels whose items share their first two digits stay apart.
            command = AmplifierCommand;
            // The first six characters are the address (h.left(6)); the item follows them. For
            // example, "ABCDEF0312-..." gives address ABCDEF and item "0312".
            item = h.mid(6);
            for (qsizetype i = 0; i < item.size(); ++i) {
                if (item[i] == QLatin1Char('-') || item[i] == QLatin1Char('|')) {
                    item.truncate(i);
                    break;
                }
            }
        }
        // Non-amplifier slots pass an empty command and item, so only the address picks the entry.
        chosen[s] = list.indexOfKey(FindDeviceSubItemKey(project, h.left(6), command, item));
    }
    return chosen;
}

} // namespace HardwareSlots
