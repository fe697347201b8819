#include "editor/tree/ui/ObjectTreeView.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

ObjectTreeView::ObjectTreeView(QWidget* parent)
    : QTreeView(parent)
    , FitTim(new QTimer(this)) {
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FitTim->setSingleShot(true);
    FitTim->setInterval(0);
    connect(FitTim, &QTimer::timeout, this, &ObjectTreeView::fitColumn);
    connect(this, &QTreeView::expanded, FitTim, qOverload<>(&QTimer::start));
    connect(this, &QTreeView::collapsed, FitTim, qOverload<>(&QTimer::start));
}

void ObjectTreeView::setModel(QAbstractItemModel* model) {
    if (QAbstractItemModel* old = this->model())
        disconnect(old, nullptr, FitTim, nullptr);
    QTreeView::setModel(model);
    if (!model)
        return;
    const auto refit = qOverload<>(&QTimer::start);
    connect(model, &QAbstractItemModel::rowsInserted, FitTim, refit);
    connect(model, &QAbstractItemModel::rowsRemoved, FitTim, refit);
    connect(model, &QAbstractItemModel::rowsMoved, FitTim, refit);
    connect(model, &QAbstractItemModel::modelReset, FitTim, refit);
    connect(model, &QAbstractItemModel::dataChanged, FitTim, refit);
    connect(model, &QAbstractItemModel::layoutChanged, FitTim, refit);
}

void ObjectTreeView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QScrollBar* bar = horizontalScrollBar();
    const int from = bar->value();
    // Up and down, and opening the item's parents, as any tree; the sideways
    // position is then set from where it was.
    QTreeView::scrollTo(index, hint);
    if (!index.isValid())
        return;
    fitColumn();
    bar->setValue(sidewaysShowing(index, from));
}

int ObjectTreeView::sidewaysShowing(const QModelIndex& index, int from) const {
    const QRect cell = visualRect(index);
    if (!cell.isValid())
        return from;
    // In the column's own coordinates, wherever the view stands now.
    const int start = cell.left() + header()->offset();
    const int end = start + sizeHintForIndex(index).width();
    int to = from;
    if (end - to > viewport()->width())
        to = end - viewport()->width();
    return std::min(to, start);
}

void ObjectTreeView::fitColumn() {
    const int wanted = std::max(viewport()->width(), sizeHintForColumn(0));
    if (header()->sectionSize(0) == wanted)
        return;
    header()->resizeSection(0, wanted);
    // The scroll range follows at once, so that a position in the wider
    // column can be set right away.
    updateGeometries();
}

void ObjectTreeView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    fitColumn();
}
