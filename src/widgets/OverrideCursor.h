#pragma once

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

// An application-wide cursor for as long as a piece of work lasts, also when
// it fails; nothing where there is no GUI (tests of the model).
class OverrideCursor {
public:
    explicit OverrideCursor(Qt::CursorShape shape = Qt::WaitCursor)
        : shown_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (shown_)
            QGuiApplication::setOverrideCursor(QCursor(shape));
    }
    ~OverrideCursor() {
        if (shown_)
            QGuiApplication::restoreOverrideCursor();
    }
    OverrideCursor(const OverrideCursor&) = delete;
    OverrideCursor& operator=(const OverrideCursor&) = delete;

private:
    bool shown_;
};
