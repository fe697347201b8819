#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QWidget;

// An action of the main window's shortcut list, owned by `owner` and active
// while the owner's window is.
QAction* addShortcutAction(QWidget* owner, const QString& objectName, const QString& caption,
                           const QKeySequence& key);
