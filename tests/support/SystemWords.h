#pragma once

#include <QString>

#include <cstring>

// What the system says for an error number ("No space left on device").
inline QString systemWords(int errorNumber) {
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}
