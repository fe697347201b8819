#include "editor/script/FormulaBudget.h"
#include "editor/script/RunExpression.h"

#include "../../support/CraftedDefinitions.h"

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

// A formula that gives nothing because the budget is spent says so; one that
// fails on its own (its own time limit, an error) does not, even under a
// budget, and neither does one without a budget.
TEST(FormulaBudget, AFormulaCutByTheBudgetIsToldFromOneThatFails) {
    const QByteArray endless = CraftedDefinitions::hostileFormula(Hostile::Loop);
    ScriptHost host; // each formula ends at its own limit, far within the budget
    ASSERT_EQ(host.RunExpression(QStringLiteral("6*7")), QStringLiteral("42"));
    bool cut = true;
    {
        const FormulaBudget budget(host, 60s);
        EXPECT_EQ(host.RunExpression(formula(endless, 1), &cut), QString());
        EXPECT_FALSE(cut);
        cut = true;
        EXPECT_EQ(host.RunExpression(QStringLiteral("Math.floor("), &cut), QString());
        EXPECT_FALSE(cut);
    }
    cut = true;
    EXPECT_EQ(host.RunExpression(QStringLiteral("6*7"), &cut), QStringLiteral("42"));
    EXPECT_FALSE(cut);

    ScriptHost patient(30s); // each formula may outlast the budget
    ASSERT_EQ(patient.RunExpression(QStringLiteral("6*7")), QStringLiteral("42"));
    const FormulaBudget budget(patient, 300ms);
    EXPECT_EQ(patient.RunExpression(formula(endless, 1), &cut), QString());
    EXPECT_TRUE(cut);
    cut = false;
    EXPECT_EQ(patient.RunExpression(QStringLiteral("6*7"), &cut), QString());
    EXPECT_TRUE(cut);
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
    const QString slowStart = dir.filePath(QStringLiteral("slow-helper"));
    QFile script(slowStart);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nsleep 3\nexec '" + ScriptHost::formulaHelperPath().toUtf8() + "' \"$@\"\n");
    script.close();
    ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    ScriptHost host(ScriptHost::DefaultTimeLimit, slowStart);
    const FormulaBudget budget(host, 2s);
    EXPECT_EQ(host.RunExpression(QStringLiteral("6*7")), QStringLiteral("42"));
    EXPECT_FALSE(budget.cutShort());
    EXPECT_EQ(host.helperStarts(), 1);
}

} // namespace
