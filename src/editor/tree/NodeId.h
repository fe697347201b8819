#pragma once

#include <QtGlobal>

// Stable identity of an object-tree node. Ids are never reused within a
// project, so a stored id can only fail to resolve, never point at another node.
using NodeId = quint32;
inline constexpr NodeId NoNode = 0;
