// ovira-formula: evaluates conversion formulas for the script host
// (editor/script/RunExpression.h) under memory and CPU limits, one request
// after another on its standard input and output, until its input ends.
// Argument: the time limit of one evaluation, in milliseconds.
#include "editor/script/FormulaProtocol.h"
#include "formula/FormulaEngine.h"

#include <QCoreApplication>

#include <cstdlib>

#include <sys/resource.h>
#include <unistd.h>
#ifdef __linux__
#include <csignal>
#include <sys/prctl.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define OVIRA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OVIRA_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

void limit(int resource, rlim_t value) {
    const rlimit r{value, value};
    ::setrlimit(resource, &r);
}

double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
#ifdef __linux__
    // Gone with the program that started it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1)
        return 0;
#endif
#ifndef OVIRA_ADDRESS_SANITIZER
    // The address sanitizer reserves far more address space than any limit
    // allows; under it the host's deadline alone bounds a formula.
    limit(RLIMIT_AS, rlim_t(FormulaProtocol::MemoryMegabytes) << 20);
#endif
    limit(RLIMIT_CPU, rlim_t(FormulaProtocol::CpuSeconds));
    limit(RLIMIT_CORE, 0);

    const int timeLimit = argc > 1 ? std::atoi(argv[1]) : 200;
    QCoreApplication app(argc, argv);
    FormulaEngine engine(std::chrono::milliseconds(timeLimit > 0 ? timeLimit : 200));
    if (!FormulaProtocol::writeAll(STDOUT_FILENO, QByteArray(1, FormulaProtocol::Ready)))
        return 1;
    while (const auto expression = FormulaProtocol::readRequest(STDIN_FILENO)) {
        if (!FormulaProtocol::writeAll(STDOUT_FILENO,
                                       FormulaProtocol::encodeReply(engine.evaluate(*expression))))
            return 1;
        // Leave well before the CPU limit could end an evaluation; the host
        // starts a new helper for the next formula.
        if (cpuSeconds() > FormulaProtocol::CpuSeconds / 2)
            return 0;
    }
    return 0;
}
