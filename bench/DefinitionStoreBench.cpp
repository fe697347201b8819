#include "editor/definitions/DefinitionStore.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace {

// A definition of a few hundred items is typical; the last item is the one a
// scan of the lines would reach last.
DefinitionStore bigDefinition() {
    QByteArray text = "[General]\nEEPROMSize=512\n[Commands]\nCount=200\n";
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("Cmd%1Name=Command %1\nCmd%1Valu=%1\n").arg(i).toUtf8();
    DefinitionStore store;
    store.LoadDeviceIniFromBytes(QStringLiteral("Big"), text);
    return store;
}

enum class Read { String, Integer };

// Building a device reads most values as numbers; optional keys are asked
// for and missed as often as found.
void BM_DefinitionRead(benchmark::State& state, Read read, const char* key) {
    const DefinitionStore store = bigDefinition();
    const QString type = QStringLiteral("Big");
    const QString section = QStringLiteral("Commands");
    const QString name = QString::fromLatin1(key);
    for (auto _ : state) {
        if (read == Read::Integer)
            benchmark::DoNotOptimize(store.ReadDeviceIniInteger(type, section, name, 0));
        else
            benchmark::DoNotOptimize(store.ReadDeviceIniString(type, section, name, QString()));
    }
}
BENCHMARK_CAPTURE(BM_DefinitionRead, String, Read::String, "Cmd199Name");
BENCHMARK_CAPTURE(BM_DefinitionRead, Integer, Read::Integer, "Cmd199Valu");
BENCHMARK_CAPTURE(BM_DefinitionRead, Missing, Read::String, "Cmd199Unit");

// What opening a project spends on its library: every sample definition
// decoded and indexed.
void BM_DefinitionLoadSamples(benchmark::State& state) {
    const QDir dir(QStringLiteral(OVIRA_SAMPLES "/devices"));
    std::vector<std::pair<QString, QByteArray>> files;
    for (const QString& name : dir.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("a sample definition cannot be read");
            return;
        }
        files.emplace_back(name.chopped(4), file.readAll());
    }
    for (auto _ : state) {
        DefinitionStore store;
        for (const auto& [type, bytes] : files)
            benchmark::DoNotOptimize(store.LoadDeviceIniFromBytes(type, bytes));
    }
    state.SetItemsProcessed(state.iterations() * qint64(files.size()));
}
BENCHMARK(BM_DefinitionLoadSamples);

} // namespace
