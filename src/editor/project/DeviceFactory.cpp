/*
 * Builds devices from their type definitions. setUpImage works out a device's layout fields (event
 * pointer addresses, free start, buffer size) and, for a new device, also writes the definition's
 * defaults into the image and marks those bytes. planSubTree turns a type's SubItems list and its
 * related items into a list of steps that buildSubTree replays under a device's node.
 * createDevice, setUpOpenedDevice and duplicateDevice combine these. Plans, opened layouts and
 * node texts are cached per type for the factory's lifetime.
 */
#include "editor/project/DeviceFactory.h"

#include "common/EditorPrompts.h"
#include "common/HexText.h"
#include "editor/common/EditorMessages.h"
#include "editor/definitions/PropertyLayout.h"
#include "editor/project/BusAddressText.h"
#include "editor/project/ByteState.h"
#include "editor/project/DeviceItem.h"
#include "editor/project/Project.h"
#include "editor/tree/ObjectTree.h"
#include "editor/tree/TreeImages.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>

namespace {

const QString General = QStringLiteral("General");
const QString Properties = QStringLiteral("Properties");
const QString Events = QStringLiteral("Events");
const QString Watches = QStringLiteral("Watches");
const QString PublicVars = QStringLiteral("PublicVars");
const QString PushButtons = QStringLiteral("PushButtons");
const QString Commands = QStringLiteral("Commands");
const QString Broadcast = QStringLiteral("Broadcast");

// Made for every value a device's items read: one string, not three.
QString itemKey(const char* prefix, int index, const char* suffix) {
    // Twelve characters hold any 32-bit int in decimal, sign included, so to_chars has room;
    // itemKey("Evnt", 3, "CAdr") yields "Evnt3CAdr".
    std::array<char, 12> digits;
    const char* const end = std::to_chars(digits.begin(), digits.end(), index).ptr;
    const QLatin1String number(digits.data(), end - digits.data());
    QString key;
    key.reserve(qsizetype(std::strlen(prefix) + std::strlen(suffix)) + number.size());
    key += QLatin1String(prefix);
    key += number;
    key += QLatin1String(suffix);
    return key;
}

// Reads one type's values; every read goes through the store.
class Definition {
public:
    // Keeps references to the store and the type name, so both must outlive the Definition; each
    // one here lives within a single call.
    Definition(const DefinitionStore& store, const QString& type)
        : Store(store)
        , Type(type) {}
    QString text(const QString& section, const QString& key, const QString& def = QString()) const {
        return Store.ReadDeviceIniString(Type, section, key, def);
    }
    int integer(const QString& section, const QString& key, int def = 0) const {
        return Store.ReadDeviceIniInteger(Type, section, key, def);
    }
    int count(const QString& section) const { return Store.itemCount(Type, section); }

private:
    const DefinitionStore& Store;
    const QString& Type;
};

// A fixed field of the image, checked against the image once.
struct Place {
    // Both come straight from definition values and may be negative or overrun the image; fits
    // rejects those.
    qint64 start = 0;
    qint64 size = 0;
    // Lies wholly in the image.
    bool fits(qint64 imageSize) const { return start >= 0 && size >= 0 && start + size <= imageSize; }
    // Lies in the image after the header, where the definition may write.
    bool writable(qint64 imageSize) const { return fits(imageSize) && start >= ImageHeader::Size; }
    qint64 end() const { return start + size; }
};

// Writes into a new device's image and marks the bytes as laid out by the
// definition. Callers have checked the place.
class ImageWriter {
public:
    ImageWriter(Bytes& image, Bytes& states)
        : Image(image)
        , States(states) {}
    void put(qint64 address, quint8 value) {
        Image[size_t(address)] = value;
        States[size_t(address)] = ByteState::Definition;
    }
    void zero(const Place& place) {
        for (qint64 a = place.start; a < place.end(); ++a)
            put(a, 0);
    }

private:
    Bytes& Image;
    Bytes& States;
};

void writeDefault(ImageWriter& out, const Place& place, PropertyLayout::Kind kind, const Definition& def,
                  const QString& defvKey) {
    // Text8 keeps the low byte of each UTF-16 unit and stops at the field's end; a shorter text
    // gets one terminating zero, so "AB" in a 4-byte field writes 'A', 'B', 0 and leaves the last
    // byte as it was.
    if (kind == PropertyLayout::Kind::Text8) {
        const QString value = def.text(Properties, defvKey);
        const qint64 units = std::min<qint64>(value.size(), place.size);
        for (qint64 i = 0; i < units; ++i)
            out.put(place.start + i, quint8(value[i].unicode() & 0xFF));
        if (units < place.size)
            out.put(place.start + units, 0);
    } else if (kind == PropertyLayout::Kind::Text16) {
        const QString value = def.text(Properties, defvKey);
        // Each character takes two big-endian bytes; a 5-byte field has room for two, and its odd
        // last byte is never written.
        const qint64 room = place.size / 2;
        const qint64 units = std::min<qint64>(value.size(), room);
        for (qint64 i = 0; i < units; ++i) {
            out.put(place.start + 2 * i, quint8(value[i].unicode() >> 8));
            out.put(place.start + 2 * i + 1, quint8(value[i].unicode() & 0xFF));
        }
        if (units < room) {
            out.put(place.start + 2 * units, 0);
            out.put(place.start + 2 * units + 1, 0);
        }
    } else {
        // Big-endian; a field wider than four bytes repeats the value's
        // bytes, as the devices in the field were always given.
        const quint32 value = quint32(def.integer(Properties, defvKey, 0));
        // Byte k from the end takes the value's byte k mod 4: 0x1234 in two bytes gives 12 34, and
        // 0x11223344 in six bytes gives 33 44 11 22 33 44.
        for (qint64 k = 0; k < place.size; ++k)
            out.put(place.end() - 1 - k, quint8(value >> (8 * (k % 4))));
    }
}

// Related items of one section: the item indexes per `Rel2`, read once.
std::vector<int> rel2Table(const Definition& def, const QString& section, const char* prefix) {
    // Entry i is item i's Rel2, read as 0 when the key is absent, so such an item hangs under the
    // first sub-item.
    std::vector<int> rel2;
    const int n = def.count(section);
    rel2.reserve(n);
    for (int i = 0; i < n; ++i)
        rel2.push_back(def.integer(section, itemKey(prefix, i, "Rel2"), 0));
    return rel2;
}

} // namespace

DeviceFactory::DeviceFactory(Project& project, EditorPrompts* prompts)
    : Proj(project)
    , Prompts(prompts) {}

void DeviceFactory::setUpImage(TDeviceItem& device, Bytes* states) const {
    const Definition def(Proj.store(), device.DeviceType);
    const qint64 imageSize = qint64(device.EEPROM.size());
    const int width = device.pointerWidth();
    const bool newMode = states != nullptr;
    std::optional<ImageWriter> out;
    if (newMode)
        out.emplace(device.EEPROM, *states);
    // Free space starts after the header and is raised to the end of every field that fits: an
    // event pointer at 20 of width 2 and a property at 30 of size 4 give 34.
    qint64 freeStart = ImageHeader::Size;
    // A place outside the image is ignored, so a bad definition value cannot move the free start
    // beyond the image.
    auto raise = [&](const Place& place) {
        if (place.fits(imageSize))
            freeStart = std::max(freeStart, place.end());
    };

    device.tvnwBufferSize = quint8(def.integer(General, QStringLiteral("tvnwBufferSize"), 0));
    // Both lists are emptied in either mode; only new mode fills them again, one '-' line per
    // event and per watch.
    device.EventsC.clear();
    device.WatchesL.clear();

    const int events = def.count(Events);
    // One entry per event; an event whose pointer does not fit keeps 0.
    device.BytesToZeroBeforeProg = QList<quint16>(events, 0);
    if (newMode)
        device.EventSameAs.assign(events, 0);
    for (int e = 0; e < events; ++e) {
        const Place pointer{def.integer(Events, itemKey("Evnt", e, "CAdr"), 0), width};
        // A pointer outside the image is left out; 0 marks an event without
        // a chain, as a place below 9 always has.
        if (pointer.fits(imageSize))
            device.BytesToZeroBeforeProg[e] = quint16(pointer.start);
        if (newMode) {
            // A pointer that fits but starts inside the header is recorded yet not zeroed, since
            // the header holds the ID and address.
            if (pointer.writable(imageSize))
                out->zero(pointer);
            device.EventSameAs[e] = quint8(e);
            // duplicateDevice leaves lines that start with '-' unchanged.
            device.EventsC.append(QLatin1Char('-') + def.text(Events, itemKey("Evnt", e, "Name")));
        }
        raise(pointer);
    }

    const int watches = def.count(Watches);
    for (int w = 0; w < watches; ++w) {
        // A watch list's place is its single first byte.
        const Place list{def.integer(Watches, itemKey("Wtch", w, "LAdr"), 0), 1};
        if (newMode) {
            if (list.writable(imageSize))
                out->zero(list);
            device.WatchesL.append(QLatin1Char('-') + def.text(Watches, itemKey("Wtch", w, "Name")));
        }
        raise(list);
    }

    const int properties = def.count(Properties);
    for (int p = 0; p < properties; ++p) {
        const PropertyLayout layout = PropertyLayout::read(
            def.text(Properties, itemKey("Prp", p, "SAdr"), QStringLiteral("0")),
            def.text(Properties, itemKey("Prp", p, "Rang")), def.text(Properties, itemKey("Prp", p, "GetF")));
        const Place field{layout.start, layout.size};
        // Defaults are written only in new mode and only when the layout reports a placed field;
        // the free start is raised either way when the field fits.
        if (newMode && layout.isPlaced(imageSize))
            writeDefault(*out, field, layout.kind, def, itemKey("Prp", p, "DefV"));
        raise(field);
    }

    const int buttons = def.count(PushButtons);
    for (int b = 0; b < buttons; ++b) {
        const qint64 nameSize = def.integer(PushButtons, itemKey("Btn", b, "NameSize"), 0);
        const qint64 iconSize = def.integer(PushButtons, itemKey("Btn", b, "IconSize"), 0);
        // A negative size drops the whole button, including from the free start.
        if (nameSize < 0 || iconSize < 0)
            continue;
        // The area is name, icon and four more bytes: NameSize 16 and IconSize 32 at DAdr 100 span
        // bytes 100 to 151.
        const Place area{def.integer(PushButtons, itemKey("Btn", b, "DAdr"), 0), nameSize + iconSize + 4};
        if (newMode && area.writable(imageSize)) {
            const bool wide =
                def.text(PushButtons, itemKey("Btn", b, "NameEnc")) == QLatin1String("WideString");
            // Only the name's first character is cleared: two bytes for a wide name, one
            // otherwise, never more than the name's size, so a zero NameSize clears nothing here.
            out->zero({area.start, std::min<qint64>(nameSize, wide ? 2 : 1)});
            // The icon and the four bytes after it are cleared in full.
            out->zero({area.start + nameSize, iconSize + 4});
        }
        raise(area);
    }

    device.EEPROMFreeStart = quint16(std::min<qint64>(freeStart, std::numeric_limits<quint16>::max()));
}

// Plans the sub-tree of a type on its first request; later requests return the stored plan.
const DeviceFactory::SubTreePlan& DeviceFactory::planFor(const QString& typeName) {
    auto plan = Plans.constFind(typeName);
    if (plan == Plans.cend())
        plan = Plans.insert(typeName, planSubTree(typeName));
    return *plan;
}

std::size_t DeviceFactory::subTreeListSlots(const QString& typeName) {
    return planFor(typeName).listSlots;
}

NodeTexts::Room DeviceFactory::subTreeTexts(const QString& typeName) {
    NodeTexts::Room room;
    for (const SubTreeStep& step : planFor(typeName).steps)
        room.add(step.text);
    return room;
}

void DeviceFactory::buildSubTree(NodeId deviceNode, const QString& typeName) {
    const SubTreePlan& plan = planFor(typeName);
    ObjectTree& tree = Proj.tree();
    // Child counts come from the plan, so every list is sized before its nodes are added.
    tree.reserveChildren(deviceNode, plan.deviceChildren);
    // A step's parent is an earlier step, so its node already exists when a child looks it up.
    std::vector<NodeId> made(plan.steps.size(), NoNode);
    for (std::size_t i = 0; i < plan.steps.size(); ++i) {
        const SubTreeStep& step = plan.steps[i];
        if (step.broadcast >= 0) {
            // A broadcast step names a project broadcast code and makes no node; its slot in made
            // stays NoNode, and no step takes it as a parent.
            Proj.setBroadcastName(step.broadcast, step.text);
            Proj.setBroadcastExtraSize(step.broadcast, step.broadcastExtra);
            continue;
        }
        const NodeId node = tree.addNode(step.parent < 0 ? deviceNode : made[std::size_t(step.parent)],
                                         step.text, step.image, step.state);
        if (step.itemIndex >= 0)
            tree.setItemIndex(node, step.itemIndex);
        tree.reserveChildren(node, step.children);
        made[i] = node;
    }
}

DeviceFactory::SubTreePlan DeviceFactory::planSubTree(const QString& typeName) {
    SubTreePlan plan;
    // Steps stand for the nodes they make: -1 for the device, NoStep for none.
    constexpr int DeviceStep = -1, NoStep = -2;
    // Returns the new step's index, which later steps use as their parent.
    auto addNode = [&plan](int parent, const QString& text, int image = -1, int state = -1) {
        plan.steps.push_back({parent, text, image, state});
        return int(plan.steps.size()) - 1;
    };
    auto setItemIndex = [&plan](int step, int index) {
        plan.steps[std::size_t(step)].itemIndex = index;
    };
    const Definition def(Proj.store(), typeName);
    // All Rel2 values are read up front, once per section, instead of once per sub-item.
    const std::vector<int> eventRel = rel2Table(def, Events, "Evnt");
    const std::vector<int> watchRel = rel2Table(def, Watches, "Wtch");
    const std::vector<int> commandRel = rel2Table(def, Commands, "Cmd");
    const std::vector<int> broadcastRel = rel2Table(def, Broadcast, "Msg");
    const std::vector<int> variableRel = rel2Table(def, PublicVars, "Var");
    const std::vector<int> buttonRel = rel2Table(def, PushButtons, "Btn");

    // Return values and parameters: a field at a multiple of nine opens a
    // group, the fields after it are its items. Items before any group have
    // nowhere to hang and are left out.
    auto addList = [&](int owner, const QString& list) {
        // A lone '-' means no list; it is also the default when the key is absent.
        if (list == QLatin1String("-"))
            return;
        const QStringList fields = list.split(QLatin1Char(','));
        int group = NoStep;
        for (int i = 0; i < fields.size(); ++i) {
            if (fields[i].isEmpty())
                continue;
            // For "Value,a,b" the first field opens a group with items a and b; an empty field at
            // 0, 9, 18 ... opens none, so the fields after it join the previous group or, without
            // one, are dropped.
            if (i % 9 == 0)
                group = addNode(owner, shared(fields[i]), TreeImage::ListGroup);
            else if (group != NoStep)
                addNode(group, shared(fields[i]), TreeImage::ListItem);
        }
    };

    // Hangs every related item under a sub-item, sections in this order: events, watches,
    // commands, broadcasts, public variables, push buttons; each node records its item's index.
    auto addRelated = [&](int subItem, int index) {
        for (size_t i = 0; i < eventRel.size(); ++i) {
            if (eventRel[i] == index)
                setItemIndex(
                    addNode(subItem, def.text(Events, itemKey("Evnt", int(i), "Name")), TreeImage::Event),
                    int(i));
        }
        for (size_t i = 0; i < watchRel.size(); ++i) {
            if (watchRel[i] == index)
                setItemIndex(
                    addNode(subItem, def.text(Watches, itemKey("Wtch", int(i), "Name")), TreeImage::Watch),
                    int(i));
        }
        for (size_t i = 0; i < commandRel.size(); ++i) {
            if (commandRel[i] != index)
                continue;
            const int node =
                addNode(subItem, def.text(Commands, itemKey("Cmd", int(i), "Name")), TreeImage::Command);
            setItemIndex(node, int(i));
            addList(node, def.text(Commands, itemKey("Cmd", int(i), "Rtrn"), QStringLiteral("-")));
        }
        for (size_t i = 0; i < broadcastRel.size(); ++i) {
            if (broadcastRel[i] != index)
                continue;
            const int b = int(i);
            const QString name = def.text(Broadcast, itemKey("Msg", b, "Name"));
            const int code = def.integer(Broadcast, itemKey("Msg", b, "Valu"), 0);
            // A code inside the project's broadcast range also gets a naming step, placed before
            // the node; a code outside it gets the node alone.
            if (code >= Project::BroadcastFirst && code < Project::BroadcastFirst + Project::BroadcastCount) {
                SubTreeStep named;
                named.text = name;
                named.broadcast = code;
                named.broadcastExtra = quint8(def.integer(Broadcast, itemKey("Msg", b, "OutSz"), 0));
                plan.steps.push_back(named);
            }
            const bool outgoing = def.text(Broadcast, itemKey("Msg", b, "Type")) == QLatin1String("Outgoing");
            const int node =
                addNode(subItem, name, outgoing ? TreeImage::BroadcastOut : TreeImage::Broadcast);
            setItemIndex(node, b);
            addList(node, def.text(Broadcast, itemKey("Msg", b, "Pram"), QStringLiteral("-")));
        }
        for (size_t i = 0; i < variableRel.size(); ++i) {
            if (variableRel[i] == index)
                setItemIndex(addNode(subItem, def.text(PublicVars, itemKey("Var", int(i), "Name")),
                                     TreeImage::PublicVar),
                             int(i));
        }
        for (size_t i = 0; i < buttonRel.size(); ++i) {
            if (buttonRel[i] == index)
                setItemIndex(addNode(subItem, shared(QStringLiteral("<Buttons%1>").arg(i)),
                                     TreeImage::PushButton, NodeState::PushButton),
                             int(i));
        }
    };

    // Parsing state: the index of the current entry, the step new sub-items hang under, the last
    // top-level sub-item, and whether blank-led entries are nesting under it.
    int index = -1;
    int parent = DeviceStep;
    int lastMade = NoStep;
    bool nesting = false;
    auto makeSubItem = [&](const QString& entry) {
        // Every entry takes its index, a malformed one too, so that the
        // `Rel2` of later items still names the entry it was written for.
        ++index;
        // An entry needs at least one character before its three-character tag, as in "Lamp[O]"; a
        // shorter one only uses up its index.
        if (entry.size() <= 3)
            return;
        const QString tag = entry.right(3);
        QString text = entry.left(entry.size() - 3);
        const bool blank = text.startsWith(QLatin1Char(' '));
        // An entry led by a blank nests under the last top-level sub-item, and the next entry
        // without one returns to the device: "Box[G], Out2[O]" makes "<Out2>" a child of "Box"
        // with the Output and Nested states.
        if (nesting && !blank) {
            parent = DeviceStep;
            nesting = false;
        } else if (!nesting && blank) {
            // A first entry with a blank has nothing to nest under: it stays
            // a plain sub-item.
            if (lastMade != NoStep) {
                parent = lastMade;
                nesting = true;
            }
            text.remove(0, 1);
        }
        int image = TreeImage::None;
        int state = NodeState::SubItem;
        // Tags G, C and B show the text bare; I, O and any other tag show it in angle brackets, an
        // unknown tag with no image and the plain sub-item state.
        QString shown = QLatin1Char('<') + text + QLatin1Char('>');
        if (tag == QLatin1String("[G]")) {
            image = TreeImage::SubItemG;
            shown = text;
        } else if (tag == QLatin1String("[C]")) {
            image = TreeImage::SubItemC;
            shown = text;
        } else if (tag == QLatin1String("[B]")) {
            image = TreeImage::SubItemB;
            shown = text;
        } else if (tag == QLatin1String("[I]")) {
            image = TreeImage::SubItemI;
            state = NodeState::Input;
        } else if (tag == QLatin1String("[O]")) {
            image = TreeImage::SubItemO;
            state = NodeState::Output;
        }
        if (nesting)
            state += NodeState::Nested;
        const int node = addNode(parent, shared(shown), image, state);
        setItemIndex(node, index);
        // Only top-level sub-items can take nested ones, so nesting is one level deep.
        if (!nesting)
            lastMade = node;
        addRelated(node, index);
    };

    const QString subItems = def.text(General, QStringLiteral("SubItems"));
    QString entry;
    for (const QChar c : subItems) {
        if (c == QLatin1Char(',')) {
            // An empty entry between two commas still takes an index.
            makeSubItem(entry);
            entry.clear();
        } else {
            entry += c;
        }
    }
    // The last entry has no comma after it; a trailing comma adds no entry.
    if (!entry.isEmpty())
        makeSubItem(entry);
    // Counts each node's children for the reservations in buildSubTree; broadcast-name steps make
    // no node and are not counted.
    for (const SubTreeStep& step : plan.steps) {
        if (step.broadcast >= 0)
            continue;
        ++(step.parent < 0 ? plan.deviceChildren : plan.steps[std::size_t(step.parent)].children);
    }
    plan.listSlots = ChildLists::slotsFor(std::size_t(plan.deviceChildren));
    for (const SubTreeStep& step : plan.steps)
        plan.listSlots += ChildLists::slotsFor(std::size_t(step.children));
    return plan;
}

QString DeviceFactory::shared(const QString& text) {
    const auto known = Texts.constFind(text);
    // Equal texts come back as the one stored QString, so their data is shared.
    return known != Texts.cend() ? *known : *Texts.insert(text);
}

int DeviceFactory::createDevice(const QString& typeName, NodeId selected) {
    ObjectTree& tree = Proj.tree();
    const int imageSize = Proj.store().eepromSize(typeName);
    // A selection at level 0 has no subgroup; from level 1 down, its level-1 ancestor is the
    // subgroup and that node's parent the group.
    if (!Proj.store().isLoaded(typeName) || imageSize < ImageHeader::Size || tree.level(selected) < 1)
        return -1;
    const NodeId subgroup = tree.ancestorAtLevel(selected, 1);
    const NodeId group = tree.parent(subgroup);

    const NodeId node =
        tree.addNode(subgroup, QStringLiteral("New Device"), Proj.library().imageOf(typeName));
    // An address of 0 means no free address was found; the device is still made and a warning
    // follows at the end.
    const int address = tree.AssignFreeAddress(node);

    auto device = std::make_unique<TDeviceItem>();
    // Bytes the definition does not lay out stay 0xFF and Unset.
    device->EEPROM.assign(size_t(imageSize), 0xFF);
    Bytes states(size_t(imageSize), ByteState::Unset);
    device->TreeNode = node;
    device->DeviceType = typeName;
    setUpImage(*device, &states);

    const QString idStart = Proj.store().ReadDeviceIniString(typeName, General, QStringLiteral("IDStartWord"),
                                                             QStringLiteral("0000"));
    Bytes& image = device->EEPROM;
    // The first two hex pairs of IDStartWord fill bytes 0 and 1, "0000" when absent; a negative
    // parse result is stored as 0.
    image[0] = quint8(std::max(0, hexPairValue(QStringView(idStart).mid(0, 2))));
    image[1] = quint8(std::max(0, hexPairValue(QStringView(idStart).mid(2, 2))));
    for (int i = 2; i <= ImageHeader::IdLast; ++i)
        image[i] = 0;
    image[ImageHeader::Group] = quint8(std::max(0, tree.GetObjectAddress(group)));
    image[ImageHeader::Subgroup] = quint8(std::max(0, tree.GetObjectAddress(subgroup)));
    image[ImageHeader::Device] = quint8(address);
    for (int i = ImageHeader::IdFirst; i <= ImageHeader::IdLast; ++i)
        states[i] = ByteState::DeviceId;
    for (int i = ImageHeader::Group; i <= ImageHeader::Device; ++i)
        states[i] = ByteState::Address;

    // The copies get their entries before anything else can look at the
    // device: the tree, a view or a warning box.
    const int index = Proj.appendDevice(std::move(device), states);
    Proj.MarkAsModified();
    buildSubTree(node, typeName);
    if (address == 0 && Prompts)
        Prompts->warn(EditorMessages::AddressTableFull);
    return index;
}

DeviceFactory::OpenedLayout DeviceFactory::OpenedLayout::of(const TDeviceItem& device) {
    return {qsizetype(device.EEPROM.size()), device.tvnwBufferSize, device.BytesToZeroBeforeProg,
            device.EEPROMFreeStart};
}

void DeviceFactory::OpenedLayout::applyTo(TDeviceItem& device) const {
    device.tvnwBufferSize = tvnwBufferSize;
    device.EventsC.clear();
    device.WatchesL.clear();
    device.BytesToZeroBeforeProg = bytesToZero;
    device.EEPROMFreeStart = freeStart;
}

bool DeviceFactory::setUpOpenedDevice(int deviceIndex) {
    if (!Proj.isDeviceIndex(deviceIndex))
        return false;
    TDeviceItem& device = Proj.device(deviceIndex);
    ObjectTree& tree = Proj.tree();
    if (!tree.contains(device.TreeNode) || !Proj.store().isLoaded(device.DeviceType))
        return false;
    const auto known = Layouts.constFind(device.DeviceType);
    // A stored layout is reused only for an image of the same size, since pointer width and every
    // fits check depend on it.
    if (known != Layouts.cend() && known->imageSize == qsizetype(device.EEPROM.size())) {
        known->applyTo(device);
    } else {
        setUpImage(device, nullptr);
        Layouts.insert(device.DeviceType, OpenedLayout::of(device));
    }
    Proj.MarkAsModified();
    tree.setImage(device.TreeNode, Proj.library().imageOf(device.DeviceType));
    // The old sub-tree is removed last child first before the plan is replayed.
    while (!tree.children(device.TreeNode).empty())
        tree.removeNode(tree.children(device.TreeNode).back());
    buildSubTree(device.TreeNode, device.DeviceType);
    return true;
}

int DeviceFactory::duplicateDevice(NodeId sourceNode) {
    const int s = Proj.indexOfDeviceNode(sourceNode);
    if (s < 0)
        return -1;
    const QString type = Proj.device(s).DeviceType;
    // The source node serves as the selection, so the copy lands in the source's subgroup.
    const int d = createDevice(type, sourceNode);
    // Only a device of the source's own type may take its data.
    if (d < 0 || Proj.device(d).DeviceType != type)
        return -1;
    Proj.duplicateDeviceData(s, d);
    const TDeviceItem& source = Proj.device(s);
    TDeviceItem& copy = Proj.device(d);

    std::copy_n(source.EventSameAs.begin(), std::min(source.EventSameAs.size(), copy.EventSameAs.size()),
                copy.EventSameAs.begin());
    const QString from = busAddressText(source);
    const QString to = busAddressText(copy);
    // Commands a device sends to itself follow it into the copy.
    copy.EventsC = source.EventsC;
    for (QString& line : copy.EventsC) {
        // Lines starting with '-' are left as they are; others whose six characters from position
        // 4 match the source's address text get the copy's.
        if (!line.startsWith(QLatin1Char('-')) && line.mid(4, 6) == from)
            line.replace(4, 6, to);
    }
    copy.WatchesL = source.WatchesL;

    ObjectTree& tree = Proj.tree();
    // Texts are copied child by child first, then the device node's own text is replaced with the
    // "Copy of" form.
    CopyNodeTexts(tree, sourceNode, copy.TreeNode);
    tree.setText(copy.TreeNode, QStringLiteral("Copy of ") + tree.text(sourceNode));
    Proj.MarkAsModified();
    return d;
}

void DeviceFactory::CopyNodeTexts(ObjectTree& tree, NodeId source, NodeId destination) {
    tree.setText(destination, tree.text(source));
    const std::span<const NodeId> from = tree.children(source);
    const std::span<const NodeId> to = tree.children(destination);
    // Children are paired by position and recursion stops at the shorter list, so extra nodes on
    // either side keep their texts.
    for (size_t i = 0; i < to.size() && i < from.size(); ++i)
        CopyNodeTexts(tree, from[i], to[i]);
}
