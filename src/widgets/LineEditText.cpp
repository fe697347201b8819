#include "widgets/LineEditText.h"

#include "common/ShownText.h"

#include <QLineEdit>

void showInLineEdit(QLineEdit& edit, const QString& text, int maxLength, bool editable) {
    edit.setReadOnly(!editable);
    // The limit first: a smaller one would cut the text it is given.
    edit.setMaxLength(editable ? maxLength : int(ShownTextLength + 1));
    edit.setText(editable ? text : shownText(text));
    if (!editable)
        edit.setCursorPosition(0); // the beginning is what is shown
}
