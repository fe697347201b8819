#pragma once

#include <QLineEdit>

// A masked edit that shows a fixed prefix (the parents' address numbers, the
// first ID bytes) before its editable part. Typing always lands in the
// editable part: a caret or selection that reaches into the prefix is moved
// out of it first, so a typed digit equal to a prefix character is never
// taken for that character.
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

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void keepOutOfPrefix();

    QString Fixed;
};
