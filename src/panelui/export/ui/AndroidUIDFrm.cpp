/*
 * Tool window with a memo and one button: the click runs every memo line through AddGetToItem,
 * puts the result back as one edit, then selects all of it and copies it to the clipboard.
 */
#include "panelui/export/ui/AndroidUIDFrm.h"

#include "panelui/export/AddGetToItem.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

TAndroidUIDFrm::TAndroidUIDFrm(Workspace& workspace, QWidget* parent)
    : ToolWindow(workspace, parent)
    , UIDMem(new QPlainTextEdit(this))
    , MakeBtn(
          new QPushButton(QStringLiteral("Add Get Command to Menu Commands and Copy to Clipboard"), this)) {
    setObjectName(QStringLiteral("AndroidUIDFrm"));
    setWindowTitle(QStringLiteral("UID Preparation Tool for Android Interface"));
    UIDMem->setObjectName(QStringLiteral("UIDMem"));
    // Without wrapping, each pasted button line stays on one visual row.
    UIDMem->setLineWrapMode(QPlainTextEdit::NoWrap);
    UIDMem->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    MakeBtn->setObjectName(QStringLiteral("MakeBtn"));
    // Enter in the memo is a line break, never a press of the button.
    MakeBtn->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(UIDMem, 1);
    layout->addWidget(MakeBtn);
    resize(640, 420);
    connect(MakeBtn, &QPushButton::clicked, this, &TAndroidUIDFrm::MakeBtnClick);
}

void TAndroidUIDFrm::MakeBtnClick() {
    // Splitting keeps empty lines, a trailing one too, so the join gives back the same number of
    // lines.
    QStringList lines = UIDMem->toPlainText().split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = AddGetToItem(line);
    // One edit, so that a single undo brings the pasted text back.
    QTextCursor all(UIDMem->document());
    all.select(QTextCursor::Document);
    all.insertText(lines.join(QLatin1Char('\n')));
    // copy() takes only the selection, so everything is selected first.
    UIDMem->selectAll();
    UIDMem->copy();
}
