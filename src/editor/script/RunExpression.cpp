#include "editor/script/RunExpression.h"

#include "editor/script/FormulaBudget.h"
#include "editor/script/FormulaProtocol.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const char* const HelperName = "ovira-formula";

} // namespace

QString ScriptHost::formulaHelperPath() {
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(HelperName));
    if (QFileInfo(beside).isExecutable())
        return beside;
#ifdef OVIRA_FORMULA_HELPER_BUILT
    return QStringLiteral(OVIRA_FORMULA_HELPER_BUILT);
#else
    return beside;
#endif
}

namespace {

// OVIRA_FORMULA_ACTION_BUDGET_MS lets a test run give every window action a
// longer budget than a user's, so that a slow or busy machine cannot cut
// ordinary formulas short; a value that is not a positive number is ignored.
std::chrono::milliseconds actionBudgetFromEnvironment() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("OVIRA_FORMULA_ACTION_BUDGET_MS", &ok);
    return ok && ms > 0 ? std::chrono::milliseconds(ms) : FormulaBudget::PanelTotal;
}

} // namespace

ScriptHost::ScriptHost(std::chrono::milliseconds timeLimit, const QString& helperPath)
    : TimeLimit(timeLimit)
    , HelperPath(helperPath)
    , ActionBudget(actionBudgetFromEnvironment()) {}

ScriptHost::~ScriptHost() {
    stopHelper();
    reapStopped(true);
}

bool ScriptHost::startHelper() {
    reapStopped(false);
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return false;
    const QByteArray program = QFile::encodeName(HelperPath);
    const QByteArray limit = QByteArray::number(qint64(TimeLimit.count()));
    char* const argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(limit.constData()),
                          nullptr};
    // The helper talks on its standard input and output; what it might say on
    // its error output (an engine that runs out of memory) goes nowhere.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    if (failed != 0) {
        ::close(pair[0]);
        return false;
    }
    Pid = pid;
    Channel = pair[0];
    Ready = false;
    ++Starts;
    return true;
}

void ScriptHost::stopHelper() {
    if (Channel >= 0)
        ::close(Channel);
    if (Pid > 0) {
        // A helper that took all its memory needs a moment to end: the window
        // does not wait for it, it is collected later.
        ::kill(Pid, SIGKILL);
        Stopped.push_back(Pid);
        reapStopped(false);
    }
    Pid = -1;
    Channel = -1;
    Ready = false;
}

void ScriptHost::replaceHelper() {
    stopHelper();
    startHelper();
}

void ScriptHost::reapStopped(bool wait) {
    std::erase_if(Stopped, [wait](pid_t pid) {
        for (;;) {
            const pid_t done = ::waitpid(pid, nullptr, wait ? 0 : WNOHANG);
            if (done < 0 && errno == EINTR)
                continue;
            return done != 0; // ended, or not ours to wait for any more
        }
    });
}

ScriptHost::Readiness ScriptHost::helperReady(std::optional<Clock::time_point> budgetEnd,
                                              Clock::duration& excused) {
    if (Unavailable)
        return Readiness::Unavailable;
    if (Ready) {
        // A helper that left after the last formula (it does when its CPU
        // time grows) shows as the end of its stream.
        pollfd p{Channel, POLLIN, 0};
        if (::poll(&p, 1, 0) == 0)
            return Readiness::Ready;
        stopHelper();
    }
    const Clock::time_point waitStart = Clock::now();
    if (Channel < 0 && !startHelper()) {
        Unavailable = true;
        qWarning("The formula helper %s cannot be started: formulas give no values.", qPrintable(HelperPath));
        return Readiness::Unavailable;
    }
    // Only the first helper's start is the program's own; a later one was
    // made necessary by a formula and is waited for within the budget.
    const bool first = Starts == 1;
    Clock::time_point deadline = waitStart + FormulaProtocol::StartTimeOut;
    const bool budgetFirst = !first && budgetEnd && *budgetEnd < deadline;
    if (budgetFirst)
        deadline = *budgetEnd;
    char ready = 0;
    const bool started = FormulaProtocol::readExactly(Channel, &ready, 1, deadline);
    if (first)
        excused = Clock::now() - waitStart;
    if (!started && budgetFirst && Clock::now() >= deadline)
        return Readiness::NotYet; // still starting; the next formula may find it ready
    if (!started || ready != FormulaProtocol::Ready) {
        stopHelper();
        Unavailable = true;
        qWarning("The formula helper %s does not start: formulas give no values.", qPrintable(HelperPath));
        return Readiness::Unavailable;
    }
    Ready = true;
    return Readiness::Ready;
}

FormulaResult ScriptHost::evaluate(const QString& expression) {
    // Nothing to evaluate has no value (fields without a formula): no round
    // trip for it.
    if (expression.trimmed().isEmpty())
        return {};
    const QByteArray utf8 = expression.toUtf8();
    if (utf8.size() > FormulaProtocol::MaxExpressionBytes)
        return {};
    std::optional<Clock::time_point> budgetEnd;
    if (Budget) {
        if (Clock::now() >= Budget->deadline()) {
            Budget->noteCut(FormulaCut::Budget);
            return {QString(), FormulaCut::Budget};
        }
        budgetEnd = Budget->deadline();
    }
    Clock::duration excused{};
    FormulaResult result;
    switch (helperReady(budgetEnd, excused)) {
    case Readiness::Unavailable:
        result.cut = FormulaCut::Helper;
        break;
    case Readiness::NotYet:
        result.cut = FormulaCut::Budget;
        break;
    case Readiness::Ready: {
        Clock::time_point deadline = Clock::now() + TimeLimit + FormulaProtocol::AnswerGrace;
        if (budgetEnd)
            *budgetEnd += excused;
        const bool budgetFirst = budgetEnd && *budgetEnd < deadline;
        if (budgetFirst)
            deadline = *budgetEnd;
        std::optional<FormulaProtocol::Reply> reply;
        if (FormulaProtocol::writeAll(Channel, FormulaProtocol::encodeRequest(utf8)))
            reply = FormulaProtocol::readReply(Channel, deadline);
        if (reply) {
            if (reply->status == FormulaProtocol::Interrupted)
                result.cut = FormulaCut::TimeLimit;
            else
                result.text = reply->value;
        } else {
            // Past the limit or the budget (one long built-in call), or the
            // helper ended without an answer (out of memory): this helper is
            // done.
            if (Clock::now() < deadline)
                result.cut = FormulaCut::Helper;
            else
                result.cut = budgetFirst ? FormulaCut::Budget : FormulaCut::TimeLimit;
            replaceHelper();
        }
        break;
    }
    }
    if (Budget) {
        Budget->excuse(excused);
        Budget->noteCut(result.cut);
    }
    return result;
}
