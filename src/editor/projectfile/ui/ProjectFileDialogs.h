/*
 * Implements the project prompts with Qt widgets for the given parent window. Yes/no questions,
 * warnings and errors go to a MessageBoxPrompts that shares that parent; the three-way question
 * and the file choices are built in the source file. workStarted and workEnded bracket long work
 * by creating and destroying an OverrideCursor held in an optional.
 */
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
        : Parent(parent)
        , Boxes(parent) {}

    bool ask(const QString& question) override { return Boxes.ask(question); }
    void warn(const QString& text) override { Boxes.warn(text); }
    void error(const QString& text) override { Boxes.error(text); }
    Answer askYesNoCancel(const QString& question) override;
    QString chooseOpenFile() override;
    QString chooseSaveFile(const QString& seed) override;
    // A repeated workStarted replaces the held cursor object instead of adding a second one.
    void workStarted() override { Busy.emplace(); }
    void workEnded() override { Busy.reset(); }

private:
    QWidget* Parent;
    MessageBoxPrompts Boxes;
    std::optional<OverrideCursor> Busy;
};
