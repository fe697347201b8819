#include "editor/selection/ui/PrefixedMaskEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>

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

// Keys pressed on the way to a character (Shift for "A", a dead key for an
// accent): they neither place the caret nor edit.
bool leadsToCharacter(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay;
    }
}

// The Paste item of QLineEdit's own menu: named in newer Qt versions, found
// by its caption (as QLineEdit translates it) in older ones.
QAction* standardPaste(const QMenu& menu) {
    if (auto* named = menu.findChild<QAction*>(QStringLiteral("edit-paste")))
        return named;
    const QString caption = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* action : menu.actions()) {
        if (action->text() == caption || action->text().startsWith(caption + QLatin1Char('\t')))
            return action;
    }
    return nullptr;
}

} // namespace

void PrefixedMaskEdit::setFixedPrefix(const QString& fixed, const QString& editableMask) {
    Fixed = fixed;
    EditableMask = editableMask;
    Places = TypedRun::placesOf(editableMask);
    newRun();
    setInputMask(literalMask(fixed) + editableMask + QStringLiteral("; "));
}

QString PrefixedMaskEdit::typedPart() const {
    return displayText().mid(Fixed.size());
}

QString PrefixedMaskEdit::storedEditable() const {
    const QString shown = TypedRun::normalized(typedPart());
    return Stored ? Stored().value_or(shown) : shown;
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

void PrefixedMaskEdit::newRun() {
    Run.clear();
    InField = false;
    Dropped = false;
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

void PrefixedMaskEdit::backToBefore() {
    std::optional<QSignalBlocker> quiet;
    if (text() == StartText)
        quiet.emplace(this);
    showEditable(Before);
    InField = false;
}

void PrefixedMaskEdit::drop() {
    backToBefore();
    Dropped = true;
}

void PrefixedMaskEdit::extendRun(const QString& typed) {
    if (typed.isEmpty())
        return;
    if (Run.isEmpty()) {
        Before = storedEditable();
        StartText = text();
        emit runStarted();
    }
    Run += typed;
}

bool PrefixedMaskEdit::takeRun() {
    const TypedRun::Reading reading = TypedRun::read(Run, Fixed, Places);
    switch (reading.kind) {
    case TypedRun::Reading::Kind::Editable:
        return false;
    case TypedRun::Reading::Kind::PrefixUnderWay:
        // Characters taken for the start of the editable part were the
        // start of the prefix.
        backToBefore();
        return true;
    case TypedRun::Reading::Kind::Whole:
        if (InField)
            backToBefore();
        showEditable(reading.editable);
        if (Check && !Check(typedPart()))
            drop();
        return true;
    case TypedRun::Reading::Kind::Refused:
        drop();
        return true;
    }
    return false;
}

void PrefixedMaskEdit::afterInsert() {
    InField = true;
    if (Check && !Check(typedPart()))
        drop();
}

void PrefixedMaskEdit::paste(const QString& text) {
    // A paste is a run of its own.
    keepOutOfPrefix();
    newRun();
    extendRun(text);
    if (!takeRun()) {
        // Blanks only separate, as when typed.
        insert(TypedRun::normalized(text));
        afterInsert();
    }
}

void PrefixedMaskEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        paste(QApplication::clipboard()->text());
        event->accept();
        return;
    }
    if (insertsText(*event)) {
        keepOutOfPrefix();
        if (Dropped) {
            event->accept();
            return;
        }
        extendRun(event->text());
        // A blank as the value is shown ("0A01 4444 5555") only separates:
        // the mask would take it for an empty place and shift what follows.
        if (event->text().trimmed().isEmpty() || takeRun()) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        afterInsert();
        return;
    }
    if (leadsToCharacter(event->key())) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Any other key places the caret or edits: the next typing is a new run.
    newRun();
    const bool backspace = event->key() == Qt::Key_Backspace;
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
    newRun();
    QLineEdit::focusInEvent(event);
}

void PrefixedMaskEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The field's own menu, or another window for a moment: the typing goes
    // on afterwards.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    newRun();
    if (const std::optional<QString> stored = Stored ? Stored() : std::nullopt) {
        // Already stored: nothing for the project to hear.
        const QSignalBlocker quiet(this);
        showEditable(*stored);
    }
}

void PrefixedMaskEdit::mousePressEvent(QMouseEvent* event) {
    newRun();
    QLineEdit::mousePressEvent(event);
}

void PrefixedMaskEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's Paste reads the clipboard as Ctrl+V does.
    if (QAction* pasteAction = standardPaste(*menu)) {
        disconnect(pasteAction, &QAction::triggered, nullptr, nullptr);
        connect(pasteAction, &QAction::triggered, this, [this] { paste(QApplication::clipboard()->text()); });
    }
    menu->popup(event->globalPos());
}
