/*
 * Builds the benchmarks' inputs on disk: one generated definition and icon, projects built through
 * buildGeneratedProject and saved through ProjectFileCommands, and folders of definitions.
 * Projects are kept per argument in function-local static maps, so a later call returns the same
 * saved file, while benchDevicesFolder reuses any folder already on disk. Everything lives under
 * scratch(), which is one temporary folder per process or the folder named by OVIRA_BENCH_DIR.
 */
#include "BenchProjects.h"

#include "editor/project/Project.h"
#include "editor/projectfile/ProjectFileCommands.h"
#include "editor/settings/AppSettings.h"

#include "../tests/support/FakeFilePrompts.h"
#include "../tests/support/GeneratedProject.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <map>

namespace {

// A new temporary folder per run; OVIRA_BENCH_DIR names a folder to keep
// instead, so that a fresh process can be run again by hand (to profile it).
QDir scratch() {
    // Static, so the folder lasts until the program exits and every call in the process shares it;
    // it is created even when OVIRA_BENCH_DIR is set.
    static QTemporaryDir temporary;
    const QString kept = qEnvironmentVariable("OVIRA_BENCH_DIR");
    if (!kept.isEmpty()) {
        QDir().mkpath(kept);
        return QDir(kept);
    }
    return QDir(temporary.path());
}

// Addresses follow from the loops: event e gets CAdr 9 + 2e (event 0 at 9, event 15 at 39) and
// Rel2 3 when even, 2 when odd; property p gets SAdr 41 + 2p (up to 55); button b gets DAdr 60 +
// 20b (60, 80, 100, 120).
QByteArray definition() {
    QStringList lines = {"[General]",
                         "EEPROMSize=3072",
                         "IDStartWord=B001",
                         "Manufacturer=Bench Works",
                         "Description=A panel with sixteen events, eight settings and four keys.",
                         "SubItems=Main[G],Inputs[I], Input 1[I], Input 2[I],Outputs[O],Keys[I]"};
    lines << "[Events]"
          << "Count=16";
    for (int e = 0; e < 16; ++e)
        lines << QStringLiteral("Evnt%1CAdr=%2").arg(e).arg(9 + 2 * e)
              << QStringLiteral("Evnt%1Name=Event %1").arg(e)
              << QStringLiteral("Evnt%1Rel2=%2").arg(e).arg(e % 2 ? 2 : 3);
    lines << "[Properties]"
          << "Count=8";
    for (int p = 0; p < 8; ++p)
        lines << QStringLiteral("Prp%1SAdr=%2|2").arg(p).arg(41 + 2 * p)
              << QStringLiteral("Prp%1DefV=%1").arg(p) << QStringLiteral("Prp%1Rel2=0").arg(p)
              << QStringLiteral("Prp%1Name=Setting %1").arg(p);
    lines << "[PushButtons]"
          << "Count=4";
    for (int b = 0; b < 4; ++b)
        lines << QStringLiteral("Btn%1DAdr=%2").arg(b).arg(60 + 20 * b)
              << QStringLiteral("Btn%1NameSize=16").arg(b) << QStringLiteral("Btn%1Rel2=5").arg(b);
    return lines.join('\n').toUtf8();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // True only when every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A round icon with soft, semi-transparent edges, as device icons are.
QImage icon() {
    QImage image(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // d is the squared distance from the centre (32, 32): fully opaque below 700, fading
            // linearly to 0 at 1000; for example d = 850 gives (1000 - 850) * 255 / 300 = 127.
            const int d = (x - 32) * (x - 32) + (y - 32) * (y - 32);
            const int alpha = d < 700 ? 255 : d < 1000 ? (1000 - d) * 255 / 300 : 0;
            image.setPixel(x, y, qRgba(40 + 3 * x, 90 + y, 200 - 2 * x, alpha));
        }
    }
    return image;
}

// Saves `project` as `p.file` the way the program does.
void save(Project& project, FakeFilePrompts& prompts, BenchProject& p) {
    // The fake prompt answers the save dialog with p.file; backups are off so that no extra file
    // appears beside it.
    prompts.saveFile = p.file;
    AppSettings settings;
    settings.MakeBackup = false;
    ProjectFileCommands commands(project, settings, prompts);
    p.ok = commands.SaveProject(false);
    p.bytes = QFileInfo(p.file).size();
}

} // namespace

const BenchProject& benchProject(int devices) {
    static std::map<int, BenchProject> made;
    BenchProject& p = made[devices];
    // Only a successful build is kept; after a failure p.ok stays false and the next call builds
    // again into the same map entry.
    if (p.ok)
        return p;
    const QString dir = scratch().filePath(QStringLiteral("project%1").arg(devices));
    QDir().mkpath(dir);
    p.devicesDir = dir + QLatin1Char('/');
    p.file = dir + QStringLiteral("/Large.ovp");
    // The devices folder holds only Panel.ini, so the project has one type, Panel, in three
    // copies.
    if (!writeFile(p.devicesDir + QStringLiteral("Panel.ini"), definition()))
        return p;
    Project project;
    project.store().setDevicesDir(p.devicesDir);
    FakeFilePrompts prompts;
    GeneratedProjectShape shape;
    shape.types = {QStringLiteral("Panel")};
    shape.devices = devices;
    shape.copies = 3;
    if (buildGeneratedProject(project, prompts, shape))
        save(project, prompts, p);
    return p;
}

const BenchProject& sampleProject(int devices, const QString& script) {
    static std::map<std::pair<int, QString>, BenchProject> made;
    BenchProject& p = made[{devices, script}];
    if (p.ok)
        return p;
    // The map size, read after the new entry is inserted, keeps folders apart for the same device
    // count: sampleProject(10) goes to samples10-1, then sampleProject(10, "x") to samples10-2.
    const QString dir = scratch().filePath(QStringLiteral("samples%1-%2").arg(devices).arg(made.size()));
    QDir().mkpath(dir);
    p.devicesDir = QStringLiteral(OVIRA_SAMPLES "/devices/");
    p.file = dir + QStringLiteral("/House.ovp");
    Project project;
    project.store().setDevicesDir(p.devicesDir);
    FakeFilePrompts prompts;
    GeneratedProjectShape shape;
    // Every *.ini in the samples folder becomes a type by its base name; with none, p returns with
    // ok still false.
    for (const QFileInfo& ini : QDir(p.devicesDir).entryInfoList({QStringLiteral("*.ini")}, QDir::Files))
        shape.types << ini.completeBaseName();
    shape.devices = devices;
    shape.copies = 1;
    if (shape.types.isEmpty() || !buildGeneratedProject(project, prompts, shape))
        return p;
    // An empty script leaves the project's own script as built.
    if (!script.isEmpty())
        project.setRawUiScript(script);
    save(project, prompts, p);
    return p;
}

// Not cached: each call rebuilds and overwrites name.ovp, and change runs between the build and
// the save. Relay4 and Sensor4 must exist among the samples.
BenchProject changedSampleProject(const QString& name, const std::function<void(Project&)>& change) {
    BenchProject p;
    p.devicesDir = QStringLiteral(OVIRA_SAMPLES "/devices/");
    p.file = scratch().filePath(name + QStringLiteral(".ovp"));
    Project project;
    project.store().setDevicesDir(p.devicesDir);
    FakeFilePrompts prompts;
    GeneratedProjectShape shape;
    shape.types = {QStringLiteral("Relay4"), QStringLiteral("Sensor4")};
    shape.devices = 3;
    shape.copies = 1;
    if (!buildGeneratedProject(project, prompts, shape))
        return p;
    change(project);
    save(project, prompts, p);
    return p;
}

QString benchDevicesFolder(int count) {
    const QString dir = scratch().filePath(QStringLiteral("devices%1").arg(count));
    // Only the folder's existence decides reuse; its contents are not checked.
    if (QDir(dir).exists())
        return dir + QLatin1Char('/');
    QDir().mkpath(dir);
    const QByteArray text = definition();
    const QImage image = icon();
    // Every type shares the same definition text and icon; names are padded to three digits,
    // Type000 to Type999.
    for (int i = 0; i < count; ++i) {
        const QString type = dir + QStringLiteral("/Type%1").arg(i, 3, 10, QLatin1Char('0'));
        writeFile(type + QStringLiteral(".ini"), text);
        image.save(type + QStringLiteral(".png"), "PNG");
    }
    return dir + QLatin1Char('/');
}
