#include "editor/script/FormulaBudget.h"

#include "editor/script/RunExpression.h"

FormulaBudget::FormulaBudget(ScriptHost& host)
    : FormulaBudget(host, host.actionBudget()) {}

FormulaBudget::FormulaBudget(ScriptHost& host, std::chrono::milliseconds total)
    : Host(host)
    , Outer(host.Budget)
    , Total(total)
    , Deadline(Clock::now() + total) {
    if (!Outer)
        Host.Budget = this;
}

FormulaBudget::~FormulaBudget() {
    if (!Outer)
        Host.Budget = nullptr;
}

QString FormulaBudget::cutShortPrefix(const QString& typeName) const {
    return QStringLiteral("The %1 definition's formulas were cut short after %2 ms")
        .arg(typeName)
        .arg(total().count());
}

QString FormulaBudget::cutShortMessage(const QString& typeName) const {
    return cutShortPrefix(typeName) + QStringLiteral("; the rest show no value.");
}

QString FormulaBudget::notStoredMessage(const QString& typeName) const {
    return cutShortPrefix(typeName) + QStringLiteral("; the value was not stored.");
}
