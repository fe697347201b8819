#pragma once

class QWidget;

// Keeps a tool window above the window that owns it (its parent's window, or
// the first one up the chain that is shown), as an owned window is on other
// desktops, while the tool stays a normal window with its own taskbar entry.
//
// Qt tells the X11 window manager about the owner only for dialogs, which
// taskbars leave out; so on X11 the owner is named here (ICCCM's
// WM_TRANSIENT_FOR) for the window as it is shown. Call it after each
// showing: Qt clears the hint when it maps a normal window. Elsewhere (other
// platforms, the tests' offscreen one) nothing is done.
void keepAboveOwner(QWidget& window);
