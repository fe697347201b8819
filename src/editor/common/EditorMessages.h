#pragma once

#include <QString>

// The editor's fixed texts for the tree and the library.
namespace EditorMessages {
inline const QString AddressTableFull =
    QStringLiteral("Address table capacity is full. Change object group to avoid address similarities.");
inline const QString ConfirmDelete = QStringLiteral("Are you sure you want to delete this object?");
inline const QString DeviceLoadingFailed = QStringLiteral("Device loading failed.");
} // namespace EditorMessages
