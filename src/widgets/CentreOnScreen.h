#pragma once

#include <QScreen>
#include <QWidget>

// Places a window in the middle of the screen it is on; called when it is
// shown, once its size is known.
inline void centreOnScreen(QWidget& window) {
    if (const QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}
