#pragma once

#include "editor/tree/NodeId.h"

#include <QAbstractItemModel>

class Project;

// Shows the project's object tree in a view: one column, the node's text and
// image. Index ids are node ids, so an index never points at freed memory.
class ObjectTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit ObjectTreeModel(Project& project, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    NodeId nodeId(const QModelIndex& index) const;
    QModelIndex indexOf(NodeId node) const;

private:
    Project& Proj;
};
