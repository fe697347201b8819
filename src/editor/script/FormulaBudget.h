#pragma once

#include <QString>

#include <chrono>

class ScriptHost;

// The time that the formulas of one window action may take: showing a
// sub-item's property panel (with the first building of its type's
// controls) or storing one property. Each formula is limited on its own, but
// a definition can hold thousands of them; while a budget is open on a
// script host, its formulas may run until the budget's time after the
// action began, and after that the remaining formulas give the empty result,
// as a formula that fails does. The window thus never waits on formulas for
// longer than the budget, whatever the definition holds, and the controls
// built meanwhile count against it too, so that a panel of thousands of
// controls does not add their building to a full budget.
//
// The first start of the helper process does not count: it is the
// program's, not the definition's. A helper started again after a formula
// ended the last one counts.
//
// Budgets nest: an inner one opened while another is open on the same host
// shares the outer one's time.
//
// Threading: on the script host's thread, as the host itself.
class FormulaBudget {
public:
    using Clock = std::chrono::steady_clock;

    // Far above what the formulas of any real panel need (a few hundred
    // conversions take a few milliseconds), and short enough that the window
    // answers within a second with the panel shown and painted.
    static constexpr std::chrono::milliseconds PanelTotal{400};

    // A budget of the host's action budget (PanelTotal unless the host says
    // otherwise).
    explicit FormulaBudget(ScriptHost& host);
    FormulaBudget(ScriptHost& host, std::chrono::milliseconds total);
    ~FormulaBudget();
    FormulaBudget(const FormulaBudget&) = delete;
    FormulaBudget& operator=(const FormulaBudget&) = delete;

    // A formula gave nothing because the budget was spent.
    bool cutShort() const { return root().Cut; }
    std::chrono::milliseconds total() const { return root().Total; }

    // What the status line says when a definition's formulas were cut short.
    QString cutShortMessage(const QString& typeName) const;
    // What it says when a value was not stored because the formula that
    // converts it was cut short.
    QString notStoredMessage(const QString& typeName) const;

private:
    friend class ScriptHost;
    QString cutShortPrefix(const QString& typeName) const;
    const FormulaBudget& root() const { return Outer ? *Outer : *this; }
    FormulaBudget& root() { return Outer ? *Outer : *this; }
    // When the formulas must have ended.
    Clock::time_point deadline() const { return root().Deadline; }
    // Time that does not count (the first helper's start).
    void excuse(Clock::duration time) { root().Deadline += time; }
    void markCut() { root().Cut = true; }

    ScriptHost& Host;
    FormulaBudget* Outer; // the budget this one shares, or nullptr
    std::chrono::milliseconds Total;
    Clock::time_point Deadline;
    bool Cut = false;
};
