/*
 * A line edit for an access key of at most eight characters, with a reveal action.
 */
#include "link/session/ui/AccessKeyEdit.h"

#include "editor/mainwindow/ui/RevealAction.h"

AccessKeyEdit::AccessKeyEdit(QWidget* parent)
    : QLineEdit(parent) {
    setMaxLength(8);
    ShowKeyAct = addRevealAction(*this, QStringLiteral("KeyShowAct"));
}
