#include "editor/selection/ui/PrefixedMaskEdit.h"

#include <QApplication>
#include <QClipboard>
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
    // A shortcut (Ctrl+A) may carry the letter too.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint();
}

} // namespace

void PrefixedMaskEdit::setFixedPrefix(const QString& fixed, const QString& editableMask) {
    Fixed = fixed;
    EditableMask = editableMask;
    Places = TypedRun::placesOf(editableMask);
    Run.clear();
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

void PrefixedMaskEdit::showEditable(const QString& editable) {
    // Laid into the mask: its literals (the blank inside an ID) in place.
    QString shown;
    qsizetype next = 0;
    qsizetype caret = 0; // after the last character placed
    for (const QChar m : EditableMask) {
        if (m == u'>' || m == u'<' || m == u'!')
            continue;
        if (m != u'0' && m != u'9' && m != u'h' && m != u'H') {
            shown += m;
            continue;
        }
        if (next < editable.size()) {
            shown += editable[next++];
            caret = shown.size();
        } else {
            shown += QLatin1Char(' ');
        }
    }
    setText(Fixed + shown);
    setCursorPosition(int(Fixed.size() + caret));
}

void PrefixedMaskEdit::refuse(QString run) {
    Run.clear();
    showEditable(Baseline.trimmed().remove(QLatin1Char(' ')));
    emit refused(run);
}

bool PrefixedMaskEdit::takeRun(const QString& run) {
    if (Run.isEmpty())
        Baseline = typedPart();
    Run = run;
    const TypedRun::Reading reading = TypedRun::read(run, Fixed, Places);
    switch (reading.kind) {
    case TypedRun::Reading::Kind::Editable:
        return false;
    case TypedRun::Reading::Kind::PrefixUnderWay:
        showEditable(QString());
        return true;
    case TypedRun::Reading::Kind::Whole:
        showEditable(reading.editable);
        if (Check && !Check(typedPart()))
            refuse(run);
        return true;
    case TypedRun::Reading::Kind::Refused:
        refuse(run);
        return true;
    }
    return false;
}

void PrefixedMaskEdit::keyPressEvent(QKeyEvent* event) {
    const bool backspace = event->key() == Qt::Key_Backspace;
    const bool paste = event->matches(QKeySequence::Paste);
    if (insertsText(*event) || paste) {
        keepOutOfPrefix();
        const QString added = paste ? QApplication::clipboard()->text() : event->text();
        // A paste is a run of its own.
        if (takeRun(paste ? added : Run + added)) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        if (Check && !Check(typedPart()))
            refuse(Run);
        return;
    }
    // Any other key places the caret or edits: the next typing is a new run.
    Run.clear();
    if (backspace || event->key() == Qt::Key_Delete || event->matches(QKeySequence::Cut)) {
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

void PrefixedMaskEdit::focusInEvent(QFocusEvent* event) {
    Run.clear();
    QLineEdit::focusInEvent(event);
}

void PrefixedMaskEdit::mousePressEvent(QMouseEvent* event) {
    Run.clear();
    QLineEdit::mousePressEvent(event);
}
