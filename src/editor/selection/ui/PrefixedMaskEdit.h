#pragma once

#include "editor/selection/TypedRun.h"

#include <QLineEdit>

#include <functional>

// A masked edit that shows a fixed prefix (the parents' address numbers, the
// first ID bytes) before its editable part. Typing always lands in the
// editable part: a caret or selection that reaches into the prefix is moved
// out of it first, so a typed digit equal to a prefix character is never
// taken for that character. The whole value may also be typed or pasted,
// the prefix included ("1.1.3" for an address after "1.1."): what follows the
// prefix fills the editable part. Typing that the field cannot hold (wrong
// characters, too many, another prefix, or a value the check refuses) is
// reported through `refused` and undone: the editable part goes back to what
// it held before that run of typing.
class PrefixedMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    // Shows `fixed` as literal text followed by `editableMask` (a mask of
    // QLineEdit's syntax, without the trailing blank character).
    void setFixedPrefix(const QString& fixed, const QString& editableMask);
    const QString& fixedPrefix() const { return Fixed; }
    // The editable part as shown, blanks included.
    QString typedPart() const;
    // Whether a typed editable part can be held (a complete value in range,
    // or one still being typed); unset, every one can.
    void setValueCheck(std::function<bool(const QString& editable)> check) { Check = std::move(check); }

signals:
    // The user typed or pasted `run`, which the field cannot hold.
    void refused(const QString& run);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void keepOutOfPrefix();
    // Takes `run` as typed in one go; false when QLineEdit is to insert the
    // last characters itself.
    bool takeRun(const QString& run);
    void showEditable(const QString& editable);
    void refuse(QString run); // a copy: Run is cleared here

    QString Fixed;
    QString EditableMask;
    TypedRun::Places Places;
    QString Run;      // typed since the caret was last placed
    QString Baseline; // the editable part before that
    std::function<bool(const QString&)> Check;
};
