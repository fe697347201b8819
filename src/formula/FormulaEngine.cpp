#include "formula/FormulaEngine.h"

#include <QJSEngine>
#include <QJSValue>
#include <QStringList>

FormulaEngine::FormulaEngine(std::chrono::milliseconds timeLimit)
    : Engine(std::make_unique<QJSEngine>())
    , TimeLimit(timeLimit)
    , Watchdog([this] { watch(); }) {}

FormulaEngine::~FormulaEngine() {
    {
        const std::lock_guard lock(Mutex);
        Stopping = true;
    }
    Wake.notify_one();
    Watchdog.join();
}

void FormulaEngine::watch() {
    std::unique_lock lock(Mutex);
    while (!Stopping) {
        if (!Armed) {
            Wake.wait(lock, [this] { return Stopping || Armed; });
            continue;
        }
        const quint64 generation = Generation;
        const bool ended = Wake.wait_until(
            lock, Deadline, [this, generation] { return Stopping || !Armed || Generation != generation; });
        if (!ended) {
            Engine->setInterrupted(true);
            Fired = true;
            Armed = false;
        }
    }
}

FormulaProtocol::Reply FormulaEngine::evaluate(const QString& expression) {
    {
        const std::lock_guard lock(Mutex);
        Armed = true;
        Fired = false;
        ++Generation;
        Deadline = std::chrono::steady_clock::now() + TimeLimit;
    }
    Wake.notify_one();

    // A thrown value that is no Error object shows only as a stack trace.
    QStringList thrown;
    const QJSValue value = Engine->evaluate(expression, QString(), 1, &thrown);

    bool interrupted = false;
    {
        // Disarming and re-enabling under the lock: the watchdog cannot fire
        // into the next evaluation.
        const std::lock_guard lock(Mutex);
        Armed = false;
        interrupted = Fired;
        Fired = false;
        Engine->setInterrupted(false);
    }
    Wake.notify_one();

    // An engine interrupted gives an error whatever the formula was doing,
    // so a formula without a value at the limit has an unknown one; a value
    // that was complete when the watchdog fired is the formula's own.
    const bool noValue = !thrown.isEmpty() || value.isError() || value.isUndefined() || value.isNull();
    if (noValue)
        return {interrupted ? FormulaProtocol::Interrupted : FormulaProtocol::NoValue, QString()};
    return {FormulaProtocol::Value, value.toString()};
}
