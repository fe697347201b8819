/*
 * Creates the connection address edit and the access-key edit, each paired with a label, and
 * places all four in one grid row.
 */
#include "widgets/ConnectionFields.h"

#include "widgets/AccessKeyEdit.h"
#include "widgets/LabelFor.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

ConnectionFields connectionFields(const QString& defaultKey, QWidget* parent) {
    // Value-initialised, so every pointer starts null before it is set below.
    ConnectionFields f{};
    f.IPEdt = new QLineEdit(parent);
    f.IPEdt->setObjectName(QStringLiteral("IPEdt"));
    f.IPLbl = labelFor(QStringLiteral("IP Address:"), f.IPEdt, parent);
    f.KeyEdt = new AccessKeyEdit(parent);
    f.KeyEdt->setObjectName(QStringLiteral("KeyEdt"));
    // The key edit starts with the caller's default key.
    f.KeyEdt->setText(defaultKey);
    f.KeyLbl = labelFor(QStringLiteral("tvnt Access Key:"), f.KeyEdt, parent);
    return f;
}

// The order is label then edit, twice, left to right.
void ConnectionFields::addTo(QGridLayout& grid, int row) const {
    grid.addWidget(IPLbl, row, 0);
    grid.addWidget(IPEdt, row, 1);
    grid.addWidget(KeyLbl, row, 2);
    grid.addWidget(KeyEdt, row, 3);
}
