/*
 * The outermost budget registers itself on the script host and clears itself again, so the host
 * only ever points at a root budget. Inner budgets keep a pointer to that root, and their
 * deadline, total and cut state are all read and written through root(). noteCut records what
 * ended each formula, and the message methods turn the recorded cut into status-line text.
 */
#include "editor/script/FormulaBudget.h"

#include "editor/script/RunExpression.h"

FormulaBudget::FormulaBudget(ScriptHost& host)
    : FormulaBudget(host, host.actionBudget()) {}

FormulaBudget::FormulaBudget(ScriptHost& host, std::chrono::milliseconds total)
    : Host(host)
    , Outer(host.Budget)
    , Total(total)
    , Deadline(Clock::now() + total) {
    // An inner budget leaves the host's slot on the root, so its own Total and Deadline are never
    // read.
    if (!Outer)
        Host.Budget = this;
}

FormulaBudget::~FormulaBudget() {
    // Only the root clears the slot, which keeps the outer budget in force when an inner one ends
    // first.
    if (!Outer)
        Host.Budget = nullptr;
}

void FormulaBudget::noteCut(FormulaCut why) {
    FormulaBudget& r = root();
    // A budget cut always counts; any other cut is kept only when it is the first one, so a later
    // TimeLimit cannot hide an earlier Helper.
    if (why == FormulaCut::Budget)
        r.Cut = true;
    else if (r.OtherCut == FormulaCut::None)
        r.OtherCut = why;
}

QString FormulaBudget::cutPrefix(const QString& typeName, FormulaCut why) const {
    switch (why) {
    case FormulaCut::None:
        break;
    case FormulaCut::Budget:
        return QStringLiteral("The %1 definition's formulas were cut short after %2 ms")
            .arg(typeName)
            .arg(total().count());
    case FormulaCut::TimeLimit:
        return QStringLiteral("A formula of the %1 definition was stopped at its time limit of %2 ms")
            .arg(typeName)
            .arg(Host.timeLimit().count());
    case FormulaCut::Helper:
        return QStringLiteral("A formula of the %1 definition got no answer from the formula helper "
                              "(out of memory, or the helper cannot run)")
            .arg(typeName);
    }
    return QString();
}

QString FormulaBudget::cutShortMessage(const QString& typeName) const {
    const FormulaCut why = cut();
    if (why == FormulaCut::None)
        return QString();
    // A budget cut affects every formula that follows it, while any other cut affects just one.
    return cutPrefix(typeName, why) + (why == FormulaCut::Budget
                                           ? QStringLiteral("; the rest show no value.")
                                           : QStringLiteral("; its value is not shown."));
}

QString FormulaBudget::notStoredMessage(const QString& typeName, FormulaCut why) const {
    return cutPrefix(typeName, why) + QStringLiteral("; the value was not stored.");
}
