#pragma once

// How a figure grows with the size it was measured at: the power p of
// figure = c * size^p that fits the points best (least squares on their
// logarithms), fitted over three sizes or more. 1 is linear; a fixed part of
// the figure gives less, a square gives 2.
#include "BenchTable.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

// The largest power the benchmarks accept as linear growth.
constexpr double LinearPowerTarget = 1.2;

// Points are (size, figure), both above 0; 0 when fewer than two sizes differ.
inline double growthPower(const std::vector<std::pair<double, double>>& points) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [size, figure] : points) {
        if (size <= 0 || figure <= 0)
            return 0;
        const double x = std::log(size), y = std::log(figure);
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double n = double(points.size());
    const double spread = n * sxx - sx * sx;
    return spread <= 1e-12 ? 0 : (n * sxy - sx * sy) / spread;
}

// The table's row for the growth of `road` over `points` (sizes in
// `sizeNames`), against linear growth.
inline BenchTable::Row growthRow(const QString& road, const std::vector<std::pair<double, double>>& points,
                                 const QString& sizeNames) {
    BenchTable::Row row;
    row.road = road;
    row.ratio = growthPower(points);
    // Fewer sizes, or a figure that was not measured, give no power at all.
    row.isPower = points.size() >= 3 && std::all_of(points.begin(), points.end(), [](const auto& point) {
                      return point.first > 0 && point.second > 0;
                  });
    row.figure = QStringLiteral("size^%1").arg(row.ratio, 0, 'f', 2);
    row.floor = QStringLiteral("size^1 (linear; fit of %1)").arg(sizeNames);
    row.target = LinearPowerTarget;
    return row;
}
