#pragma once

// The one table that `make bench` prints: a row per road a user meets, its
// figure beside the floor it is measured against in the same run, their
// ratio and the target. A benchmark adds its row with BenchTable::add() when
// it has both figures; the benchmark program prints the table after the last
// benchmark (BenchMain.cpp), so a new benchmark needs nothing else to appear
// in it.
#include <QString>

namespace BenchTable {

// Whether the ratio must stay at or below the target (a time against its
// floor's), at or above it (a rate against its floor's), or below it (a
// limit that must not be reached).
enum class Bound { AtMost, AtLeast, Below };

struct Row {
    QString road;   // what a user does, and at what size
    QString figure; // the measured figure, with its unit (see figure())
    QString floor;  // what it is measured against, with its unit
    double ratio = 0;
    // The ratio is a fitted power (see Growth.h): every value is a figure,
    // 0 and below too (a figure that fell as the size grew). Otherwise a
    // ratio of 0 or below means that there is none.
    bool isPower = false;
    double target = 0;
    Bound bound = Bound::AtMost;
    // Printed under the table: what was measured beyond the two figures,
    // or why a target cannot be met.
    QString note;
};

// Adds a row; a row for a road already in the table replaces it (the latest
// run of a benchmark counts), keeping its place.
void add(const Row& row);

// The row of `figure` against `floor` (ratio figure / floor), with texts made
// by figure(); a floor of 0 gives no ratio, and the row does not hold.
Row compare(const QString& road, double figure, double floor, const QString& unit, const QString& floorName,
            double target, Bound bound = Bound::AtMost);

// The row of `figure` against a limit it must stay below (ratio figure / limit,
// target 1): the floor column names the limit.
Row belowLimit(const QString& road, double figure, double limit, const QString& unit);

// "123 ms", "4.56 ms", "41,200 msg/s": three significant digits at most.
QString figure(double value, const QString& unit);

bool holds(const Row& row);

// The table, with a header, as `make bench` prints it; empty when no row was added.
QString text();

} // namespace BenchTable
