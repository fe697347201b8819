#pragma once

#include "editor/script/FormulaProtocol.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class QJSEngine;

// The expression engine of the formula helper process: a JavaScript engine
// without extensions (no console, no imports) whose every evaluation is cut
// off after a time limit by a watchdog thread. The watchdog can stop the
// engine's own code (a loop), not one long built-in call: that, and memory,
// are bounded by the helper's process limits (see ScriptHost).
//
// Threading: construct, call and destroy on one thread. The watchdog thread
// only ever calls QJSEngine::setInterrupted, which is meant to be called from
// another thread.
class FormulaEngine {
public:
    explicit FormulaEngine(std::chrono::milliseconds timeLimit);
    ~FormulaEngine();
    FormulaEngine(const FormulaEngine&) = delete;
    FormulaEngine& operator=(const FormulaEngine&) = delete;

    // The value of the expression as text; no value when it cannot be
    // evaluated (syntax error, exception) or has none (undefined, null);
    // Interrupted when the time limit stopped it, which says nothing about
    // its value.
    FormulaProtocol::Reply evaluate(const QString& expression);

private:
    void watch();

    std::unique_ptr<QJSEngine> Engine;
    const std::chrono::milliseconds TimeLimit;
    std::mutex Mutex;
    std::condition_variable Wake;
    bool Armed = false;
    bool Fired = false;
    bool Stopping = false;
    quint64 Generation = 0;
    std::chrono::steady_clock::time_point Deadline;
    std::thread Watchdog; // last: starts after the state above exists
};
