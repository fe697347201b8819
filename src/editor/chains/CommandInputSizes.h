#pragma once

#include <QString>

class Project;

// Minimum and maximum data sizes (four hex digits) of `code` sent to the
// address, from the target's definition or, for broadcasts 10-19 to 0.0.0,
// from the project's broadcast sizes; limited by the sender's receive buffer
// (`buffer` - 1, when `buffer` is not 0).
QString GetCommandInputSizes(const Project& project, quint8 group, quint8 subgroup, quint8 device,
                             quint8 code, quint8 buffer);
// As above, with the target device already looked up (-1 for none).
QString commandInputSizesFor(const Project& project, int target, quint8 group, quint8 subgroup, quint8 device,
                             quint8 code, quint8 buffer);
