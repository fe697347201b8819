#pragma once

// Times measured earlier in this run of the benchmarks, so that a benchmark
// can report its target as a ratio of two figures of one run.
#include <QHash>
#include <QString>

#include <optional>

class RunRecord {
public:
    static void put(const QString& key, double value) { values()[key] = value; }
    static std::optional<double> get(const QString& key) {
        const auto it = values().constFind(key);
        return it == values().constEnd() ? std::nullopt : std::optional<double>(*it);
    }

private:
    static QHash<QString, double>& values() {
        static QHash<QString, double> v;
        return v;
    }
};
