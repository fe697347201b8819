#pragma once

#include "common/EditorPrompts.h"

class QWidget;

// The model's questions and warnings as modal message boxes.
class MessageBoxPrompts : public EditorPrompts {
public:
    explicit MessageBoxPrompts(QWidget* parent)
        : Parent(parent) {}
    bool ask(const QString& question) override;
    void warn(const QString& text) override;
    void error(const QString& text) override;

private:
    QWidget* Parent;
};
