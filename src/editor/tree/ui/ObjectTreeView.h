#pragma once

#include <QTreeView>

class QTimer;

// The view of the object tree. Deep items (a command's return list) begin far
// to the right, so its one column is as wide as the widest item shown, never
// narrower than the view, and the view scrolls sideways to the rest. Moving to
// an item scrolls sideways only as far as it takes to show that item's icon and
// text: a click, a key or a search never throws the view back to the column's
// start, as QTreeView does whenever its column is wider than the view.
class ObjectTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit ObjectTreeView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // The column takes the widest item shown (at least the view's width).
    void fitColumn();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The sideways position nearest to `from` that shows the item's icon and
    // text, its start first when both do not fit.
    int sidewaysShowing(const QModelIndex& index, int from) const;

    QTimer* FitTim; // fits the column once the tree has settled
};
