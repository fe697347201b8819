#include "widgets/BoundedTextEdit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

#include <algorithm>

namespace {

bool isBreak(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::ParagraphSeparator ||
           c == QChar::LineSeparator;
}

// What `text` brings once the edit has split it into lines: its length with
// CR LF breaks, its breaks, and the lengths of its first and last line and
// of the longest line between them.
struct Insertion {
    qsizetype length = 0;
    qsizetype breaks = 0;
    qsizetype first = 0;
    qsizetype last = 0;
    qsizetype longestInner = 0;

    explicit Insertion(const QString& text)
        : length(text.size()) {
        qsizetype lineStart = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!isBreak(text[i]))
                continue;
            const qsizetype line = i - lineStart;
            if (breaks == 0)
                first = line;
            else
                longestInner = std::max(longestInner, line);
            ++breaks;
            if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            else
                ++length; // stored as CR LF
            lineStart = i + 1;
        }
        if (breaks == 0)
            first = text.size();
        else
            last = text.size() - lineStart;
    }
};

} // namespace

BoundedTextEdit::BoundedTextEdit(const TextBound& bound, QWidget* parent)
    : QPlainTextEdit(parent)
    , Bound(bound) {}

qsizetype BoundedTextEdit::storedLength() const {
    const QTextDocument* doc = document();
    // characterCount counts one break per block, the last one too.
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

bool BoundedTextEdit::fits(const QString& text) {
    // Far too long is refused before it is even looked at.
    bool ok = text.size() <= Bound.Length;
    if (ok) {
        const Insertion in(text);
        const QTextDocument* doc = document();
        const QTextCursor cursor = textCursor();
        const QTextBlock startBlock = doc->findBlock(cursor.selectionStart());
        const QTextBlock endBlock = doc->findBlock(cursor.selectionEnd());
        const qsizetype selectedBreaks = endBlock.blockNumber() - startBlock.blockNumber();
        const qsizetype selected = cursor.selectionEnd() - cursor.selectionStart() + selectedBreaks;
        // The text before the selection on its first line, and after it on its last.
        const qsizetype before = cursor.selectionStart() - startBlock.position();
        const qsizetype after = endBlock.position() + endBlock.length() - 1 - cursor.selectionEnd();
        const qsizetype longest = in.breaks == 0
                                      ? before + in.first + after
                                      : std::max({before + in.first, in.longestInner, in.last + after});
        // An empty last line is the break after the line before it.
        const qsizetype lastLine = endBlock.next().isValid() ? doc->lastBlock().length() - 1
                                   : in.breaks == 0          ? before + in.first + after
                                                             : in.last + after;
        const qsizetype lines = doc->blockCount() - selectedBreaks + in.breaks - (lastLine == 0 ? 1 : 0);
        ok = storedLength() - selected + in.length <= Bound.Length && longest <= Bound.LineLength &&
             lines <= Bound.Lines;
    }
    if (!ok)
        emit refused();
    return ok;
}

void BoundedTextEdit::keyPressEvent(QKeyEvent* event) {
    // Shortcuts (paste among them) and keys that only move or delete pass.
    const bool control = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    QString typed;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        typed = QStringLiteral("\n");
    else if (!control && !event->text().isEmpty() && event->text().at(0).isPrint())
        typed = event->text();
    else if (!control && event->key() == Qt::Key_Tab)
        typed = QStringLiteral("\t");
    if (!isReadOnly() && !typed.isEmpty() && !fits(typed)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void BoundedTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() && !fits(event->commitString())) {
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void BoundedTextEdit::insertFromMimeData(const QMimeData* source) {
    // A plain text edit takes only the text of what is pasted or dropped.
    if (source->hasText() && !fits(source->text()))
        return;
    QPlainTextEdit::insertFromMimeData(source);
}
