/*
 * Draws the maker's button icons on demand and keeps each one once drawn. The glyph table fixes
 * both the icon count and the glyph of each index. draw paints that glyph in white on a rounded
 * tile whose tint depends on the index. icon checks the index and fills a shared cache slot the
 * first time that index is asked for.
 */
#include "panelui/ui/ButtonIcons.h"

#include "panelui/script/RawEditor.h"
#include "widgets/GlyphLabel.h"

#include <QPainter>

#include <array>
#include <vector>

namespace {

// Glyphs of the icon font that suit the buttons of a home: lights, climate,
// doors and safety, media, devices, people and places, then marks and arrows.
constexpr std::array<char16_t, RawEditor::IconCount> Glyphs{
    0xf0eb, 0xf011, 0xf015, 0xf023, 0xf09c, 0xf0f3, 0xf06d, 0xf2dc, 0xf2c7, 0xf2c9, 0xf043, 0xf06c,
    0xf1bb, 0xf185, 0xf186, 0xf0c2, 0xf0e7, 0xf1e6, 0xf084, 0xf132, 0xf06e, 0xf03d, 0xf030, 0xf001,
    0xf028, 0xf027, 0xf026, 0xf04b, 0xf04c, 0xf04d, 0xf04e, 0xf04a, 0xf051, 0xf048, 0xf26c, 0xf108,
    0xf109, 0xf10b, 0xf095, 0xf1eb, 0xf012, 0xf09e, 0xf236, 0xf2cd, 0xf2cc, 0xf1b9, 0xf206, 0xf0f4,
    0xf0f5, 0xf0fc, 0xf11b, 0xf02d, 0xf02e, 0xf0b1, 0xf1ad, 0xf275, 0xf0f8, 0xf0fa, 0xf004, 0xf005,
    0xf024, 0xf017, 0xf073, 0xf254, 0xf0a1, 0xf071, 0xf05a, 0xf059, 0xf00c, 0xf00d, 0xf067, 0xf068,
    0xf062, 0xf063, 0xf060, 0xf061, 0xf077, 0xf078, 0xf021, 0xf013, 0xf085, 0xf0ad, 0xf1de, 0xf0e4,
    0xf205, 0xf204, 0xf111, 0xf10c, 0xf0c8, 0xf096, 0xf007, 0xf0c0, 0xf1ae, 0xf1b0, 0xf1b8, 0xf1f8,
    0xf07a, 0xf06b, 0xf0e9, 0xf0ac, 0xf041, 0xf018, 0xf072, 0xf03e, 0xf130,
};

// Each run of thirteen icons shares one tint, wrapping round the seven: index 27 gives 27 / 13 =
// 2, the third tint; index 100 gives 100 / 13 = 7, and 7 % 7 = 0, the first tint again.
constexpr std::array<QRgb, 7> Tints{0xff2e7d32, 0xff1565c0, 0xffc62828, 0xff6a1b9a,
                                    0xffef6c00, 0xff00838f, 0xff455a64};

// Expects an index inside the glyph table; icon checks it before calling here.
QPixmap draw(int index) {
    QPixmap pixmap(ButtonIcons::Size, ButtonIcons::Size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(Tints[(index / 13) % Tints.size()]));
    // The tile is inset one pixel on every side so its antialiased edge stays within the Size x
    // Size pixmap.
    painter.drawRoundedRect(QRectF(1, 1, ButtonIcons::Size - 2, ButtonIcons::Size - 2), 6, 6);
    painter.setPen(Qt::white);
    painter.setFont(GlyphLabel::glyphFont(24));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar(Glyphs[index])));
    return pixmap;
}

} // namespace

namespace ButtonIcons {

int count() {
    return int(Glyphs.size());
}

QPixmap icon(int index) {
    // One slot per glyph, made once for the whole program; a null pixmap marks an icon not drawn
    // yet.
    static std::vector<QPixmap> cache(Glyphs.size());
    // An index outside the list returns before the cache is indexed.
    if (index < 0 || index >= count())
        return {};
    if (cache[index].isNull())
        cache[index] = draw(index);
    return cache[index];
}

} // namespace ButtonIcons
