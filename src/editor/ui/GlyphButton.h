#pragma once

#include <QToolButton>

// A button drawn as one character of the icon font. Its hint is a title
// (the tooltip, also what a screen reader says) and a long text for the
// status line, written "Title|Long text".
class GlyphButton : public QToolButton {
    Q_OBJECT
public:
    GlyphButton(const QString& objectName, char16_t glyph, const QString& hint, int pixelSize,
                QWidget* parent = nullptr);
};
