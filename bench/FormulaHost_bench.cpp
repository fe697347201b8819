// Formulas are evaluated in the limited helper process, one per property
// field as a panel is shown: the cost of one evaluation there (warm, and the
// first one, which starts the helper) against the same formula evaluated in
// this process by the same engine without limits, the floor.
#include "editor/script/RunExpression.h"
#include "formula/FormulaEngine.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A conversion formula as definitions carry them, different at each call.
QString formula(int i) {
    return QStringLiteral("Math.round((%1 * 0.5 - 20) * 10) / 10").arg(i % 1000);
}

QString expected(int i) {
    const double v = std::round(((i % 1000) * 0.5 - 20) * 10) / 10;
    return QString::number(v);
}

double& floorNsPerCall() {
    static double ns = 0;
    return ns;
}

void BM_FormulaInProcessFloor(benchmark::State& state) {
    FormulaEngine engine(ScriptHost::DefaultTimeLimit);
    int i = 0;
    for (auto _ : state) {
        const FormulaProtocol::Reply reply = engine.evaluate(formula(i));
        if (reply.status != FormulaProtocol::Value || reply.value != expected(i)) {
            state.SkipWithError("wrong value in process");
            return;
        }
        ++i;
    }
    floorNsPerCall() = 0;
    QElapsedTimer timer;
    timer.start();
    for (int k = 0; k < 1000; ++k)
        benchmark::DoNotOptimize(engine.evaluate(formula(k)));
    floorNsPerCall() = double(timer.nsecsElapsed()) / 1000;
}
BENCHMARK(BM_FormulaInProcessFloor)->Unit(benchmark::kMicrosecond);

void BM_FormulaInHelper(benchmark::State& state) {
    ScriptHost host;
    QElapsedTimer first;
    first.start();
    if (host.RunExpression(formula(1)) != expected(1)) {
        state.SkipWithError("the helper did not answer");
        return;
    }
    const double firstMs = double(first.nsecsElapsed()) / 1e6;
    int i = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        if (host.RunExpression(formula(i)) != expected(i)) {
            state.SkipWithError("wrong value from the helper");
            return;
        }
        ++i;
    }
    const double nsPerCall = double(timer.nsecsElapsed()) / double(state.iterations());
    state.counters["first_call_ms"] = firstMs;
    state.counters["helpers_started"] = host.helperStarts();
    if (floorNsPerCall() > 0)
        state.counters["vs_in_process"] = nsPerCall / floorNsPerCall();
}
BENCHMARK(BM_FormulaInHelper)->Unit(benchmark::kMicrosecond);

} // namespace
