#pragma once

#include <QAction>
#include <QLineEdit>
#include <QToolButton>

// The eye button that a masked edit shows at its end (its `KeyShowAct`), for
// tests that click it as a user does; null when the edit has none.
inline QToolButton* revealEyeOf(const QLineEdit& edit) {
    const auto* reveal = edit.findChild<QAction*>(QStringLiteral("KeyShowAct"));
    if (!reveal)
        return nullptr;
    for (QToolButton* b : edit.findChildren<QToolButton*>())
        if (b->defaultAction() == reveal)
            return b;
    return nullptr;
}
