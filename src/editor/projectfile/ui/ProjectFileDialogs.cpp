/*
 * Asks the three-way question in a message box titled with the program name and maps the pressed
 * button back to an Answer. The open and save choices hand the project filter and extension to the
 * shared file dialogs.
 */
#include "editor/projectfile/ui/ProjectFileDialogs.h"

#include "widgets/FileDialogs.h"

#include <QMessageBox>

namespace {
const QString ProjectExt = QStringLiteral("ovp");
const QString ProjectFilter = QStringLiteral("Ovira projects (*.ovp)");
} // namespace

ProjectFilePrompts::Answer ProjectFileDialogs::askYesNoCancel(const QString& question) {
    switch (QMessageBox::question(Parent, QStringLiteral("Ovira"), question,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Any result other than Yes or No counts as Cancel.
    default:
        return Answer::Cancel;
    }
}

QString ProjectFileDialogs::chooseOpenFile() {
    // The open dialog also offers all files, so a project under another extension can still be
    // picked.
    return chooseExistingFile(Parent, {ProjectFilter, QStringLiteral("All Files (*)")}, ProjectExt);
}

QString ProjectFileDialogs::chooseSaveFile(const QString& seed) {
    return ::chooseSaveFile(Parent, {ProjectFilter}, ProjectExt, *this, seed);
}
