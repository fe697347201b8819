#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class QJSEngine;

// The script host that evaluates conversion formulas (property formulas and
// the quick calculator). Formulas arrive in downloaded definitions, so the
// engine gets no extensions (no console, no imports) and every evaluation is
// cut off after a time limit by a watchdog thread.
//
// Threading: construct, call and destroy on one thread (the GUI thread). The
// watchdog thread only ever calls QJSEngine::setInterrupted, which is meant to
// be called from another thread.
class ScriptHost {
public:
    static constexpr std::chrono::milliseconds DefaultTimeLimit{200};

    explicit ScriptHost(std::chrono::milliseconds timeLimit = DefaultTimeLimit);
    ~ScriptHost();
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    // The value of the expression as text; empty when it cannot be evaluated
    // (syntax error, exception, time limit) or has no value (undefined, null).
    QString RunExpression(const QString& expression);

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
