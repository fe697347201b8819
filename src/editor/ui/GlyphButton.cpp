/*
 * Builds a flat tool button that never takes focus, drawn as one icon-font character at the given
 * pixel size, with its hint split at "|".
 */
#include "editor/ui/GlyphButton.h"

GlyphButton::GlyphButton(const QString& objectName, char16_t glyph, const QString& hint, int pixelSize,
                         QWidget* parent)
    : QToolButton(parent) {
    setObjectName(objectName);
    setText(QString(QChar(glyph)));
    QFont font(QStringLiteral("FontAwesome"));
    font.setPixelSize(pixelSize);
    setFont(font);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    // For "Level|Sets it" the tooltip is "Level" and the status text "Sets it"; a hint without "|"
    // leaves the status text empty.
    const QString title = hint.section(QLatin1Char('|'), 0, 0);
    setToolTip(title);
    setAccessibleName(title);
    setStatusTip(hint.section(QLatin1Char('|'), 1));
}
