#pragma once

// How a figure grows with the size it was measured at: the power p of
// figure = c * size^p that fits the points best (least squares on their
// logarithms), fitted over three sizes or more. 1 is linear; a fixed part of
// the figure gives less, a square gives 2.
#include "BenchTable.h"

#include <QStringList>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

// The largest power the benchmarks accept as linear growth.
constexpr double LinearPowerTarget = 1.2;

// Points are (size, figure); none when fewer than three are given, a size or
// figure is not above 0, or every size is the same.
inline std::optional<double> growthPower(const std::vector<std::pair<double, double>>& points) {
    if (points.size() < 3)
        return std::nullopt;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [size, figure] : points) {
        if (size <= 0 || figure <= 0)
            return std::nullopt;
        const double x = std::log(size), y = std::log(figure);
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double n = double(points.size());
    const double spread = n * sxx - sx * sx;
    if (spread <= 1e-12)
        return std::nullopt;
    return (n * sxy - sx * sy) / spread;
}

// The table's row for the growth of `road` over `points` (sizes in
// `sizeNames`), against linear growth.
inline BenchTable::Row growthRow(const QString& road, const std::vector<std::pair<double, double>>& points,
                                 const QString& sizeNames) {
    BenchTable::Row row;
    row.road = road;
    const std::optional<double> power = growthPower(points);
    row.ratio = power.value_or(0);
    row.isPower = power.has_value();
    row.figure = QStringLiteral("size^%1").arg(row.ratio, 0, 'f', 2);
    row.floor = QStringLiteral("size^1 (linear; fit of %1)").arg(sizeNames);
    row.target = LinearPowerTarget;
    return row;
}
