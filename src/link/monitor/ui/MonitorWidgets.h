#pragma once

// Small pieces that the monitor and the send command dialog share.
#include <QString>

#include <functional>

class AccessKeyEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace MonitorWidgets {

// A label that names `buddy` (for the keyboard and for screen readers).
QLabel* labelFor(const QString& text, QWidget* buddy, QWidget* parent);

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

// How a window shows a message for the user: an error box over the window,
// unless replaced (tests).
class ErrorBox {
public:
    void replace(std::function<void(const QString&)> presenter) { Replaced = std::move(presenter); }
    void show(QWidget* window, const QString& message) const;

private:
    std::function<void(const QString&)> Replaced;
};

} // namespace MonitorWidgets
