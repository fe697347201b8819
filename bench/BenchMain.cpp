// One main for the benchmarks: the application object that the windows, the
// link's threads and event loops need, then Google Benchmark, then the one
// table of every road's figure against its floor (BenchTable.h) with the
// machine's load average. With "--table" only the table goes to the standard
// output; each benchmark's name goes to the error output as it starts, and
// Google Benchmark's own report to the file that --benchmark_out names. A
// benchmark that failed (SkipWithError) is named after the table, and the
// program then exits with 1. Run with "--fresh" and a task, the program
// measures that one task in this new process instead (see FreshProcess.h).
#include "BenchTable.h"
#include "FreshProcess.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

// Every benchmark that failed (its own check, through SkipWithError), with
// why: one of them fails the whole run.
using Failures = std::vector<std::string>;

void noteFailures(const std::vector<benchmark::BenchmarkReporter::Run>& runs, Failures& failures) {
    for (const auto& run : runs) {
        if (run.error_occurred)
            failures.push_back(run.benchmark_name() + ": " + run.error_message);
    }
}

// Names each benchmark as it runs, so that a long run shows where it is.
class ProgressReporter : public benchmark::BenchmarkReporter {
public:
    explicit ProgressReporter(Failures& failures)
        : Failed(failures) {}
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        noteFailures(runs, Failed);
        for (const Run& run : runs) {
            std::cerr << "  " << run.benchmark_name();
            if (run.error_occurred)
                std::cerr << "  FAILED: " << run.error_message;
            std::cerr << '\n';
        }
    }

private:
    Failures& Failed;
};

// The report that --benchmark_format chooses, noting the failures too.
class NotingReporter : public benchmark::BenchmarkReporter {
public:
    explicit NotingReporter(Failures& failures)
        : Shown(benchmark::CreateDefaultDisplayReporter())
        , Failed(failures) {}
    bool ReportContext(const Context& context) override { return Shown->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        noteFailures(runs, Failed);
        Shown->ReportRuns(runs);
    }
    void Finalize() override { Shown->Finalize(); }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> Shown;
    Failures& Failed;
};

// The offscreen platform says of every window shown that it cannot pass on
// size hints; in the table's run that is noise among the benchmarks' names.
QtMessageHandler& standardHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    if (standardHandler())
        standardHandler()(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::strcmp(argv[1], "--fresh") == 0)
        return runFreshTask(argc, argv);
    bool tableOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--table") == 0) {
            tableOnly = true;
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            break;
        }
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const QString loadBefore = loadAverage();
    Failures failures;
    if (tableOnly) {
        standardHandler() = qInstallMessageHandler(quietOffscreen);
        ProgressReporter progress(failures);
        benchmark::RunSpecifiedBenchmarks(&progress);
    } else {
        NotingReporter report(failures);
        benchmark::RunSpecifiedBenchmarks(&report);
    }
    benchmark::Shutdown();
    const QString table = BenchTable::text();
    if (!table.isEmpty())
        std::printf("\nload average (1, 5, 15 minutes): %s at the start, %s at the end\n\n%s",
                    qPrintable(loadBefore), qPrintable(loadAverage()), qPrintable(table));
    if (!failures.empty()) {
        std::printf("\n%zu benchmark run(s) FAILED:\n", failures.size());
        for (const std::string& failure : failures)
            std::printf("- %s\n", failure.c_str());
    }
    std::fflush(stdout);
    return failures.empty() ? 0 : 1;
}
