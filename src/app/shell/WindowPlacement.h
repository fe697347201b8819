#pragma once

struct AppSettings;
class QWidget;

// The main window's place on screen between runs. The rectangle is the
// window's normal (restored) geometry, so a maximized window comes back
// maximized and restores to where it was.
void showWithPlacement(QWidget& window, const AppSettings& settings);
void storePlacement(const QWidget& window, AppSettings& settings);
