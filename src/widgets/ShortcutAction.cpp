/*
 * Creates a captioned action owned by `owner` and added to it, with a window-wide shortcut
 * context.
 */
#include "widgets/ShortcutAction.h"

#include <QAction>
#include <QWidget>

QAction* addShortcutAction(QWidget* owner, const QString& objectName, const QString& caption,
                           const QKeySequence& key) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(objectName);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    owner->addAction(action);
    return action;
}
