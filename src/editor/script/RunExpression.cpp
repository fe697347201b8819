#include "editor/script/RunExpression.h"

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

ScriptHost::ScriptHost(std::chrono::milliseconds timeLimit, const QString& helperPath)
    : TimeLimit(timeLimit)
    , HelperPath(helperPath) {}

ScriptHost::~ScriptHost() {
    stopHelper();
}

bool ScriptHost::startHelper() {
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
        ::kill(Pid, SIGKILL);
        while (::waitpid(Pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    Pid = -1;
    Channel = -1;
    Ready = false;
}

bool ScriptHost::helperReady() {
    if (Unavailable)
        return false;
    if (Ready) {
        // A helper that left after the last formula (it does when its CPU
        // time grows) shows as the end of its stream.
        pollfd p{Channel, POLLIN, 0};
        if (::poll(&p, 1, 0) == 0)
            return true;
        stopHelper();
    }
    if (Channel < 0 && !startHelper()) {
        Unavailable = true;
        qWarning("The formula helper %s cannot be started: formulas give no values.", qPrintable(HelperPath));
        return false;
    }
    char ready = 0;
    if (!FormulaProtocol::readExactly(Channel, &ready, 1,
                                      std::chrono::steady_clock::now() + FormulaProtocol::StartTimeOut) ||
        ready != FormulaProtocol::Ready) {
        stopHelper();
        Unavailable = true;
        qWarning("The formula helper %s does not start: formulas give no values.", qPrintable(HelperPath));
        return false;
    }
    Ready = true;
    return true;
}

QString ScriptHost::RunExpression(const QString& expression) {
    const QByteArray utf8 = expression.toUtf8();
    if (utf8.size() > FormulaProtocol::MaxExpressionBytes || !helperReady())
        return QString();
    const auto deadline = std::chrono::steady_clock::now() + TimeLimit + FormulaProtocol::AnswerGrace;
    if (FormulaProtocol::writeAll(Channel, FormulaProtocol::encodeRequest(utf8))) {
        if (const auto reply = FormulaProtocol::readReply(Channel, deadline))
            return reply->value_or(QString());
    }
    // Past the limit, or out of memory: this helper is done. The next one
    // starts now, so that it is ready by the next formula.
    stopHelper();
    startHelper();
    return QString();
}
