#pragma once

// The model's questions answered yes, its warnings and errors dropped: the
// benchmarks make their projects as a user who agrees to everything.
#include "common/EditorPrompts.h"

class SilentPrompts : public EditorPrompts {
public:
    bool ask(const QString&) override { return true; }
    void warn(const QString&) override {}
    void error(const QString&) override {}
};
