/*
 * Shows the prompts as modal boxes over Parent, each with the same title. ask returns true only
 * for Yes; warn and error just show their text.
 */
#include "widgets/MessageBoxPrompts.h"

#include <QMessageBox>

bool MessageBoxPrompts::ask(const QString& question) {
    return QMessageBox::warning(Parent, QStringLiteral("Ovira"), question,
                                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void MessageBoxPrompts::warn(const QString& text) {
    QMessageBox::warning(Parent, QStringLiteral("Ovira"), text);
}

void MessageBoxPrompts::error(const QString& text) {
    QMessageBox::critical(Parent, QStringLiteral("Ovira"), text);
}
