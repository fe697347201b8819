#pragma once

#include <QFileDialog>

class EditorPrompts;

// A save dialog with the shared close check: the default extension replaces
// any other, and an existing file is replaced only after a Yes; a No keeps
// the dialog open.
class CheckedSaveDialog : public QFileDialog {
    Q_OBJECT
public:
    CheckedSaveDialog(QWidget* parent, const QString& filter, const QString& defaultExt,
                      EditorPrompts& prompts);

    // The name that passed the check, once the dialog was accepted.
    QString chosenFile() const { return Chosen; }

    void accept() override;

private:
    QString DefaultExt;
    EditorPrompts& Prompts;
    QString Chosen;
};
