/*
 * Builds the Project Options dialog around an editor bounded by ProjectMemoBound. The caller puts
 * the memo in ProjMem before showing the dialog. On show, the memo is loaded with CR LF turned
 * into LF; OK writes it back with LF turned into CR LF, while Cancel only rejects and leaves
 * ProjMem as it was. A memo longer than the bound is shown cut and read-only, and OK then leaves
 * ProjMem untouched. On hide the editor is cleared, so each show loads from ProjMem again.
 */
#include "app/shell/OptionsFrm.h"

#include "editor/project/ProjectTextBounds.h"
#include "widgets/BoundedTextEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The stored line break and the editor's line break, used to convert between the two on show and
// on OK.
const QString Crlf = QStringLiteral("\r\n");
const QString Lf = QStringLiteral("\n");
} // namespace

TOptionsFrm::TOptionsFrm(Workspace& workspace, QWidget* parent)
    : ToolWindow(workspace, parent)
    , MemoLbl(new QLabel(QStringLiteral("&Memo:"), this))
    , MemoMem(new BoundedTextEdit(ProjectMemoBound, this))
    , OkBtn(new QPushButton(QStringLiteral("OK"), this))
    , CancelBtn(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("OptionsFrm"));
    setWindowFlags(DialogFrame);
    setWindowTitle(QStringLiteral("Project Options"));
    const QString memoHint = QStringLiteral("Type anything you want about this project here.");
    MemoLbl->setObjectName(QStringLiteral("MemoLbl"));
    MemoLbl->setToolTip(memoHint);
    MemoLbl->setBuddy(MemoMem);
    MemoMem->setObjectName(QStringLiteral("MemoMem"));
    MemoMem->setToolTip(memoHint);
    MemoMem->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoMem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoMem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoMem->setMinimumSize(400, 220);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setToolTip(QStringLiteral("Click to close this dialog box and apply changes."));
    OkBtn->setDefault(true);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setToolTip(QStringLiteral("Click to close this dialog box without applying changes."));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(MemoLbl);
    layout->addWidget(MemoMem, 1);
    layout->addLayout(buttons);
    // With a fixed size constraint the dialog takes the layout's size and cannot be resized by the
    // user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // When the bounded editor turns down typed or pasted text, the user is told why with the
    // too-long message.
    connect(MemoMem, &BoundedTextEdit::refused, this, [this] { showError(memoTooLongMessage()); });
    connect(OkBtn, &QPushButton::clicked, this, &TOptionsFrm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TOptionsFrm::showEvent(QShowEvent* event) {
    // A memo past the editor's bound (read from a file) is shown as far as
    // the editor shows at once, and not edited: an edit would drop the rest.
    const bool whole = ProjectMemoBound.holds(ProjMem);
    MemoMem->setReadOnly(!whole);
    // The memo is copied before the replace, because QString::replace changes its string in place
    // and ProjMem must keep its CR LF; for example "a\r\nb" is shown as "a\nb" while ProjMem is
    // unchanged.
    MemoMem->setPlainText(whole ? QString(ProjMem).replace(Crlf, Lf) : ProjectMemoBound.cut(ProjMem));
    ToolWindow::showEvent(event);
    // An empty note is passed for a memo that fits, so no note is shown; a cut memo gets a note
    // built from its full length.
    noteOn(MemoMem, whole ? QString() : tooLongToEditNote(QStringLiteral("The memo"), ProjMem.size()));
}

void TOptionsFrm::hideEvent(QHideEvent* event) {
    // The memo is shown anew each time: a long one is not kept meanwhile.
    MemoMem->clear();
    ToolWindow::hideEvent(event);
}

void TOptionsFrm::OkBtnClick() {
    // A read-only editor holds only the cut part of a long memo, so writing it back would lose the
    // rest; for an editable one, "a\nb" is stored as "a\r\nb".
    if (!MemoMem->isReadOnly())
        ProjMem = MemoMem->toPlainText().replace(Lf, Crlf);
    accept();
}
