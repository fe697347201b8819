#pragma once

#include <QHashFunctions>
#include <QtGlobal>

#include <compare>
#include <functional>

// A device's name that does not change while the devices list does: a tool
// that holds one finds its device again (Project::indexOf) after devices
// before it were deleted, and a key of a deleted device finds nothing, since
// no key is given twice within a run.
class DeviceKey {
public:
    constexpr DeviceKey() = default;
    constexpr explicit DeviceKey(quint64 value)
        : Value(value) {}

    constexpr bool isNull() const { return Value == 0; }
    constexpr quint64 value() const { return Value; }

    friend constexpr auto operator<=>(DeviceKey, DeviceKey) = default;

private:
    quint64 Value = 0;
};

inline size_t qHash(DeviceKey key, size_t seed = 0) noexcept {
    return ::qHash(key.value(), seed);
}

template <> struct std::hash<DeviceKey> {
    size_t operator()(DeviceKey key) const noexcept { return std::hash<quint64>()(key.value()); }
};
