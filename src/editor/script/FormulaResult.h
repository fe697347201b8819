#pragma once

#include <QString>

// Which limit of the program ended a formula before it could give its
// value. Such a formula's value is unknown, which is not the same as having
// none: a formula that fails on its own (an error, an exception, no value)
// ends with FormulaCut::None and an empty text.
enum class FormulaCut {
    None,
    // Its own time limit: the helper's watchdog stopped the engine's code,
    // or the host stopped the helper in one long built-in call.
    TimeLimit,
    // The open FormulaBudget of the window action was spent.
    Budget,
    // The helper ended without an answer (its memory limit), or no helper
    // can run.
    Helper,
};

// What the script host made of one expression.
struct FormulaResult {
    // The value as text; empty when it has none or was cut.
    QString text;
    FormulaCut cut = FormulaCut::None;

    bool isCut() const { return cut != FormulaCut::None; }
};
