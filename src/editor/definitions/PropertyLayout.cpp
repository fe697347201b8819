/*
 * Parses a property's SAdr, Rang and GetF texts into a PropertyLayout, reading every number
 * through readInteger, with 0 for anything unreadable.
 */
#include "editor/definitions/PropertyLayout.h"

#include "editor/definitions/IniInteger.h"
#include "editor/project/DeviceItem.h"

namespace {

qint64 number(const QString& text) {
    // Plain decimal digits beyond 32 bits still read, so large values are not cut short.
    return readInteger(text).value_or(0);
}

} // namespace

PropertyLayout PropertyLayout::read(const QString& sadr, const QString& rang, const QString& getF) {
    PropertyLayout layout;
    // Without "|" the whole text is the size of a field at 0, which is never
    // placed.
    const qsizetype bar = sadr.indexOf(QLatin1Char('|'));
    layout.start = bar < 0 ? 0 : number(sadr.left(bar));
    layout.size = number(bar < 0 ? sadr : sadr.mid(bar + 1));

    // Bool is tested before GetF, so a "Bool..." range is a check box even when GetF begins with
    // "{"; the bit is whatever follows, so "Bool3" gives bit 3.
    if (rang.startsWith(QLatin1String("Bool"))) {
        layout.kind = Kind::Check;
        layout.bit = number(rang.mid(4));
    } else if (getF.startsWith(QLatin1Char('{'))) {
        layout.kind = Kind::ComboSet;
    } else if (rang == QLatin1String("AnsiString")) {
        layout.kind = Kind::Text8;
    } else if (rang == QLatin1String("WideString")) {
        layout.kind = Kind::Text16;
    } else {
        // "minimum-maximum", or a bare maximum above 0; empty is 0 to 0.
        const qsizetype dash = rang.indexOf(QLatin1Char('-'));
        // "10-200" gives 10 to 200, and "50" gives 0 to 50.
        layout.minimum = dash < 0 ? 0 : number(rang.left(dash));
        layout.maximum = number(dash < 0 ? rang : rang.mid(dash + 1));
    }
    return layout;
}

bool PropertyLayout::isPlaced(qint64 imageSize) const {
    // The first test keeps a field out of the header bytes, and the last keeps it inside the
    // image.
    return start >= ImageHeader::Size && size >= 1 && start + size <= imageSize;
}
