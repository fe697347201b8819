#include "editor/definitions/DefinitionStore.h"

#include <benchmark/benchmark.h>

namespace {

// Reads scan the cached lines; a definition of a few hundred items is typical.
void BM_ReadLastCommandName(benchmark::State& state) {
    QByteArray text = "[General]\nEEPROMSize=512\n[Commands]\nCount=200\n";
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("Cmd%1Name=Command %1\nCmd%1Valu=%1\n").arg(i).toUtf8();
    DefinitionStore store;
    store.LoadDeviceIniFromBytes(QStringLiteral("Big"), text);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.ReadDeviceIniString(QStringLiteral("Big"), QStringLiteral("Commands"),
                                                           QStringLiteral("Cmd199Name"), QString()));
}
BENCHMARK(BM_ReadLastCommandName);

} // namespace
