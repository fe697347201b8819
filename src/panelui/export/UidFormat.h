#pragma once

#include <QString>
#include <QStringList>

// The formats of a user-interface data file, in the order of the format
// choice: the raw script itself, the Lumeno44 wall panel, and the one-page
// format of the Velmora phone app for the first or the second remote control.
enum class UidFormat { Raw = 0, Lumeno44 = 1, VelmoraFirstRemote = 2, VelmoraSecondRemote = 3 };

namespace UidFormats {

inline const QStringList Names = {QStringLiteral("Raw"), QStringLiteral("Lumeno44"),
                                  QStringLiteral("Velmora (1st Rmt)"), QStringLiteral("Velmora (2nd Rmt)")};

inline bool isPhone(UidFormat format) {
    return int(format) > int(UidFormat::Lumeno44);
}

// The file's first line; the raw format has none.
inline QString headerLine(UidFormat format) {
    return format == UidFormat::Lumeno44 ? QStringLiteral("tessivo Lumeno44UI")
                                         : QStringLiteral("tessivo 1PageUID1");
}

inline const QString DefaultExtension = QStringLiteral("uid");
inline const QStringList DialogFilters = {QStringLiteral("User Interface Data Files (*.uid)"),
                                          QStringLiteral("All Files (*)")};

} // namespace UidFormats
