#pragma once

#include "editor/projectfile/ProjectFilePrompts.h"

#include <QStringList>

// Answers the project commands from a script and records what they asked,
// so that no test ever shows a real dialog.
class FakeFilePrompts : public ProjectFilePrompts {
public:
    bool answer = true;                 // for ask()
    Answer saveAnswer = Answer::Cancel; // for the save question
    QString openFile;                   // what the open dialog returns
    QString saveFile;                   // what the save dialog returns
    QStringList asked, warnings, errors, saveQuestions, saveSeeds;
    int openDialogs = 0;

    bool ask(const QString& question) override {
        asked << question;
        return answer;
    }
    void warn(const QString& text) override { warnings << text; }
    void error(const QString& text) override { errors << text; }
    Answer askYesNoCancel(const QString& question) override {
        saveQuestions << question;
        return saveAnswer;
    }
    QString chooseOpenFile() override {
        ++openDialogs;
        return openFile;
    }
    QString chooseSaveFile(const QString& seed) override {
        saveSeeds << seed;
        return saveFile;
    }
};
