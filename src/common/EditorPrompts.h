#pragma once

#include <QString>

// What a model operation needs to ask or tell the user. The main window
// implements it with message boxes; tests answer with a script. The model
// itself never opens a window.
class EditorPrompts {
public:
    virtual ~EditorPrompts() = default;
    // A warning with Yes and No; true for Yes.
    virtual bool ask(const QString& question) = 0;
    // A warning with OK.
    virtual void warn(const QString& text) = 0;
    // An error with OK.
    virtual void error(const QString& text) = 0;
};
