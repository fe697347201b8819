/*
 * Makes a label owned by `parent` and tied to `buddy`; an empty hint leaves its tooltip unset.
 */
#include "widgets/LabelFor.h"

#include <QLabel>

QLabel* labelFor(const QString& text, QWidget* buddy, QWidget* parent, const QString& hint) {
    auto* label = new QLabel(text, parent);
    if (!hint.isEmpty())
        label->setToolTip(hint);
    label->setBuddy(buddy);
    return label;
}
