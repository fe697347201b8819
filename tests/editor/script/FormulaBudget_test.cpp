#include "editor/script/FormulaBudget.h"
#include "editor/script/RunExpression.h"

#include "../../support/CraftedDefinitions.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QThread>

namespace {

using namespace std::chrono_literals;
using CraftedDefinitions::Hostile;

QString formula(const QByteArray& text, int value) {
    return QString::fromLatin1(text).replace(QStringLiteral("[Value]"), QString::number(value));
}

// Ten formulas of 100 ms each against a budget of 300 ms: the first ones
// give their values, the rest nothing, and the budget says it cut them.
TEST(FormulaBudget, OnceSpentTheRemainingFormulasGiveNothing) {
    ScriptHost host;
    ASSERT_EQ(host.RunExpression(QStringLiteral("6*7")), QStringLiteral("42"));
    QStringList results;
    bool cut = false;
    {
        const FormulaBudget budget(host, 300ms);
        for (int i = 0; i < 10; ++i)
            results.append(host.RunExpression(formula(CraftedDefinitions::slowFormula(100), i + 1)));
        cut = budget.cutShort();
    }
    EXPECT_TRUE(cut);
    EXPECT_EQ(results.first(), QStringLiteral("1"));
    EXPECT_EQ(results.last(), QString());
    EXPECT_GT(results.count(QString()), 5) << results.join(QLatin1Char(',')).toStdString();
    // Without a budget the host works as before.
    EXPECT_EQ(host.RunExpression(formula(CraftedDefinitions::slowFormula(100), 7)), QStringLiteral("7"));
}

TEST(FormulaBudget, OrdinaryFormulasAreNotCutShort) {
    ScriptHost host;
    const FormulaBudget budget(host);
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

// An inner budget shares the outer one's time: what it cuts, the outer
// one reports.
TEST(FormulaBudget, NestedBudgetsShareOneTotal) {
    ScriptHost host;
    ASSERT_EQ(host.RunExpression(QStringLiteral("6*7")), QStringLiteral("42"));
    const FormulaBudget outer(host, 250ms);
    {
        const FormulaBudget inner(host, 10s);
        EXPECT_EQ(host.RunExpression(formula(CraftedDefinitions::slowFormula(100), 1)), QStringLiteral("1"));
        EXPECT_EQ(inner.total(), 250ms);
    }
    EXPECT_FALSE(outer.cutShort());
    {
        const FormulaBudget inner(host, 10s);
        EXPECT_EQ(host.RunExpression(formula(CraftedDefinitions::slowFormula(190), 2)), QString());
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

// Starting the first helper is the program's own cost, not the formulas'.
TEST(FormulaBudget, TheFirstHelperStartDoesNotCount) {
    ScriptHost host;
    const FormulaBudget budget(host, 200ms);
    EXPECT_EQ(host.RunExpression(QStringLiteral("6*7")), QStringLiteral("42"));
    EXPECT_FALSE(budget.cutShort());
    EXPECT_EQ(host.helperStarts(), 1);
}

} // namespace
