#include "editor/selection/ui/PrefixedMaskEdit.h"

#include <QKeyEvent>

namespace {

// Every character escaped, so digits and letters of an address or an ID are
// never taken for mask characters.
QString literalMask(const QString& text) {
    QString mask;
    for (const QChar c : text)
        mask += QLatin1Char('\\') + c;
    return mask;
}

bool insertsText(const QKeyEvent& event) {
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint();
}

} // namespace

void PrefixedMaskEdit::setFixedPrefix(const QString& fixed, const QString& editableMask) {
    Fixed = fixed;
    setInputMask(literalMask(fixed) + editableMask + QStringLiteral("; "));
}

QString PrefixedMaskEdit::typedPart() const {
    return displayText().mid(Fixed.size());
}

void PrefixedMaskEdit::keepOutOfPrefix() {
    const int fixed = int(Fixed.size());
    if (hasSelectedText()) {
        const int start = selectionStart();
        const int end = selectionEnd();
        if (start >= fixed)
            return;
        if (end > fixed)
            setSelection(fixed, end - fixed);
        else
            setCursorPosition(fixed);
    } else if (cursorPosition() < fixed) {
        setCursorPosition(fixed);
    }
}

void PrefixedMaskEdit::keyPressEvent(QKeyEvent* event) {
    const bool backspace = event->key() == Qt::Key_Backspace;
    if (insertsText(*event) || backspace || event->key() == Qt::Key_Delete ||
        event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
        keepOutOfPrefix();
        // Backspace at the start of the editable part would only walk the
        // caret back into the prefix.
        if (backspace && !hasSelectedText() && cursorPosition() <= int(Fixed.size())) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}
