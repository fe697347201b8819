#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the 8-bit code page of definition files and of the 8-bit
// texts stored in device images.

QString decodeCp1252(QByteArrayView bytes);

// Characters that the code page lacks become "?"; `lossy` (when given) says
// whether that happened.
QByteArray encodeCp1252(QStringView text, bool* lossy = nullptr);
