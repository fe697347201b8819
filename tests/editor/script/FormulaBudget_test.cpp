#include "editor/script/FormulaBudget.h"
#include "editor/script/RunExpression.h"

#include "../../support/CraftedDefinitions.h"
#include "../../support/StandInHelper.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

namespace {

using namespace std::chrono_literals;
using CraftedDefinitions::Hostile;

QString formula(const QByteArray& text, int value) {
    return QString::fromLatin1(text).replace(QStringLiteral("[Value]"), QString::number(value));
}

// Quick formulas, then formulas that never end. Each endless one runs into
// its own 200 ms limit at the least, so ten of them spend a budget of one
// second however fast the machine is, while the quick ones fit in it however
// slow it is: the quick ones give their values, the endless ones nothing, and
// the budget says it cut them.
TEST(FormulaBudget, OnceSpentTheRemainingFormulasGiveNothing) {
    ScriptHost host;
    ASSERT_EQ(host.RunExpression(QStringLiteral("6*7")), QStringLiteral("42"));
    const QByteArray endless = CraftedDefinitions::hostileFormula(Hostile::Loop);
    QStringList results;
    bool cut = false;
    {
        const FormulaBudget budget(host, 1s);
        results.append(host.RunExpression(QStringLiteral("1*1")));
        results.append(host.RunExpression(QStringLiteral("2*1")));
        for (int i = 0; i < 10; ++i)
            results.append(host.RunExpression(formula(endless, i)));
        cut = budget.cutShort();
    }
    EXPECT_TRUE(cut);
    EXPECT_EQ(results.mid(0, 2), QStringList({"1", "2"}));
    EXPECT_EQ(results.count(QString()), 10) << results.join(QLatin1Char(',')).toStdString();
    // Without a budget the host works as before.
    EXPECT_EQ(host.RunExpression(QStringLiteral("7*1")), QStringLiteral("7"));
}

// Under a budget, quick formulas give what they give without one. The
// budget is generous so that a slow or busy machine cannot spend it.
TEST(FormulaBudget, OrdinaryFormulasAreNotCutShort) {
    ScriptHost host;
    const FormulaBudget budget(host, 60s);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(host.RunExpression(QStringLiteral("%1/2").arg(2 * i)), QString::number(i));
    EXPECT_FALSE(budget.cutShort());
}

// Hostile formulas: each one alone ends at its own limit, but many of them
// end together with the budget. The wait for the helper that replaces one a
// formula ended counts, so only a few helpers are started.
TEST(FormulaBudget, HostileFormulasEndWithTheBudget) {
    ScriptHost host;
    ASSERT_EQ(host.RunExpression(QStringLiteral("6*7")), QStringLiteral("42"));
    constexpr int Count = 30;
    for (const Hostile kind : CraftedDefinitions::AllHostile) {
        const QByteArray text = CraftedDefinitions::hostileFormula(kind);
        SCOPED_TRACE(text.toStdString());
        const int startsBefore = host.helperStarts();
        {
            const FormulaBudget budget(host, 300ms);
            for (int i = 0; i < Count; ++i)
                EXPECT_EQ(host.RunExpression(formula(text, i)), QString());
        }
        EXPECT_LT(host.helperStarts() - startsBefore, Count / 2);
        // The host recovers for the next action (a generous budget: it may
        // wait for a new helper to start on a loaded machine).
        const FormulaBudget next(host, 20s);
        EXPECT_EQ(host.RunExpression(QStringLiteral("6*7")), QStringLiteral("42"));
        EXPECT_FALSE(next.cutShort());
    }
}

// A formula that a limit ended says which limit it was, and the budget
// remembers it; one that fails on its own (an error, an exception, no value)
// is not cut, under a budget or without one. With a generous budget an
// endless formula always meets its own time limit first (the helper's
// watchdog, or the host's deadline a little later); with a time limit far
// beyond the budget, always the budget.
TEST(FormulaBudget, AFormulaCutByALimitIsToldFromOneThatFails) {
    const QByteArray endless = CraftedDefinitions::hostileFormula(Hostile::Loop);
    ScriptHost host; // the default time limit, far within the budget
    ASSERT_EQ(host.RunExpression(QStringLiteral("6*7")), QStringLiteral("42"));
    {
        const FormulaBudget budget(host, 60s);
        for (const char* failing : {"Math.floor(", "throw 5", "null", "undefined"}) {
            const FormulaResult r = host.evaluate(QString::fromLatin1(failing));
            EXPECT_EQ(r.text, QString()) << failing;
            EXPECT_EQ(r.cut, FormulaCut::None) << failing;
        }
        EXPECT_EQ(budget.cut(), FormulaCut::None);
        const FormulaResult r = host.evaluate(formula(endless, 1));
        EXPECT_EQ(r.text, QString());
        EXPECT_EQ(r.cut, FormulaCut::TimeLimit);
        EXPECT_TRUE(r.isCut());
        EXPECT_FALSE(budget.cutShort());
        EXPECT_EQ(budget.cut(), FormulaCut::TimeLimit);
        EXPECT_EQ(
            budget.notStoredMessage(QStringLiteral("Odd"), r.cut),
            "A formula of the Odd definition was stopped at its time limit of 200 ms; the value was not "
            "stored.");
        EXPECT_EQ(budget.cutShortMessage(QStringLiteral("Odd")),
                  "A formula of the Odd definition was stopped at its time limit of 200 ms; its value is not "
                  "shown.");
        // The helper lives on after its watchdog stopped a formula.
        EXPECT_EQ(host.evaluate(QStringLiteral("6*7")).text, QStringLiteral("42"));
    }
    // Without a budget, too.
    EXPECT_EQ(host.evaluate(formula(endless, 2)).cut, FormulaCut::TimeLimit);
    EXPECT_EQ(host.evaluate(QStringLiteral("Math.floor(")).cut, FormulaCut::None);
    const FormulaResult value = host.evaluate(QStringLiteral("6*7"));
    EXPECT_EQ(value.text, QStringLiteral("42"));
    EXPECT_FALSE(value.isCut());

    ScriptHost patient(30s); // each formula may outlast the budget
    ASSERT_EQ(patient.RunExpression(QStringLiteral("6*7")), QStringLiteral("42"));
    const FormulaBudget budget(patient, 300ms);
    EXPECT_EQ(patient.evaluate(formula(endless, 1)).cut, FormulaCut::Budget);
    const FormulaResult spent = patient.evaluate(QStringLiteral("6*7"));
    EXPECT_EQ(spent.text, QString());
    EXPECT_EQ(spent.cut, FormulaCut::Budget);
    EXPECT_EQ(budget.cut(), FormulaCut::Budget);
    EXPECT_EQ(budget.notStoredMessage(QStringLiteral("Odd"), spent.cut),
              "The Odd definition's formulas were cut short after 300 ms; the value was not stored.");
}

// A helper that ends without an answer (at its memory limit, or killed) or
// that cannot run leaves the value unknown as well.
TEST(FormulaBudget, AFormulaWithoutAnAnswerFromTheHelperIsCut) {
    QTemporaryDir dir;
    // Says it is ready, then ends as soon as a request comes, as a helper
    // that runs out of memory does.
    ScriptHost ending(ScriptHost::DefaultTimeLimit,
                      standInHelper(dir, "ending-helper", "printf R\nhead -c 1 >/dev/null\n"));
    {
        const FormulaBudget budget(ending, 60s);
        const FormulaResult r = ending.evaluate(QStringLiteral("1+2"));
        EXPECT_EQ(r.text, QString());
        EXPECT_EQ(r.cut, FormulaCut::Helper);
        EXPECT_EQ(budget.cut(), FormulaCut::Helper);
        EXPECT_EQ(budget.notStoredMessage(QStringLiteral("Odd"), r.cut),
                  "A formula of the Odd definition got no answer from the formula helper (out of memory, or "
                  "the helper cannot run); the value was not stored.");
    }

    ScriptHost missing(ScriptHost::DefaultTimeLimit, QStringLiteral("/nonexistent/ovira-formula"));
    const FormulaResult r = missing.evaluate(QStringLiteral("1+2"));
    EXPECT_EQ(r.text, QString());
    EXPECT_EQ(r.cut, FormulaCut::Helper);
}

// An inner budget shares the outer one's time: what it cuts, the outer
// one reports.
TEST(FormulaBudget, NestedBudgetsShareOneTotal) {
    ScriptHost host;
    ASSERT_EQ(host.RunExpression(QStringLiteral("6*7")), QStringLiteral("42"));
    const FormulaBudget outer(host, 1s);
    {
        const FormulaBudget inner(host, 10s);
        EXPECT_EQ(host.RunExpression(QStringLiteral("1*1")), QStringLiteral("1"));
        EXPECT_EQ(inner.total(), 1s);
    }
    EXPECT_FALSE(outer.cutShort());
    {
        const FormulaBudget inner(host, 10s);
        const QByteArray endless = CraftedDefinitions::hostileFormula(Hostile::Loop);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(host.RunExpression(formula(endless, i)), QString());
        EXPECT_TRUE(inner.cutShort());
    }
    EXPECT_TRUE(outer.cutShort());
    EXPECT_TRUE(outer.cutShortMessage(QStringLiteral("Relay4")).contains(QLatin1String("Relay4")));
}

// The budget runs from the start of the action: time spent beside the
// formulas (building controls) counts.
TEST(FormulaBudget, TimeBesideTheFormulasCounts) {
    ScriptHost host;
    ASSERT_EQ(host.RunExpression(QStringLiteral("6*7")), QStringLiteral("42"));
    const FormulaBudget budget(host, 100ms);
    QThread::msleep(150);
    EXPECT_EQ(host.RunExpression(QStringLiteral("6*7")), QString());
    EXPECT_TRUE(budget.cutShort());
}

// Starting the first helper is the program's own cost, not the formulas':
// a helper that takes three seconds to start leaves the whole budget of two
// seconds to the formula.
TEST(FormulaBudget, TheFirstHelperStartDoesNotCount) {
    QTemporaryDir dir;
    const QString slowStart = standInHelper(
        dir, "slow-helper", "sleep 3\nexec '" + ScriptHost::formulaHelperPath().toUtf8() + "' \"$@\"\n");
    ASSERT_FALSE(slowStart.isEmpty());

    ScriptHost host(ScriptHost::DefaultTimeLimit, slowStart);
    const FormulaBudget budget(host, 2s);
    EXPECT_EQ(host.RunExpression(QStringLiteral("6*7")), QStringLiteral("42"));
    EXPECT_FALSE(budget.cutShort());
    EXPECT_EQ(host.helperStarts(), 1);
}

} // namespace
