/*
 * Presents the project's object tree to Qt views as a one-column model. It reads structure, text
 * and image from the tree on every call instead of caching them. Each index carries its node id as
 * its internal id, and nodeId and indexOf convert between the two. The constructor relays the
 * tree's paired about-to and done signals into Qt's matching begin and end calls. Views therefore
 * keep their rows, selection and expansion across single inserts, removals and moves, and reset
 * only when the tree resets.
 */
#include "editor/tree/ObjectTreeModel.h"

#include "editor/project/Project.h"

ObjectTreeModel::ObjectTreeModel(Project& project, QObject* parent)
    : QAbstractItemModel(parent)
    , Proj(project) {
    ObjectTree* tree = &Proj.tree();
    connect(tree, &ObjectTree::nodeAboutToBeInserted, this,
            [this](NodeId parentNode, int row) { beginInsertRows(indexOf(parentNode), row, row); });
    connect(tree, &ObjectTree::nodeInserted, this, [this] { endInsertRows(); });
    // The row and parent must be read here, in the about-to signal, while the node is still in the
    // tree.
    connect(tree, &ObjectTree::nodeAboutToBeRemoved, this, [this](NodeId node) {
        const int row = Proj.tree().row(node);
        beginRemoveRows(indexOf(Proj.tree().parent(node)), row, row);
    });
    connect(tree, &ObjectTree::nodeRemoved, this, [this] { endRemoveRows(); });
    connect(tree, &ObjectTree::nodeAboutToBeMoved, this, [this](NodeId node, int destination) {
        const QModelIndex parentIndex = indexOf(Proj.tree().parent(node));
        const int row = Proj.tree().row(node);
        // Source and destination parent are the same index, so a move only reorders siblings.
        beginMoveRows(parentIndex, row, row, parentIndex, destination);
    });
    connect(tree, &ObjectTree::nodeMoved, this, [this] { endMoveRows(); });
    connect(tree, &ObjectTree::nodeChanged, this, [this](NodeId node) {
        const QModelIndex at = indexOf(node);
        emit dataChanged(at, at);
    });
    connect(tree, &ObjectTree::aboutToBeReset, this, [this] { beginResetModel(); });
    connect(tree, &ObjectTree::wasReset, this, [this] { endResetModel(); });
}

QModelIndex ObjectTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0)
        return {};
    // When the tree has no child at that row (NoNode), the result is the invalid index.
    const NodeId node = Proj.tree().child(nodeId(parent), row);
    return node == NoNode ? QModelIndex() : createIndex(row, 0, quintptr(node));
}

QModelIndex ObjectTreeModel::parent(const QModelIndex& child) const {
    return indexOf(Proj.tree().parent(nodeId(child)));
}

int ObjectTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return 0;
    return int(Proj.tree().children(nodeId(parent)).size());
}

int ObjectTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant ObjectTreeModel::data(const QModelIndex& index, int role) const {
    const NodeId node = nodeId(index);
    if (node == NoNode)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // Rows of one height show the beginning of a long name: the view
        // lays out any number of them at once.
        return Proj.tree().shownText(node);
    case Qt::DecorationRole: {
        const int image = Proj.tree().image(node);
        return image < 0 ? QVariant() : QVariant(Proj.images().image(image));
    }
    default:
        return {};
    }
}

NodeId ObjectTreeModel::nodeId(const QModelIndex& index) const {
    return index.isValid() ? NodeId(index.internalId()) : NoNode;
}

QModelIndex ObjectTreeModel::indexOf(NodeId node) const {
    const int row = Proj.tree().row(node);
    // A negative row maps to the invalid index, which Qt views treat as the root.
    return row < 0 ? QModelIndex() : createIndex(row, 0, quintptr(node));
}
