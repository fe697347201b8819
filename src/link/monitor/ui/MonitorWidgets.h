#pragma once

// What the monitor and the send command dialog share beyond the shared widgets.
#include <QString>

#include <functional>

class QWidget;

namespace MonitorWidgets {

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
