#pragma once

// A program of the benchmarks' own run as a process of its own (the peers,
// the bare window, the probe), spoken to in lines on its standard input and
// output. Its start time is taken on the system's monotonic clock just
// before the process is started, so a figure it reports on that clock
// includes the whole process.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

class PeerProcess {
public:
    PeerProcess(const QString& program, const QStringList& arguments,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool started() const { return Started; }
    long long startNs() const { return StartNs; }

    // The next line it writes, without its end; nothing when it ended first
    // or the time ran out.
    std::optional<QByteArray> readLine(int milliseconds = 60'000);
    // The next line that begins with `word` and a blank, split at the blanks.
    std::optional<QList<QByteArray>> expect(const QByteArray& word, int milliseconds = 60'000);
    void writeLine(const QByteArray& line);
    // Waits for it to end; false when it did not end well in time.
    bool finish(int milliseconds = 60'000);
    // What it said on its error output.
    QString errors();

private:
    QProcess Process;
    long long StartNs = 0;
    bool Started = false;
};

// The system's monotonic clock in nanoseconds, as the peers read it.
long long monotonicNowNs();

// Where the helper programs are, beside the benchmark program.
QString helperProgram(const char* name);
