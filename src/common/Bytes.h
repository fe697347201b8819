#pragma once

#include <QtGlobal>

#include <vector>

using Bytes = std::vector<quint8>;
