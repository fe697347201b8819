#pragma once

// A home for the program started as a process of its own: its settings
// (empty, as a new user's) and its devices folder, which holds the given
// definitions, come from the environment as they do for the program.
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

class BenchHome {
public:
    // `devices`: the folder of definitions the program finds as its devices folder.
    explicit BenchHome(const QString& devices);
    bool ok() const { return Ok; }
    const QProcessEnvironment& environment() const { return Environment; }
    // A file name in a scratch folder of this home.
    QString file(const QString& name) const;

private:
    QTemporaryDir Dir;
    QProcessEnvironment Environment;
    bool Ok = false;
};

// The sample definitions (resources/samples/devices).
QString sampleDevicesFolder();
