#pragma once

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

// An application-wide cursor for as long as a piece of work lasts, also when
// it fails; nothing where there is no GUI (tests of the model).
class OverrideCursor {
public:
    explicit OverrideCursor(Qt::CursorShape shape = Qt::WaitCursor)
        : Shown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (Shown)
            QGuiApplication::setOverrideCursor(QCursor(shape));
    }
    ~OverrideCursor() {
        if (Shown)
            QGuiApplication::restoreOverrideCursor();
    }
    OverrideCursor(const OverrideCursor&) = delete;
    OverrideCursor& operator=(const OverrideCursor&) = delete;

private:
    bool Shown;
};
