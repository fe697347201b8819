#pragma once

#include <QString>

#include <vector>

// One named formula of the quick calculator: a JavaScript expression in
// which "[input]" stands for the typed value. Names need not be unique.
struct QCalcFormula {
    QString name;
    QString formula;
    friend bool operator==(const QCalcFormula&, const QCalcFormula&) = default;
};

using QCalcFormulas = std::vector<QCalcFormula>;

// The formulas a first run starts with: the 10-bit reading of an LM335
// temperature sensor at a 5 V reference to degrees and back.
inline QCalcFormulas builtInQCalcFormulas() {
    return {
        {QStringLiteral("LM335 -> C"), QStringLiteral("([input] * 500 / 1023) - 273")},
        {QStringLiteral("C -> LM335"), QStringLiteral("([input] + 273) * 1023 / 500")},
        {QStringLiteral("LM335 -> F"), QStringLiteral("(([input] * 500 / 1023) - 273) * 1.8 + 32")},
        {QStringLiteral("F -> LM335"), QStringLiteral("(([input] - 32) / 1.8 + 273) * 1023 / 500")},
    };
}
