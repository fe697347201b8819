#pragma once

#include "editor/script/FormulaResult.h"

#include <QString>

#include <chrono>
#include <optional>
#include <vector>

#include <sys/types.h>

class FormulaBudget;

// The script host that evaluates conversion formulas (property formulas and
// the quick calculator). Formulas arrive in downloaded definitions, so each
// one is evaluated in a helper process (ovira-formula, beside the program)
// that runs under memory and CPU limits: a formula can take neither the
// program's time nor its memory, even with one long built-in call. The helper
// is started at the first formula and kept running, so an evaluation costs a
// round trip; one that has not answered shortly after the time limit is
// stopped and a new one started, and its formula gives nothing. While a
// FormulaBudget is open on the host, formulas give nothing once it is spent,
// and one that runs past it is stopped there. A formula that a limit ended
// is told from one that has no value: its value is unknown, and nothing may
// be stored in its place.
//
// Threading: construct, call and destroy on one thread (the GUI thread).
class ScriptHost {
public:
    static constexpr std::chrono::milliseconds DefaultTimeLimit{200};

    explicit ScriptHost(std::chrono::milliseconds timeLimit = DefaultTimeLimit,
                        const QString& helperPath = formulaHelperPath());
    ~ScriptHost();
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    // The value of the expression as text; empty when it cannot be evaluated
    // (syntax error, exception, a limit of the program) or has no value
    // (undefined, null).
    QString RunExpression(const QString& expression) { return evaluate(expression).text; }
    // The same, and which limit ended it when one did: the formula's time
    // limit, the open budget, or the helper's end (its memory limit) or
    // absence.
    FormulaResult evaluate(const QString& expression);

    // How long one formula may run.
    std::chrono::milliseconds timeLimit() const { return TimeLimit; }

    // The time that the formulas of one window action may take in all (a
    // FormulaBudget opened without a time of its own); FormulaBudget::PanelTotal
    // unless set otherwise (or by OVIRA_FORMULA_ACTION_BUDGET_MS for test runs).
    std::chrono::milliseconds actionBudget() const { return ActionBudget; }
    void setActionBudget(std::chrono::milliseconds budget) { ActionBudget = budget; }

    // How many helpers were started so far (for tests and benchmarks).
    int helperStarts() const { return Starts; }

    // The helper program: beside this program, else where the build made it.
    static QString formulaHelperPath();

private:
    friend class FormulaBudget;
    using Clock = std::chrono::steady_clock;
    enum class Readiness { Ready, NotYet, Unavailable };

    bool startHelper();
    void stopHelper();
    // Stops the helper and starts the next one at once, so that it is ready
    // by the next formula.
    void replaceHelper();
    // The helper is running and ready for a request; one that has gone since
    // the last formula is replaced. A replacement is waited for until
    // `budgetEnd` (NotYet after it), the first helper until it has started;
    // `excused` gets the time spent waiting for the first one.
    Readiness helperReady(std::optional<Clock::time_point> budgetEnd, Clock::duration& excused);
    // Collects the stopped helpers that have ended; with `wait`, waits for
    // every one of them (when the host goes).
    void reapStopped(bool wait);

    const std::chrono::milliseconds TimeLimit;
    const QString HelperPath;
    std::chrono::milliseconds ActionBudget;
    pid_t Pid = -1;
    int Channel = -1;
    bool Ready = false;
    bool Unavailable = false; // the helper cannot be started: formulas give nothing
    int Starts = 0;
    std::vector<pid_t> Stopped;      // killed helpers not collected yet
    FormulaBudget* Budget = nullptr; // the open budget, set by FormulaBudget
};
