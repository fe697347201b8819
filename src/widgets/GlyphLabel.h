#pragma once

#include <QLabel>

// A button drawn as one character of the icon font. Its hint is a title
// (the tooltip and the accessible name, since a screen reader would read the
// private-use character) and a long text for the status line.
class GlyphLabel : public QLabel {
    Q_OBJECT
public:
    // The height of the glyph buttons on the editor's side panels.
    static constexpr int PanelPixelHeight = 24;

    GlyphLabel(const QString& objectName, char16_t glyph, int pixelHeight, const QString& hintTitle,
               const QString& hintLong, QWidget* parent);

    // The same from a hint written "Title|Long text".
    static GlyphLabel* fromHint(const QString& objectName, char16_t glyph, const QString& hint,
                                int pixelHeight, QWidget* parent);

    const QString& hintLong() const { return HintLong; }
    // A button that changes what it stands for: another glyph, another hint
    // ("Title|Long text").
    void setGlyph(char16_t glyph);
    void setHint(const QString& hint);
    // A click as the mouse gives it: nothing while disabled.
    void click();
    // The font that draws the glyphs; falls back to the default font when the
    // icon font is not installed.
    static QFont glyphFont(int pixelSize);

signals:
    void clicked();
    // The long hint on enter, an empty text on leave.
    void hintChanged(const QString& text);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setColorRole(QPalette::ColorRole role);

    QString HintLong;
    bool Hovered = false;
};
