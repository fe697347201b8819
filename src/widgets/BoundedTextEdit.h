#pragma once

#include "common/TextBound.h"

#include <QPlainTextEdit>

// A plain text edit whose text, counted as a project file stores it (lines
// joined by CR LF), stays within a bound: its length, its lines and the
// length of each line. Typing, pasting, dropping and input-method text that
// would pass it are refused whole, before the document takes them, so that
// a huge paste costs nothing; `refused` tells the window. Undo and redo only
// return to texts the edit held before.
class BoundedTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit BoundedTextEdit(const TextBound& bound, QWidget* parent = nullptr);

    const TextBound& bound() const { return Bound; }
    // The text's length with CR LF line breaks.
    qsizetype storedLength() const;

signals:
    void refused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Replacing the selection with `text` keeps the text within the bound;
    // emits `refused` when it does not.
    bool fits(const QString& text);

    TextBound Bound;
};
