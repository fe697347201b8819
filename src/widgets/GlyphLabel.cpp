/*
 * Shows one glyph of an icon font as a clickable label that carries a hint. A hint of the form
 * "title|long text" is split: the title becomes the tooltip and accessible name, and the long part
 * is sent through hintChanged while the pointer is over the label, then cleared on leave. The text
 * colour gives feedback through the palette: highlight on hover, link while the left button is
 * held, and the default palette otherwise or when disabled. clicked fires on a left release inside
 * the enabled label, or from click().
 */
#include "widgets/GlyphLabel.h"

#include <QFontDatabase>
#include <QMouseEvent>

namespace {

// Tries the two font files in order and keeps the family of the first one the font database
// accepts. The function-local static means this runs only once per process, and an empty name
// means neither file loaded.
QString iconFontFamily() {
    static const QString family = [] {
        for (const char* path : {"/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf",
                                 "/usr/share/fonts/opentype/font-awesome/FontAwesome.otf"}) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(path));
            if (id >= 0) {
                const QStringList families = QFontDatabase::applicationFontFamilies(id);
                if (!families.isEmpty())
                    return families.front();
            }
        }
        return QString();
    }();
    return family;
}

} // namespace

QFont GlyphLabel::glyphFont(int pixelSize) {
    QFont font;
    const QString family = iconFontFamily();
    // Without the icon family, the font keeps the application's default family.
    if (!family.isEmpty())
        font.setFamily(family);
    font.setPixelSize(pixelSize);
    return font;
}

GlyphLabel::GlyphLabel(const QString& objectName, char16_t glyph, int pixelHeight, const QString& hintTitle,
                       const QString& hintLong, QWidget* parent)
    : QLabel(QString(QChar(glyph)), parent)
    , HintLong(hintLong) {
    setObjectName(objectName);
    // The glyph takes three quarters of the square's side; for example, a pixelHeight of 24 gives
    // an 18-pixel font in a 24 by 24 label.
    setFont(glyphFont(pixelHeight * 3 / 4));
    setFixedSize(pixelHeight, pixelHeight);
    setAlignment(Qt::AlignCenter);
    setToolTip(hintTitle);
    setAccessibleName(hintTitle);
    setAccessibleDescription(hintLong);
    setCursor(Qt::PointingHandCursor);
    setColorRole(QPalette::WindowText);
}

GlyphLabel* GlyphLabel::fromHint(const QString& objectName, char16_t glyph, const QString& hint,
                                 int pixelHeight, QWidget* parent) {
    // "Open|Opens a file" gives the title "Open" and the long hint "Opens a file". Without a bar
    // the long hint is empty, and "A|B|C" keeps "B|C" as the long hint.
    return new GlyphLabel(objectName, glyph, pixelHeight, hint.section(QLatin1Char('|'), 0, 0),
                          hint.section(QLatin1Char('|'), 1), parent);
}

void GlyphLabel::setGlyph(char16_t glyph) {
    setText(QString(QChar(glyph)));
}

void GlyphLabel::setHint(const QString& hint) {
    const QString title = hint.section(QLatin1Char('|'), 0, 0);
    HintLong = hint.section(QLatin1Char('|'), 1);
    setToolTip(title);
    setAccessibleName(title);
    setAccessibleDescription(HintLong);
    // While the pointer is over the label, the new long hint is sent at once, as enterEvent would
    // have sent it.
    if (Hovered)
        emit hintChanged(HintLong);
}

void GlyphLabel::click() {
    if (isEnabled())
        emit clicked();
}

// Only the active and inactive groups change, so the disabled text colour is left as it was. The
// colour is read from the current palette, so the handlers reset with an empty QPalette rather
// than passing WindowText back in.
void GlyphLabel::setColorRole(QPalette::ColorRole role) {
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::WindowText, palette().color(QPalette::Active, role));
    p.setColor(QPalette::Inactive, QPalette::WindowText, palette().color(QPalette::Inactive, role));
    setPalette(p);
}

void GlyphLabel::enterEvent(QEnterEvent* event) {
    Hovered = true;
    if (isEnabled())
        setColorRole(QPalette::Highlight);
    emit hintChanged(HintLong);
    QLabel::enterEvent(event);
}

void GlyphLabel::leaveEvent(QEvent* event) {
    Hovered = false;
    setPalette(QPalette());
    emit hintChanged(QString());
    QLabel::leaveEvent(event);
}

void GlyphLabel::mousePressEvent(QMouseEvent* event) {
    // The link colour shows only while the left button is held.
    if (event->button() == Qt::LeftButton && isEnabled())
        setColorRole(QPalette::Link);
    QLabel::mousePressEvent(event);
}

void GlyphLabel::mouseReleaseEvent(QMouseEvent* event) {
    // The colour returns to hover or default whether or not this release becomes a click.
    if (Hovered)
        setColorRole(QPalette::Highlight);
    else
        setPalette(QPalette());
    // A press counts as a click only if it is released inside the label, so dragging off the label
    // cancels it.
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void GlyphLabel::changeEvent(QEvent* event) {
    // When the label becomes disabled, any hover or press colour is dropped.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        setPalette(QPalette());
    QLabel::changeEvent(event);
}
