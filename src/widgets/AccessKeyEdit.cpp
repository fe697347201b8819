/*
 * Caps the key at eight characters and keeps the eye action that addRevealAction puts on the edit.
 */
#include "widgets/AccessKeyEdit.h"

#include "widgets/RevealAction.h"

AccessKeyEdit::AccessKeyEdit(QWidget* parent)
    : QLineEdit(parent) {
    setMaxLength(8);
    ShowKeyAct = addRevealAction(*this, QStringLiteral("KeyShowAct"));
}
