#pragma once

#include <QString>

#include <random>

// A random code for Quorsel remote controls: eight letters, each L, N or H.
template <typename Generator> QString makeQuorselCode(Generator& generator) {
    static constexpr char Letters[3] = {'L', 'N', 'H'};
    std::uniform_int_distribution<int> pick(0, 2);
    QString code;
    for (int i = 0; i < 8; ++i)
        code += QLatin1Char(Letters[pick(generator)]);
    return code;
}
