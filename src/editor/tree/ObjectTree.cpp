/*
 * Keeps the object tree as a deque of 16-byte nodes indexed by id less FirstId, with texts shared
 * through NodeTexts, child order held in ChildLists handles and oversized image or item values
 * kept in the Large map. Structural edits are bracketed by an about-to signal and a done signal so
 * views can follow. The address table is a vector of entries plus AddressAt, pairs sorted by node
 * that find an entry by binary search. Removing nodes erases their entries and rebuilds AddressAt,
 * while setObjectAddress inserts into it in place. Removed nodes keep their slot marked Removed,
 * and clear moves FirstId past every id issued, so old ids resolve to nothing.
 */
#include "editor/tree/ObjectTree.h"

#include "common/HexText.h"
#include "common/ShownText.h"
#include "editor/tree/TreeImages.h"

#include <QStringList>

#include <algorithm>
#include <unordered_set>
#include <utility>

QString ObjectAddressEntry::text() const {
    return hexByte(Address);
}

ObjectTree::ObjectTree(QObject* parent)
    : QObject(parent) {}

// Ids below FirstId come from before the last clear, ids past the end were never issued, and a
// slot whose parent is Removed belongs to a deleted node; all three give null.
const ObjectTree::Node* ObjectTree::find(NodeId node) const {
    if (node < FirstId || node - FirstId >= Nodes.size())
        return nullptr;
    const Node& n = Nodes[node - FirstId];
    return n.parent == Removed ? nullptr : &n;
}

ObjectTree::Node* ObjectTree::find(NodeId node) {
    return const_cast<Node*>(std::as_const(*this).find(node));
}

// Precondition: parent is NoNode or a live node. Each caller checks this before calling.
ChildLists::List& ObjectTree::listOf(NodeId parent) {
    return parent == NoNode ? Roots : find(parent)->children;
}

// Returns a copy of the handle, and ChildLists::None for an unknown parent, so children of a stale
// id is empty.
ChildLists::List ObjectTree::listOf(NodeId parent) const {
    if (parent == NoNode)
        return Roots;
    const Node* n = find(parent);
    return n ? n->children : ChildLists::None;
}

NodeId ObjectTree::addNode(NodeId parent, const QString& text, int image, int stateIndex) {
    if (parent != NoNode && !contains(parent))
        return NoNode;
    // The announced row is the current child count because the new node is appended last.
    emit nodeAboutToBeInserted(parent, int(children(parent).size()));
    // Taking the next id and appending to Nodes together keep each node at index id - FirstId.
    const NodeId id = NextId++;
    Node& n = Nodes.emplace_back();
    n.text = Texts.take(text);
    n.parent = parent;
    // Only -64..63 fits the seven-bit field; any other value is stored as -1.
    n.stateIndex = stateIndex >= MinState && stateIndex <= MaxState ? stateIndex : -1;
    storeImage(id, n, image);
    ++Live;
    ChildLists::List& siblings = listOf(parent);
    // Lists.append returns the handle to keep, so it is written back into the parent or into
    // Roots.
    siblings = Lists.append(siblings, id);
    // Packing can rewrite the handle just stored, so it goes through packLists, which gathers
    // every handle.
    if (Lists.wantsPack())
        packLists();
    emit nodeInserted(id);
    return id;
}

// The lists do not know their owners; the tree holds every handle, in the
// nodes and in Roots. Packing is rare, so a walk of all nodes is cheap enough.
void ObjectTree::packLists() {
    std::vector<ChildLists::List*> inUse;
    inUse.push_back(&Roots);
    // A removed node's children were reset to None, so only the lists still in use are passed.
    for (Node& n : Nodes) {
        if (n.children != ChildLists::None)
            inUse.push_back(&n.children);
    }
    Lists.pack(inUse);
}

void ObjectTree::reserveChildren(NodeId node, int children) {
    if (children <= 0 || (node != NoNode && !contains(node)))
        return;
    ChildLists::List& list = listOf(node);
    // Only a parent without a list gets one made with room for the given count; an existing list
    // is left as it is.
    if (list == ChildLists::None)
        list = Lists.make(NodeId(children));
}

void ObjectTree::reserve(std::size_t listSlots, std::size_t addresses, const NodeTexts::Room& texts) {
    Lists.reserve(listSlots);
    Texts.reserve(texts);
    Addresses.reserve(Addresses.size() + addresses);
    AddressAt.reserve(AddressAt.size() + addresses);
}

void ObjectTree::eraseSubtree(NodeId node) {
    std::vector<NodeId> pending{node};
    std::unordered_set<NodeId> gone;
    while (!pending.empty()) {
        // Uses an explicit stack instead of recursion and collects each node's children before its
        // list is released.
        const NodeId id = pending.back();
        pending.pop_back();
        Node* n = find(id);
        if (!n)
            continue;
        const std::span<const NodeId> kids = Lists.of(n->children);
        pending.insert(pending.end(), kids.begin(), kids.end());
        Lists.release(n->children);
        gone.insert(id);
        Texts.release(n->text);
        *n = Node{}; // its place stays
        // Setting the parent to Removed is what makes find return null for this id from now on.
        n->parent = Removed;
        // Large holds entries only for nodes with oversized image or item values, so an empty map
        // skips the erase.
        if (!Large.empty())
            Large.erase(id);
        --Live;
    }
    // An entry never outlives its node, so the address of a deleted object
    // is free again and no lookup can meet a dead node.
    std::erase_if(Addresses, [&](const ObjectAddressEntry& e) { return gone.count(e.Node) != 0; });
    // Erasing entries shifts the positions that AddressAt records, so it is rebuilt in full.
    reindexAddresses();
}

void ObjectTree::reindexAddresses() {
    AddressAt.clear();
    AddressAt.reserve(Addresses.size());
    for (std::size_t i = 0; i < Addresses.size(); ++i)
        AddressAt.push_back({Addresses[i].Node, quint32(i)});
    // Pairs sort by node id first, which is what addressAt's binary search relies on.
    std::sort(AddressAt.begin(), AddressAt.end());
}

void ObjectTree::removeNode(NodeId node) {
    const Node* n = find(node);
    if (!n)
        return;
    emit nodeAboutToBeRemoved(node);
    // The node leaves its parent's list before eraseSubtree resets it, because its row is looked
    // up among the parent's children.
    const ChildLists::List siblings = listOf(n->parent);
    Lists.erase(siblings, std::size_t(row(node)));
    eraseSubtree(node);
    emit nodeRemoved();
}

void ObjectTree::clear() {
    emit aboutToBeReset();
    Nodes = {};
    Texts.clear();
    Large.clear();
    Lists.clear();
    Roots = ChildLists::None;
    // Moving FirstId up to NextId puts every id issued before the clear below it, so find rejects
    // them while new ids continue from NextId.
    FirstId = NextId;
    Live = 0;
    Addresses.clear();
    AddressAt.clear();
    emit wasReset();
}

std::span<const NodeId> ObjectTree::children(NodeId node) const {
    return Lists.of(listOf(node));
}

NodeId ObjectTree::child(NodeId node, int row) const {
    const std::span<const NodeId> list = children(node);
    // Rows outside 0..size-1 give NoNode, as does an unknown node, whose list is empty.
    return row >= 0 && row < int(list.size()) ? list[row] : NoNode;
}

NodeId ObjectTree::parent(NodeId node) const {
    const Node* n = find(node);
    return n ? n->parent : NoNode;
}

int ObjectTree::row(NodeId node) const {
    const Node* n = find(node);
    if (!n)
        return -1;
    const std::span<const NodeId> siblings = children(n->parent);
    return int(std::find(siblings.begin(), siblings.end(), node) - siblings.begin());
}

int ObjectTree::level(NodeId node) const {
    const Node* n = find(node);
    if (!n)
        return -1;
    // Counts one step per ancestor up to a root; a device under a subgroup under a group gives 2.
    int depth = 0;
    while (n->parent != NoNode) {
        n = find(n->parent);
        ++depth;
    }
    return depth;
}

NodeId ObjectTree::ancestorAtLevel(NodeId node, int wanted) const {
    int depth = level(node);
    // An unknown node has depth -1, so it gives NoNode for every wanted level. A device (depth 2)
    // with wanted 0 takes two parent steps to reach its group.
    if (depth < wanted || wanted < 0)
        return NoNode;
    while (depth > wanted) {
        node = parent(node);
        --depth;
    }
    return node;
}

NodeId ObjectTree::previousSibling(NodeId node) const {
    const Node* n = find(node);
    if (!n)
        return NoNode;
    const int r = row(node);
    return r > 0 ? children(n->parent)[std::size_t(r - 1)] : NoNode;
}

NodeId ObjectTree::nextSibling(NodeId node) const {
    const Node* n = find(node);
    if (!n)
        return NoNode;
    const std::span<const NodeId> siblings = children(n->parent);
    const int r = row(node);
    return r + 1 < int(siblings.size()) ? siblings[std::size_t(r + 1)] : NoNode;
}

QString ObjectTree::text(NodeId node) const {
    const Node* n = find(node);
    return n ? Texts.text(n->text) : QString();
}

QString ObjectTree::text(NodeId node, qsizetype maxLength) const {
    const Node* n = find(node);
    return n ? Texts.text(n->text, maxLength) : QString();
}

qsizetype ObjectTree::textLength(NodeId node) const {
    const Node* n = find(node);
    return n ? Texts.length(n->text) : 0;
}

QString ObjectTree::shownText(NodeId node) const {
    // One character past what is shown tells the cut.
    return ::shownText(text(node, ShownTextLength + 1));
}

void ObjectTree::setText(NodeId node, const QString& text) {
    if (Node* n = find(node); n && !Texts.equals(n->text, text)) {
        const NodeTexts::Id old = n->text;
        n->text = Texts.take(text);
        Texts.release(old);
        emit nodeChanged(node);
    }
}

quint32 ObjectTree::packField(NodeId node, quint32 current, quint32 mark, int LargeFields::*large,
                              int value) {
    // Compared before the 1 is added, which would overflow at the top of int.
    if (value >= -1 && value < int(mark) - 1) {
        // When a value that stood in Large fits again, its Large value is reset to -1; the map
        // entry itself stays.
        if (current == mark)
            Large[node].*large = -1;
        return quint32(value + 1);
    }
    Large[node].*large = value;
    return mark;
}

int ObjectTree::unpackField(NodeId node, quint32 field, quint32 mark, int LargeFields::*large) const {
    // A field equal to mark has a Large entry, made when packField set the mark.
    return field == mark ? Large.at(node).*large : int(field) - 1;
}

int ObjectTree::imageOf(NodeId node, const Node& n) const {
    return unpackField(node, n.image, LargeImage, &LargeFields::image);
}

void ObjectTree::storeImage(NodeId node, Node& n, int image) {
    n.image = packField(node, n.image, LargeImage, &LargeFields::image, image);
}

int ObjectTree::image(NodeId node) const {
    const Node* n = find(node);
    return n ? imageOf(node, *n) : -1;
}

void ObjectTree::setImage(NodeId node, int image) {
    if (Node* n = find(node); n && imageOf(node, *n) != image) {
        storeImage(node, *n, image);
        emit nodeChanged(node);
    }
}

int ObjectTree::stateIndex(NodeId node) const {
    const Node* n = find(node);
    return n ? n->stateIndex : -1;
}

int ObjectTree::itemIndex(NodeId node) const {
    const Node* n = find(node);
    return n ? unpackField(node, n->item, LargeItem, &LargeFields::item) : -1;
}

void ObjectTree::setItemIndex(NodeId node, int index) {
    // Out-of-range indexes are stored as -1, which means field 0.
    if (index < -1 || index > MaxItemIndex)
        index = -1;
    if (Node* n = find(node))
        n->item = packField(node, n->item, LargeItem, &LargeFields::item, index);
}

int ObjectTree::NodeKind(NodeId node) const {
    const int depth = level(node);
    if (depth < 0)
        return -1;
    // Below a nested sub-item everything counts one level higher than it
    // stands, so that it is handled like its peers under a plain sub-item.
    const NodeId governing = depth <= 4 ? node : ancestorAtLevel(node, 4);
    // For example, a level-4 node in state Nested + Input (9) gets kind 3, the same as a plain
    // sub-item, and its level-5 children get kind 4.
    return stateIndex(governing) >= NodeState::Nested ? depth - 1 : depth;
}

int ObjectTree::defaultImage(NodeId node) const {
    const int depth = level(node);
    if (depth == 0)
        return TreeImage::Group;
    if (depth == 1)
        return TreeImage::Subgroup;
    if (depth < 3)
        return -1;
    // Masking with 7 drops the Nested flag, so 9 matches Input just as 1 does. A push button (11)
    // gives 3, and state -1 gives 7, which has no image.
    switch (stateIndex(node) & 7) {
    case NodeState::Input:
        return TreeImage::SubItemI;
    case NodeState::Output:
        return TreeImage::SubItemO;
    case NodeState::PushButton & 7:
        return TreeImage::PushButton;
    default:
        return -1;
    }
}

bool ObjectTree::canMoveUp(NodeId node) const {
    // Only groups, subgroups and devices (levels 0..2) move, and only when a neighbour exists to
    // swap with.
    return level(node) >= 0 && level(node) < 3 && previousSibling(node) != NoNode;
}

bool ObjectTree::canMoveDown(NodeId node) const {
    return level(node) >= 0 && level(node) < 3 && nextSibling(node) != NoNode;
}

void ObjectTree::swapWithNext(NodeId node) {
    const auto r = std::size_t(row(node));
    // A view counts the destination before the move, so moving row r past row r+1 means inserting
    // before old row r+2; row 1 past row 2 gives 3.
    emit nodeAboutToBeMoved(node, int(r) + 2);
    const std::span<NodeId> siblings = Lists.edit(listOf(find(node)->parent));
    std::swap(siblings[r], siblings[r + 1]);
    emit nodeMoved(node);
}

bool ObjectTree::moveUp(NodeId node) {
    if (!canMoveUp(node))
        return false;
    // Moving a node above its previous sibling is moving that sibling down.
    const NodeId previous = previousSibling(node);
    swapWithNext(previous);
    return true;
}

bool ObjectTree::moveDown(NodeId node) {
    if (!canMoveDown(node))
        return false;
    swapWithNext(node);
    return true;
}

std::vector<std::pair<NodeId, quint32>>::const_iterator ObjectTree::addressAt(NodeId node) const {
    // Finds the first pair whose node is not below `node`; callers check that it matches.
    return std::lower_bound(AddressAt.begin(), AddressAt.end(), node,
                            [](const auto& entry, NodeId id) { return entry.first < id; });
}

int ObjectTree::GetObjectAddress(NodeId node, bool position) const {
    const auto at = addressAt(node);
    if (at == AddressAt.end() || at->first != node)
        return -1;
    // With position set, the index into Addresses is returned; otherwise the byte stored there is
    // returned.
    return position ? int(at->second) : int(Addresses[at->second].Address);
}

bool ObjectTree::setObjectAddress(NodeId node, int address) {
    if (!contains(node) || address < 0 || address > MaxAddress)
        return false;
    const int at = GetObjectAddress(node, true);
    if (at >= 0) {
        // An existing entry keeps its place in both tables; only its byte changes.
        Addresses[at].Address = quint8(address);
    } else {
        // Nodes get their entries as they are made, in the order of their
        // ids: the insert is at the end but for later edits.
        AddressAt.insert(addressAt(node), {node, quint32(Addresses.size())});
        // The new entry's index is the size before push_back, which is the index already recorded
        // in AddressAt.
        Addresses.push_back({node, quint8(address)});
    }
    emit nodeChanged(node);
    return true;
}

int ObjectTree::AssignFreeAddress(NodeId node) {
    const Node* n = find(node);
    if (!n)
        return 0;
    // Roots are exactly the level-0 nodes, and the children of one parent
    // share a level, so the siblings are the nodes to compare with.
    std::vector<bool> used(MaxAddress + 1, false);
    // The node itself is skipped, so its current address counts as free.
    for (const NodeId sibling : children(n->parent)) {
        if (sibling == node)
            continue;
        const int address = GetObjectAddress(sibling);
        if (address >= 0)
            used[address] = true;
    }
    int address = 0;
    // Address 0 is never picked here. Siblings at 1, 2 and 4 give 3, and with 1..255 all taken the
    // loop leaves 0.
    for (int a = 1; a <= MaxAddress; ++a) {
        if (!used[a]) {
            address = a;
            break;
        }
    }
    setObjectAddress(node, address);
    return address;
}

QString ObjectTree::dottedAddress(NodeId node) const {
    const int depth = level(node);
    if (depth < 0 || depth > 2)
        return {};
    QStringList parts;
    for (int l = 0; l <= depth; ++l)
        parts << QString::number(std::max(0, GetObjectAddress(ancestorAtLevel(node, l))));
    return parts.join(QLatin1Char('.'));
}

std::vector<NodeId> ObjectTree::preOrder() const {
    std::vector<NodeId> out;
    // Live counts the nodes that have not been removed, which is exactly the size of the result.
    out.reserve(std::size_t(Live));
    const std::span<const NodeId> roots = children(NoNode);
    // Roots and each child list are pushed in reverse so the first sibling is popped first. Roots
    // A and B, with A's children a1 and a2, come out as A, a1, a2, B.
    std::vector<NodeId> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        const NodeId node = stack.back();
        stack.pop_back();
        out.push_back(node);
        const std::span<const NodeId> kids = children(node);
        stack.insert(stack.end(), kids.rbegin(), kids.rend());
    }
    return out;
}
