// Compiling every event list of a generated project: devices of one type with
// eight events of four commands each, all lists laid out afresh per run.

#include "editor/chains/EventChain.h"
#include "editor/names/AddressNameSource.h"

#include "../tests/editor/TestDevices.h"

#include <benchmark/benchmark.h>

namespace {

// Eight events whose CAdr values are 9, 11 and so on up to 23 (9 + 2e), plus three public
// variables whose names the command lines refer to as <Level> and <Mode>.
QByteArray benchDefinition() {
    QString text = "[General]\nEEPROMSize=512\ntvnwBufferSize=16\n[Events]\nCount=8\n";
    for (int e = 0; e < 8; ++e)
        text += QString("Evnt%1Name=Event %1\nEvnt%1CAdr=%2\n").arg(e).arg(9 + 2 * e);
    text += "[PublicVars]\nCount=3\nVar0Name=Level\nVar1Name=Mode\nVar2Name=Scene\n";
    return text.toLatin1();
}

void fillProject(Project& project, int devices) {
    project.store().LoadDeviceIniFromBytes("Dimmer", benchDefinition());
    for (int d = 0; d < devices; ++d) {
        // Addresses follow d = 250a + 50b + c, so each device gets its own triple. For example,
        // device 1,234 gets 5, 5 and 35.
        const int index =
            addTestDevice(project, "Dimmer", quint8(1 + d / 250), quint8(1 + d / 50 % 5), quint8(1 + d % 50));
        // Four command lines follow each existing header line. They are built into a new list and
        // assigned afterwards, so the loop does not grow the list it walks.
        QStringList& lines = project.device(index).EventsC;
        QStringList list;
        for (const QString& header : lines) {
            list.append(header);
            list.append("0206010203213A<Level>");
            list.append("000001020405");
            list.append("0404020101100102<Mode>04");
            list.append("0101000000" + QString("0C") + "7F");
        }
        lines = list;
    }
}

// Projects of 250 to 2,000 devices; the work must grow linearly.
void projectSizes(benchmark::internal::Benchmark* b) {
    for (const int devices : {250, 500, 1000, 2000})
        b->Arg(devices);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

// The project is built once outside the timed loop. Each iteration compiles every device's lists,
// and the run is skipped if any compile fails or does not fit.
void BM_CompileAllEventLists(benchmark::State& state) {
    Project project;
    fillProject(project, int(state.range(0)));
    const AddressNameSource names(project);
    for (auto _ : state) {
        const ChainCompileResult result = EventsLst2EEPROM(project, names);
        if (!result.ok() || !result.notFitted.isEmpty())
            state.SkipWithError("the generated lists must all fit");
        benchmark::DoNotOptimize(project.device(0).EEPROM.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CompileAllEventLists)->Apply(projectSizes);

// Opening a project reads every chain back into text lines.
void BM_DecodeAllEventLists(benchmark::State& state) {
    Project project;
    fillProject(project, int(state.range(0)));
    const AddressNameSource names(project);
    // The lists are compiled once before timing so there are chains to decode.
    if (!EventsLst2EEPROM(project, names).notFitted.isEmpty())
        state.SkipWithError("the generated lists must all fit");
    for (auto _ : state) {
        // Lists are cleared in each iteration so that decoding rebuilds them from nothing.
        for (int d = 0; d < project.deviceCount(); ++d)
            project.device(d).EventsC.clear();
        decodeAllDeviceEvents(project);
        benchmark::DoNotOptimize(project.device(0).EventsC.size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DecodeAllEventLists)->Apply(projectSizes);

} // namespace
