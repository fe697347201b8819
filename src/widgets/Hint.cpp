/*
 * Splits a hint at its first bar: the title becomes the tooltip, the rest the status tip.
 */
#include "widgets/Hint.h"

#include <QWidget>

void setHint(QWidget& control, const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    control.setToolTip(bar < 0 ? hint : hint.left(bar));
    control.setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}
