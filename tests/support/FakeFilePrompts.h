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
    int works = 0;         // files read or written
    bool busy = false;     // between workStarted() and workEnded()
    QStringList whileBusy; // questions, dialogs and errors while busy

    void workStarted() override {
        ++works;
        busy = true;
    }
    void workEnded() override { busy = false; }

    bool ask(const QString& question) override {
        asked << question;
        return answer;
    }
    void warn(const QString& text) override { warnings << text; }
    void error(const QString& text) override {
        errors << text;
        noteIfBusy(text);
    }
    Answer askYesNoCancel(const QString& question) override {
        saveQuestions << question;
        noteIfBusy(question);
        return saveAnswer;
    }
    QString chooseOpenFile() override {
        ++openDialogs;
        noteIfBusy(QStringLiteral("open dialog"));
        return openFile;
    }
    QString chooseSaveFile(const QString& seed) override {
        saveSeeds << seed;
        noteIfBusy(QStringLiteral("save dialog"));
        return saveFile;
    }

private:
    void noteIfBusy(const QString& what) {
        if (busy)
            whileBusy << what;
    }
};
