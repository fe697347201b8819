/*
 * Reads and writes the monitor window's layout in the settings store, checking each value, so that
 * a bad entry falls back to 0 or to an empty column list instead of reaching the window.
 */
#include "link/monitor/MonitorLayout.h"

#include "editor/settings/SettingsStore.h"

#include <QStringList>

namespace MonitorLayout {

namespace {

QString key(const char* name) {
    return Group + QLatin1Char('/') + QLatin1String(name);
}

int extent(const SettingsStore& store, const char* name) {
    const auto read = store.readInteger(key(name));
    // Anything not read as Ok, or outside 1 to MaxExtent, gives 0, the layout's "none stored".
    return read.status == SettingsStore::Status::Ok && read.value > 0 && read.value <= MaxExtent ? read.value
                                                                                                 : 0;
}

} // namespace

Layout read(const SettingsStore& store) {
    Layout layout;
    layout.width = extent(store, "Width");
    layout.height = extent(store, "Height");
    // Width and height count only as a pair: one without the other drops both.
    if (!layout.width || !layout.height)
        layout.width = layout.height = 0;
    const auto columns = store.readString(key("Columns"));
    if (columns.status != SettingsStore::Status::Ok)
        return layout;
    const QStringList parts = columns.value.split(QLatin1Char(','));
    if (parts.size() != StoredColumns)
        return layout;
    QList<int> widths;
    for (const QString& part : parts) {
        bool ok = false;
        const int w = part.trimmed().toInt(&ok);
        // One bad part drops every width: "100,x,80,60,40" leaves columns empty.
        if (!ok || w <= 0 || w > MaxExtent)
            return layout;
        widths.append(w);
    }
    layout.columns = widths;
    return layout;
}

void write(SettingsStore& store, const Layout& layout) {
    if (!store.openForWriting())
        return;
    // Values that read() would reject are not written.
    if (layout.width > 0 && layout.height > 0) {
        store.writeInteger(key("Width"), layout.width);
        store.writeInteger(key("Height"), layout.height);
    }
    if (layout.columns.size() == StoredColumns) {
        QStringList parts;
        for (const int w : layout.columns)
            parts << QString::number(w);
        store.writeString(key("Columns"), parts.join(QLatin1Char(',')));
    }
}

} // namespace MonitorLayout
