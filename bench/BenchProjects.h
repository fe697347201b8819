#pragma once

// Projects and device folders for the benchmarks, made once per run of the
// benchmark program in a temporary folder and shared by every benchmark (and
// by the fresh processes, which get their paths).
#include <QString>

struct BenchProject {
    QString devicesDir; // with a trailing slash
    QString file;
    qint64 bytes = 0;
    bool ok = false;
};

// A project of `devices` devices of a 3 KiB definition with sixteen events,
// sub-items with nested entries and push buttons, properties and three
// copies, built the way a user builds one and saved.
const BenchProject& benchProject(int devices);

// A devices folder of `count` definitions, each with a 64 x 64 icon.
QString benchDevicesFolder(int count);
