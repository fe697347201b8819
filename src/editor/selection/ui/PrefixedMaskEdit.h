#pragma once

#include "editor/selection/TypedRun.h"

#include <QLineEdit>

#include <functional>
#include <optional>

// A masked edit that shows a fixed prefix (the parents' address numbers, the
// first ID bytes) before its editable part. Typing always lands in the
// editable part: a caret or selection that reaches into the prefix is moved
// out of it first, so a typed digit equal to a prefix character is never
// taken for that character. The whole value may also be typed or pasted,
// the prefix included ("1.1.3" for an address after "1.1."): what follows the
// prefix fills the editable part.
//
// Typing that the field cannot hold (wrong characters, too many, another
// prefix, or a value the check refuses) is dropped without a word: the field
// and, through its change signal, the project go back to the value stored
// before that run of typing, and the rest of the run goes nowhere until the
// caret is placed again. A field that loses the focus shows the stored value
// again, so a partly typed value never stays on screen looking stored.
class PrefixedMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    // Shows `fixed` as literal text followed by `editableMask` (a mask of
    // QLineEdit's syntax, without the trailing blank character).
    void setFixedPrefix(const QString& fixed, const QString& editableMask);
    // The editable part as shown, blanks included.
    QString typedPart() const;
    // Whether a typed editable part can be held (a complete value in range,
    // or one still being typed); unset, every one can.
    void setValueCheck(std::function<bool(const QString& editable)> check) { Check = std::move(check); }
    // The stored value as the editable part shows it (digits only); nothing
    // while there is none to show. Unset, the field's own text at the start
    // of a run stands for it.
    using StoredValue = std::function<std::optional<QString>()>;
    void setStoredValue(StoredValue stored) { Stored = std::move(stored); }
    // A run of typing (or a paste) has begun and not ended: the caret was
    // not placed again, nor the focus moved, since its first character.
    bool runUnderWay() const { return !Run.isEmpty(); }

signals:
    // The first character of a run is about to go in: the field and the
    // project still hold what was there before it.
    void runStarted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void keepOutOfPrefix();
    void newRun();
    // `typed` joins the run, which starts with the field as it stands.
    void extendRun(const QString& typed);
    // Takes the run as typed in one go; false when QLineEdit is to insert
    // its last characters itself.
    bool takeRun();
    void paste(const QString& text);
    // Runs after QLineEdit inserted characters of the run.
    void afterInsert();
    void showEditable(const QString& editable);
    // The field as before the run. The change signal fires only when the
    // run changed the field, so a stored value is not written again.
    void backToBefore();
    void drop();
    // The stored value, or what the field shows when none is known.
    QString storedEditable() const;

    QString Fixed;
    QString EditableMask;
    TypedRun::Places Places;
    QString Run;          // typed since the caret was last placed
    QString Before;       // the stored editable part when the run began
    QString StartText;    // the field's text when the run began
    bool InField = false; // QLineEdit inserted characters of the run
    bool Dropped = false; // the run cannot be held: its rest goes nowhere
    std::function<bool(const QString&)> Check;
    StoredValue Stored;
};
