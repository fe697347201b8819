#pragma once

#include <QString>

class QLineEdit;

// Puts a project's text into `edit`: whole and editable up to `maxLength`
// characters, or, when it is not `editable` (a text past what the edit
// takes, read from a file), its beginning as a window shows it
// (ShownText.h), read-only, with the caret at its start, since an edit of
// the part shown would drop the rest.
void showInLineEdit(QLineEdit& edit, const QString& text, int maxLength, bool editable);
