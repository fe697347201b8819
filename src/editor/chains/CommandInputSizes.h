#pragma once

#include <QString>

class Project;

// The data sizes an `InSz` text declares: "2" gives 2 and 2, "0-4" gives 0
// and 4 (the numbers before and after the first "-"); a part that is not a
// number counts as 0.
struct InputSizes {
    int minimum = 0;
    int maximum = 0;
};
InputSizes parseInputSizes(const QString& inSize);

// Minimum and maximum data sizes (four hex digits) of `code` sent to the
// address, from the target's definition or, for broadcasts 10-19 to 0.0.0,
// from the project's broadcast sizes; limited by the sender's receive buffer
// (`buffer` - 1, when `buffer` is not 0).
QString GetCommandInputSizes(const Project& project, quint8 group, quint8 subgroup, quint8 device,
                             quint8 code, quint8 buffer);
// As above, with the target device already looked up (-1 for none).
QString commandInputSizesFor(const Project& project, int target, quint8 group, quint8 subgroup, quint8 device,
                             quint8 code, quint8 buffer);
