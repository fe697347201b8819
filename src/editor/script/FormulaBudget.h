#pragma once

#include "editor/script/FormulaResult.h"

#include <QString>

#include <chrono>

class ScriptHost;

// The time that the formulas of one window action may take: showing a
// sub-item's property panel (with the first building of its type's
// controls) or storing one property. Each formula is limited on its own, but
// a definition can hold thousands of them; while a budget is open on a
// script host, its formulas may run until the budget's time after the
// action began, and after that the remaining formulas give nothing, cut by
// the budget (their values are unknown: shown empty, never stored). The
// window thus never waits on formulas for longer than the budget, whatever
// the definition holds, and the controls built meanwhile count against it
// too, so that a panel of thousands of controls does not add their building
// to a full budget. The budget also remembers the other limits that ended
// formulas of its action, for the status line.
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
    // The limit that ended a formula of the action: Budget once the budget
    // was spent, else the first other limit, else None.
    FormulaCut cut() const { return cutShort() ? FormulaCut::Budget : root().OtherCut; }
    std::chrono::milliseconds total() const { return root().Total; }

    // What the status line says when a limit ended some of a definition's
    // formulas while their fields were shown (None: nothing to say).
    QString cutShortMessage(const QString& typeName) const;
    // What it says when a value was not stored because `why` ended the
    // formula that converts it.
    QString notStoredMessage(const QString& typeName, FormulaCut why) const;

private:
    friend class ScriptHost;
    // What ended a definition's formulas, as the status line names it.
    QString cutPrefix(const QString& typeName, FormulaCut why) const;
    const FormulaBudget& root() const { return Outer ? *Outer : *this; }
    FormulaBudget& root() { return Outer ? *Outer : *this; }
    // When the formulas must have ended.
    Clock::time_point deadline() const { return root().Deadline; }
    // Time that does not count (the first helper's start).
    void excuse(Clock::duration time) { root().Deadline += time; }
    void noteCut(FormulaCut why);

    ScriptHost& Host;
    FormulaBudget* Outer; // the budget this one shares, or nullptr
    std::chrono::milliseconds Total;
    Clock::time_point Deadline;
    bool Cut = false;
    FormulaCut OtherCut = FormulaCut::None; // the first limit other than the budget
};
