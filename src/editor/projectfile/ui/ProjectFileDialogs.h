#pragma once

#include "editor/projectfile/ProjectFilePrompts.h"
#include "widgets/MessageBoxPrompts.h"
#include "widgets/OverrideCursor.h"

#include <optional>

class QWidget;

// The project commands' questions as message boxes and their file choices
// as the open and save dialogs.
class ProjectFileDialogs : public ProjectFilePrompts {
public:
    explicit ProjectFileDialogs(QWidget* parent)
        : parent_(parent)
        , boxes_(parent) {}

    bool ask(const QString& question) override { return boxes_.ask(question); }
    void warn(const QString& text) override { boxes_.warn(text); }
    void error(const QString& text) override { boxes_.error(text); }
    Answer askYesNoCancel(const QString& question) override;
    QString chooseOpenFile() override;
    QString chooseSaveFile(const QString& seed) override;
    void workStarted() override { busy_.emplace(); }
    void workEnded() override { busy_.reset(); }

private:
    QWidget* parent_;
    MessageBoxPrompts boxes_;
    std::optional<OverrideCursor> busy_;
};
