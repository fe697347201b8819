#pragma once

#include <QLineEdit>
#include <QString>
#include <QTest>

// Replaces an edit's text as a user does: select all, delete, type (nothing,
// for the empty text).
inline void typeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}
