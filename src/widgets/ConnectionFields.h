#pragma once

#include <QString>

class AccessKeyEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

// The address of the connection device and the access key (starting as
// `defaultKey`), each with its label: `IPEdt`, `KeyEdt`.
struct ConnectionFields {
    QLabel* IPLbl;
    QLineEdit* IPEdt;
    QLabel* KeyLbl;
    AccessKeyEdit* KeyEdt;

    // In `row`, columns 0 to 3.
    void addTo(QGridLayout& grid, int row) const;
};
ConnectionFields connectionFields(const QString& defaultKey, QWidget* parent);
