/*
 * On the xcb platform, names the nearest shown window up a shown top-level window's parent chain
 * as its X11 transient-for owner. Built without xcb support, or running on another platform, it
 * does nothing.
 */
#include "workspace/ui/KeepAboveOwner.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef OVIRA_HAVE_XCB
#include <xcb/xcb.h>
#include <xcb/xproto.h>
#endif

void keepAboveOwner(QWidget& window) {
#ifdef OVIRA_HAVE_XCB
    // Only the xcb platform speaks to an X server (the offscreen one may
    // offer the interface without a connection).
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window.isVisible() || !window.isWindow())
        return;
    QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    // Hidden owners are skipped, each step going to the parent's top-level window, until a visible
    // one is found or none is left.
    while (owner && !owner->isVisible())
        owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
    if (!owner)
        return;
    const auto ownerId = xcb_window_t(owner->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}
