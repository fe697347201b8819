#pragma once

#include <QStringList>

// The button types the definitions hold before any file is read: 46 types
// on 52 lines, the six set-point types on two lines each.
QStringList defaultButtonTypes();
