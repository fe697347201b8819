/*
 * Runs a helper program as a child process and talks to it in newline-ended lines, with every wait
 * bounded by a deadline. The start time is read on the monotonic clock just before the process
 * starts, so times the helper reports on that clock include its launch. readLine is the one wait
 * on output; expect builds on it, and finish and the destructor both end the helper by closing its
 * input.
 */
#include "PeerProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>

#include <ctime>

long long monotonicNowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    // For example, 2 s and 500 ns gives 2,000,000,500, the same scale the peers report in.
    return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

QString helperProgram(const char* name) {
    // The helper must sit in the same directory as the running benchmark executable.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
}

PeerProcess::PeerProcess(const QString& program, const QStringList& arguments,
                         const QProcessEnvironment& environment) {
    Process.setProcessEnvironment(environment);
    Process.setProgram(program);
    Process.setArguments(arguments);
    StartNs = monotonicNowNs();
    Process.start();
    // A failed or slow start is not thrown: Started is simply false after 30 s.
    Started = Process.waitForStarted(30'000);
}

PeerProcess::~PeerProcess() {
    if (Process.state() != QProcess::NotRunning) {
        Process.closeWriteChannel(); // the peers end when their input ends
        if (!Process.waitForFinished(5'000)) {
            Process.kill();
            Process.waitForFinished(5'000);
        }
    }
}

std::optional<QByteArray> PeerProcess::readLine(int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!Process.canReadLine()) {
        // Once the process has ended, leftover bytes without a newline are still returned as a
        // last line; with no bytes left there is nothing to return.
        if (Process.state() == QProcess::NotRunning && !Process.canReadLine()) {
            if (Process.bytesAvailable() == 0)
                return std::nullopt;
            break; // a last line without its end
        }
        if (deadline.hasExpired())
            return std::nullopt;
        // With 0 ms the deadline has already expired, so only a line already in the buffer is
        // returned and nothing waits.
        Process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    QByteArray line = Process.readLine();
    if (line.endsWith('\n'))
        line.chop(1);
    return line;
}

std::optional<QList<QByteArray>> PeerProcess::expect(const QByteArray& word, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    // Each read gets what is left of the whole deadline, at least 1 ms; lines that match neither
    // case are skipped.
    while (const auto line = readLine(int(std::max<qint64>(1, deadline.remainingTime())))) {
        // The word must stand whole, alone or followed by a blank, so "step" does not match a line
        // starting "steps".
        if (line->startsWith(word + ' ') || *line == word)
            return line->split(' ');
        if (line->startsWith("error"))
            return std::nullopt;
    }
    return std::nullopt;
}

void PeerProcess::writeLine(const QByteArray& line) {
    Process.write(line + '\n');
    Process.waitForBytesWritten(5'000);
}

bool PeerProcess::finish(int milliseconds) {
    // True only for a normal exit with code 0 within the time.
    Process.closeWriteChannel();
    return Process.waitForFinished(milliseconds) && Process.exitStatus() == QProcess::NormalExit &&
           Process.exitCode() == 0;
}

QString PeerProcess::errors() {
    return QString::fromLocal8Bit(Process.readAllStandardError());
}
