#pragma once

#include "editor/tree/ChildLists.h"
#include "editor/tree/NodeId.h"
#include "editor/tree/NodeTexts.h"

#include <QObject>
#include <QString>

#include <deque>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

// State index tags of tree nodes.
namespace NodeState {
inline constexpr int None = -1;
inline constexpr int SubItem = 0; // [G], [C], [B] and other tags
inline constexpr int Input = 1;   // [I]
inline constexpr int Output = 2;  // [O]
inline constexpr int Nested = 8;  // added to the above for a nested sub-item
inline constexpr int PushButton = 11;
} // namespace NodeState

// What a node stands for, by `NodeKind`.
namespace NodeKind {
inline constexpr int Group = 0;
inline constexpr int Subgroup = 1;
inline constexpr int Device = 2;
inline constexpr int SubItem = 3;
inline constexpr int Item = 4;
inline constexpr int ListGroup = 5;
inline constexpr int ListItem = 6;
} // namespace NodeKind

// One entry of the address table: a node and its address byte, shown as two
// upper-case hex digits. A project has one per group, subgroup and device,
// so the entry holds the byte and makes the text when asked.
struct ObjectAddressEntry {
    NodeId Node = NoNode;
    quint8 Address = 0;

    QString text() const;
};

// The object tree: an ordered forest of groups, subgroups, devices and the
// items of each device, with the address table of the first three levels.
// Nodes are named by ids that are never reused, so a stale id resolves to
// nothing. Views follow the tree through the signals.
class ObjectTree : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxAddress = 255;

    explicit ObjectTree(QObject* parent = nullptr);

    // --- structure -------------------------------------------------------
    // Appends a node as the last child of `parent` (a root for NoNode);
    // returns its id, or NoNode when the parent does not exist.
    NodeId addNode(NodeId parent, const QString& text, int image = -1, int stateIndex = -1);
    // Room for `children` children of `node` (the roots for NoNode) when it
    // has none yet; and for `listSlots` more slots of child lists (see
    // ChildLists), `addresses` more address entries and `texts` more texts in
    // all. A tree built whole from a known shape then holds its lists and
    // tables without slack.
    void reserveChildren(NodeId node, int children);
    void reserve(std::size_t listSlots, std::size_t addresses, const NodeTexts::Room& texts = {});
    // Removes the node with its sub-tree and the address entries of all of them.
    void removeNode(NodeId node);
    // Removes every node and the whole address table.
    void clear();

    bool contains(NodeId node) const { return find(node) != nullptr; }
    int count() const { return Live; }
    bool isEmpty() const { return Live == 0; }
    // Children in display order; the roots for NoNode. Valid until a node
    // is added or removed.
    std::span<const NodeId> children(NodeId node) const;
    NodeId child(NodeId node, int row) const;
    NodeId parent(NodeId node) const;
    // Position among the siblings, -1 for an unknown node.
    int row(NodeId node) const;
    // Number of ancestors (roots are 0), -1 for an unknown node.
    int level(NodeId node) const;
    NodeId ancestorAtLevel(NodeId node, int level) const;
    NodeId previousSibling(NodeId node) const;
    // Every node, parents before their children, siblings in order.
    std::vector<NodeId> preOrder() const;
    NodeId nextSibling(NodeId node) const;

    QString text(NodeId node) const;
    // The first `maxLength` characters at most, without copying the rest.
    QString text(NodeId node, qsizetype maxLength) const;
    qsizetype textLength(NodeId node) const;
    // The text as a window shows it (ShownText.h), made from its beginning
    // only.
    QString shownText(NodeId node) const;
    void setText(NodeId node, const QString& text);
    int image(NodeId node) const;
    void setImage(NodeId node, int image);
    int stateIndex(NodeId node) const;
    // The definition entry a device's node was made from: the SubItems entry
    // of a sub-item, the item's number in its section for an item; -1 for
    // other nodes. Node texts can be renamed, this cannot.
    int itemIndex(NodeId node) const;
    void setItemIndex(NodeId node, int index);

    // The level, one less below a nested sub-item (see NodeKind); -1 for an
    // unknown node.
    int NodeKind(NodeId node) const;
    // The built-in image that the icon choice's "(Default)" stands for: the
    // group or subgroup image, or by the state tag the input, output or push
    // button image (nested ones alike); -1 for other nodes.
    int defaultImage(NodeId node) const;

    // --- moves -----------------------------------------------------------
    // Groups, subgroups and devices move among their siblings; sub-items
    // keep the order their definition gives.
    bool canMoveUp(NodeId node) const;
    bool canMoveDown(NodeId node) const;
    bool moveUp(NodeId node);
    bool moveDown(NodeId node);

    // --- addresses -------------------------------------------------------
    const std::vector<ObjectAddressEntry>& ObjectsAddress() const { return Addresses; }
    // The node's address byte, or with `position` the index of its entry;
    // -1 when the node has no entry.
    int GetObjectAddress(NodeId node, bool position = false) const;
    // Overwrites the node's entry or appends one. Values outside 0..255 are
    // refused (false).
    bool setObjectAddress(NodeId node, int address);
    // Gives the node the lowest address 1..255 that no sibling of its kind
    // uses and returns it; 0 (and entry "00") when all are taken, after which
    // the caller warns.
    int AssignFreeAddress(NodeId node);
    // The address numbers from the group down to the node, joined by dots
    // ("1.20.3" for a device); a level without an entry shows 0. Empty for
    // nodes below the devices.
    QString dottedAddress(NodeId node) const;

signals:
    void nodeAboutToBeInserted(NodeId parent, int row);
    void nodeInserted(NodeId node);
    void nodeAboutToBeRemoved(NodeId node);
    void nodeRemoved();
    // `destination` counts rows before the move, as a view expects.
    void nodeAboutToBeMoved(NodeId node, int destination);
    void nodeMoved(NodeId node);
    void nodeChanged(NodeId node);
    void aboutToBeReset();
    void wasReset();

private:
    // A project holds a dozen nodes per device, most of them leaves whose
    // text many others share: a node is a few numbers, its text an id of
    // Texts and its children, when it has any, a list of Lists, whose only
    // handle the node holds (packing rewrites it).
    struct Node {
        NodeTexts::Id text = NodeTexts::Empty;
        NodeId parent = NoNode; // Removed once the node is gone
        ChildLists::List children = ChildLists::None;
        // The image and the item index one more than they are (0 for none)
        // and the state tag share a word: images are counted in dozens and
        // item indexes in the entries of one line of a definition, so the
        // few that do not fit their bits stand in Large beside the nodes.
        quint32 image : 13 = 0;
        quint32 item : 12 = 0;
        qint32 stateIndex : 7 = -1;
    };
    static_assert(sizeof(Node) == 16);
    static constexpr quint32 LargeImage = (1u << 13) - 1;
    static constexpr quint32 LargeItem = (1u << 12) - 1;
    static constexpr int MinState = -64, MaxState = 63;
    // An item index counts the entries of one line of a definition, which
    // a definition's size bounds far below this.
    static constexpr int MaxItemIndex = (1 << 23) - 1;
    struct LargeFields {
        int image = -1;
        int item = -1;
    };
    // A field holds its value one more than it is, or `mark` (all its bits
    // set) when the value stands in Large; packField returns what the field
    // is to hold.
    quint32 packField(NodeId node, quint32 current, quint32 mark, int LargeFields::*large, int value);
    int unpackField(NodeId node, quint32 field, quint32 mark, int LargeFields::*large) const;
    int imageOf(NodeId node, const Node& n) const;
    void storeImage(NodeId node, Node& n, int image);
    static constexpr NodeId Removed = ~NodeId(0);
    const Node* find(NodeId node) const;
    Node* find(NodeId node);
    // The list that holds the children of `parent` (the roots for NoNode).
    ChildLists::List& listOf(NodeId parent);
    ChildLists::List listOf(NodeId parent) const;
    void eraseSubtree(NodeId node);
    void packLists();
    void swapWithNext(NodeId node);

    void reindexAddresses();

    // Every node made since the tree was last cleared, in the order of their
    // ids (ids are handed out in turn and never reused): a node's place is its
    // id less FirstId. A removed node's place stays, empty. Kept in blocks, so
    // that a growing tree moves none of its nodes and holds no slack but the
    // last block's; a node costs its fields and no map entry around them.
    std::deque<Node> Nodes;
    NodeTexts Texts;
    ChildLists Lists;
    ChildLists::List Roots = ChildLists::None;
    NodeId FirstId = 1;
    int Live = 0;
    std::unordered_map<NodeId, LargeFields> Large;
    std::vector<ObjectAddressEntry> Addresses;
    // Where each node's entry stands in Addresses, by node: a lookup per node
    // must not scan the table, or opening and saving grow with the square of
    // the nodes. Sorted pairs cost a fifth of a hash map's nodes.
    std::vector<std::pair<NodeId, quint32>> AddressAt;
    std::vector<std::pair<NodeId, quint32>>::const_iterator addressAt(NodeId node) const;
    NodeId NextId = 1;
};
