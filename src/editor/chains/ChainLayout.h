#pragma once

#include "common/Bytes.h"

#include <span>
#include <vector>

// Shared by the compiler and the decoder of event chains.

// An event has a chain when its pointer lies wholly inside the image, after
// the header.
bool hasChain(int cadr, int width, int imageSize);
// hasChain for each of `count` events (those beyond `cadr` have none).
std::vector<bool> chainFlags(const std::vector<int>& cadr, int count, int width, int imageSize);

// The event whose list each event runs. `EventSameAs` comes from files too:
// an entry naming no event or an event without a chain means the event's own
// list; a reference to an event that itself uses another's list is followed
// to the end, and the events of a cycle of references keep their own lists.
std::vector<int> resolveSameAs(std::span<const quint8> sameAs, const std::vector<bool>& chain);

// A pointer of `width` bytes, high byte first; 0 when it lies outside the image.
int readPointer(const Bytes& image, int at, int width);
