#pragma once

#include <QAbstractListModel>

class Project;

// The lines of the project copies list: each copy's name as a window shows
// it (ShownText.h), the active one marked " - [ACTIVE]". A line is made when
// the view draws it, so that a list of many copies with long names lays out
// at once.
class CopiesListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static inline const QString ActiveMark = QStringLiteral(" - [ACTIVE]");

    explicit CopiesListModel(const Project& project, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The copies changed in number or order, or another one is active.
    void refresh();
    // The name of one copy changed.
    void nameChanged(int row);

private:
    const Project& Proj;
};
