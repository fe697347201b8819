#include "editor/script/RunExpression.h"

#include "support/CaseName.h"
#include "support/StandInHelper.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

namespace {

struct ExpressionCase {
    const char* name;
    const char* expression;
    const char* result;
};

void PrintTo(const ExpressionCase& c, std::ostream* os) {
    *os << c.expression;
}

class RunExpressionResults : public ::testing::TestWithParam<ExpressionCase> {};

TEST_P(RunExpressionResults, GivesTheValueAsTextOrNothing) {
    ScriptHost host;
    EXPECT_EQ(host.RunExpression(QString::fromUtf8(GetParam().expression)),
              QString::fromUtf8(GetParam().result));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunExpressionResults,
    ::testing::Values(ExpressionCase{"Sum", "1+2", "3"}, ExpressionCase{"Fraction", "41/2", "20.5"},
                      ExpressionCase{"LongFraction", "(600 * 500 / 1023) - 273", "20.25513196480938"},
                      ExpressionCase{"Text", "'a' + 'b'", "ab"},
                      ExpressionCase{"SyntaxErrorGivesNothing", "1 +", ""},
                      ExpressionCase{"UnknownNameGivesNothing", "nosuchname * 2", ""},
                      ExpressionCase{"ThrowGivesNothing", "throw 5", ""},
                      ExpressionCase{"UndefinedGivesNothing", "undefined", ""},
                      ExpressionCase{"NullGivesNothing", "null", ""},
                      ExpressionCase{"EmptyGivesNothing", "", ""},
                      ExpressionCase{"BlanksGiveNothing", " \n ", ""},
                      // No extensions: nothing beyond the language itself.
                      ExpressionCase{"NoExtensions", "typeof console + typeof qsTr + typeof print",
                                     "undefinedundefinedundefined"}),
    CaseName());

TEST(RunExpression, InterruptsALoopingFormulaAndRecovers) {
    ScriptHost host(std::chrono::milliseconds(50));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(host.RunExpression(QStringLiteral("while (true) {}")), QString());
    EXPECT_LT(timer.elapsed(), 5000);
    // Its value is unknown, which a formula without one is not.
    EXPECT_EQ(host.evaluate(QStringLiteral("while (true) {}")).cut, FormulaCut::TimeLimit);
    EXPECT_EQ(host.evaluate(QStringLiteral("1 +")).cut, FormulaCut::None);
    // The next formula runs normally and is not cut short by the old alarm.
    EXPECT_EQ(host.RunExpression(QStringLiteral("var s = 0; for (var i = 0; i < 1000; ++i) s += i; s")),
              QStringLiteral("499500"));
    EXPECT_EQ(host.RunExpression(QStringLiteral("for (;;) {}")), QString());
    EXPECT_EQ(host.RunExpression(QStringLiteral("6*7")), QStringLiteral("42"));
}

// One long built-in call cannot be interrupted inside the engine: it ends
// with the helper process, at its memory limit or at the host's deadline,
// and the next formula runs in a new helper.
TEST(RunExpression, FormulasAreBoundedInTimeAndMemory) {
    ScriptHost host;
    EXPECT_EQ(host.RunExpression(QStringLiteral("6*7")), QStringLiteral("42"));
    const struct {
        const char* what;
        const char* formula;
        bool cut; // ended by a limit, not by the formula itself
    } cases[] = {
        {"one long built-in call", "'x'.repeat(1<<28).length", true},
        {"memory taken in a loop", "var a = []; for (;;) a.push('x'.repeat(1 << 20) + a.length); a.length",
         true},
        {"a value too long to be a shown number", "'y'.repeat(100000)", false},
    };
    for (const auto& c : cases) {
        QElapsedTimer timer;
        timer.start();
        const FormulaResult r = host.evaluate(QString::fromLatin1(c.formula));
        EXPECT_EQ(r.text, QString()) << c.what;
        EXPECT_EQ(r.isCut(), c.cut) << c.what << ": " << int(r.cut);
        EXPECT_LT(timer.elapsed(), 2000) << c.what;
        EXPECT_EQ(host.RunExpression(QStringLiteral("6*7")), QStringLiteral("42")) << c.what;
    }
    EXPECT_GE(host.helperStarts(), 2) << "a helper past its limits was replaced";
}

// The helper's answer says how a formula ended: with a value, without one,
// or stopped at its time limit, which leaves its value unknown; an answer
// that is none of these is no answer. Each formula may run far longer than
// the test, so only the answer can tell the time limit.
TEST(RunExpression, TheHelpersAnswerSaysHowAFormulaEnded) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        const char* reply;
        const char* text;
        FormulaCut cut;
    } cases[] = {
        {"value", "V\\003\\000\\000\\000abc", "abc", FormulaCut::None},
        {"no-value", "N\\000\\000\\000\\000", "", FormulaCut::None},
        {"interrupted", "I\\000\\000\\000\\000", "", FormulaCut::TimeLimit},
        {"unknown-status", "X\\000\\000\\000\\000", "", FormulaCut::Helper},
        {"no-value-with-text", "N\\001\\000\\000\\0003", "", FormulaCut::Helper},
    };
    for (const auto& c : cases) {
        ScriptHost host(std::chrono::minutes(10), answeringHelper(dir, c.name, c.reply));
        const FormulaResult r = host.evaluate(QStringLiteral("1+2"));
        EXPECT_EQ(r.text, QString::fromLatin1(c.text)) << c.name;
        EXPECT_EQ(r.cut, c.cut) << c.name;
    }
}

TEST(RunExpression, WithoutItsHelperAFormulaGivesNothing) {
    ScriptHost host(ScriptHost::DefaultTimeLimit, QStringLiteral("/nonexistent/ovira-formula"));
    EXPECT_EQ(host.RunExpression(QStringLiteral("1+2")), QString());
    EXPECT_EQ(host.RunExpression(QStringLiteral("1+2")), QString());
    EXPECT_EQ(host.helperStarts(), 0);
}

} // namespace
