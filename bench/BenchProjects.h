#pragma once

// Projects and device folders for the benchmarks, made once per run of the
// benchmark program in a temporary folder and shared by every benchmark (and
// by the fresh processes, which get their paths).
#include <QString>

#include <functional>

class Project;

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

// A project of `devices` devices of the sample definitions (the types taken
// at random), with their images as the definitions lay them out, some named
// sub-items, an event command and a property byte each, and one copy, built
// the way a user builds one and saved; `script` is its raw user-interface
// script (a short one when empty). Its devices folder is the samples'.
const BenchProject& sampleProject(int devices, const QString& script = {});

// A project of three devices of the sample definitions, one copy, then
// changed by `change` and saved as `name`.ovp; its devices folder is the
// samples'. Made anew on every call.
BenchProject changedSampleProject(const QString& name, const std::function<void(Project&)>& change);

// A devices folder of `count` definitions, each with a 64 x 64 icon.
QString benchDevicesFolder(int count);
