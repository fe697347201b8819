/*
 * Decides which events have a command chain, which event's list each event runs, and reads chain
 * pointers from an image. The compiler and the decoder both build chainFlags first and pass it to
 * resolveSameAs, so both agree on which lists exist.
 */
#include "editor/chains/ChainLayout.h"

#include "editor/chains/EventChain.h"
#include "editor/definitions/TypeEvents.h"
#include "editor/project/DeviceItem.h"

bool hasChain(int cadr, int width, int imageSize) {
    return cadr >= EventChain::MinPointer && cadr <= imageSize - width;
}

std::vector<bool> chainFlags(const std::vector<int>& cadr, int count, int width, int imageSize) {
    std::vector<bool> flags(count, false);
    for (int e = 0; e < count && e < int(cadr.size()); ++e)
        flags[e] = hasChain(cadr[e], width, imageSize);
    return flags;
}

std::vector<int> resolveSameAs(std::span<const quint8> sameAs, const std::vector<bool>& chain) {
    const int count = int(chain.size());
    // An event follows its sameAs entry only to an event with a chain; otherwise next returns the
    // event itself and the walk stops there.
    auto next = [&](int e) {
        const int f = e < int(sameAs.size()) ? sameAs[e] : e;
        return f < count && chain[f] ? f : e;
    };
    std::vector<int> source(count);
    std::vector<int> seenAt(count, -1);
    std::vector<int> path;
    // With sameAs 0→1, 1→2, 2→1 and all chained, event 0 resolves to 1, and events 1 and 2 each
    // resolve to themselves; seenAt is reset along the path, so it is all -1 again before the next
    // event.
    for (int e = 0; e < count; ++e) {
        path.clear();
        int x = e;
        while (true) {
            if (seenAt[x] >= 0) { // a cycle: its first event on the path keeps its own list
                x = path[seenAt[x]];
                break;
            }
            seenAt[x] = int(path.size());
            path.push_back(x);
            const int f = next(x);
            if (f == x)
                break;
            x = f;
        }
        source[e] = x;
        for (const int p : path)
            seenAt[p] = -1;
    }
    return source;
}

int readPointer(const Bytes& image, int at, int width) {
    // An out-of-image read gives 0, which is below MinPointer and so ends a chain.
    if (at < 0 || at + width > int(image.size()))
        return 0;
    return width == 2 ? image[at] << 8 | image[at + 1] : image[at];
}
