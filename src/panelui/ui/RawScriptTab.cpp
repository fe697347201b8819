#include "panelui/ui/RawScriptTab.h"

#include "editor/project/Project.h"
#include "editor/project/ProjectTextBounds.h"
#include "panelui/export/ui/RawExportPanel.h"
#include "panelui/maker/UiMaker.h"
#include "panelui/ui/ButtonIcons.h"
#include "widgets/BoundedTextEdit.h"
#include "workspace/ui/ToolWindow.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

bool isSpecial(QChar c) {
    return c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == QChar::Nbsp ||
           c.unicode() == 0xfdd0 || c.unicode() == 0xfdd1;
}

// The editor's text as the project keeps it: what its plain text gives, the
// lines joined by CR LF. Made from the editor's lines in one buffer, where
// the plain text and a converted copy of it would hold a large script twice.
QString scriptText(const QTextDocument& doc, qsizetype sizeHint) {
    QString text;
    text.reserve(sizeHint);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block != doc.begin())
            text += RawScript::LineBreak;
        const QString line = block.text();
        if (std::none_of(line.begin(), line.end(), isSpecial)) {
            text += line;
            continue;
        }
        for (const QChar c : line) {
            if (c == QChar::Nbsp)
                text += QLatin1Char(' ');
            else if (isSpecial(c))
                text += RawScript::LineBreak; // a line break within the editor's line
            else
                text += c;
        }
    }
    return text;
}

} // namespace

RawScriptTab::RawScriptTab(UiMaker& maker, ToolWindow& window, QWidget* parent)
    : QWidget(parent)
    , Maker(maker)
    , RawMem(new BoundedTextEdit(RawUiScriptBound, this))
    , RawUpBtn(new QPushButton(QStringLiteral("Move Up"), this))
    , RawDownBtn(new QPushButton(QStringLiteral("Move Down"), this))
    , RawDelBtn(new QPushButton(QStringLiteral("Delete"), this))
    , RawPageBtn(new QPushButton(QStringLiteral("Insert Page"), this))
    , RawIconImg(new QLabel(this))
    , RawTitleLbl(new QLabel(this))
    , RawExportPnl(new RawExportPanel(maker, window, this)) {
    setObjectName(QStringLiteral("RawTab"));
    RawMem->setObjectName(QStringLiteral("RawMem"));
    RawMem->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    RawMem->setLineWrapMode(QPlainTextEdit::NoWrap);
    RawMem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RawMem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RawMem->setAccessibleName(QStringLiteral("Raw Script"));
    const struct {
        QWidget* control;
        const char* name;
        const char* hint;
    } controls[] = {
        {RawMem, "RawMem", "Riza Vavazuz User Interface raw text."},
        {RawUpBtn, "RawUpBtn", "Moves current item up."},
        {RawDownBtn, "RawDownBtn", "Moves current item down."},
        {RawDelBtn, "RawDelBtn", "Removes current item."},
        {RawPageBtn, "RawPageBtn", "Inserts a new page at current position."},
    };
    for (const auto& c : controls) {
        c.control->setObjectName(QLatin1String(c.name));
        c.control->setToolTip(QLatin1String(c.hint));
        window.hintOnHover(c.control, QLatin1String(c.hint));
    }
    for (QPushButton* b : {RawUpBtn, RawDownBtn, RawDelBtn, RawPageBtn})
        b->setEnabled(false);

    RawIconImg->setObjectName(QStringLiteral("RawIconImg"));
    RawIconImg->setFixedSize(ButtonIcons::Size, ButtonIcons::Size);
    RawTitleLbl->setObjectName(QStringLiteral("RawTitleLbl"));
    RawTitleLbl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    RawTitleLbl->setWordWrap(true);
    RawTitleLbl->setFixedWidth(120);

    auto* preview = new QVBoxLayout;
    preview->addWidget(RawIconImg, 0, Qt::AlignHCenter);
    preview->addWidget(RawTitleLbl);
    preview->addStretch();
    auto* editor = new QHBoxLayout;
    editor->addWidget(RawMem, 1);
    editor->addLayout(preview);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {RawUpBtn, RawDownBtn, RawDelBtn, RawPageBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(RawExportPnl);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(editor, 1);
    layout->addLayout(buttons);

    connect(RawMem, &QPlainTextEdit::textChanged, this, &RawScriptTab::RawMemChange);
    connect(RawMem, &BoundedTextEdit::refused, this, &RawScriptTab::tooLong);
    connect(RawMem, &QPlainTextEdit::cursorPositionChanged, this, &RawScriptTab::UpdateRawButtons);
    connect(&Maker.project(), &Project::rawScriptChanged, this, &RawScriptTab::showScript);
    connect(RawUpBtn, &QPushButton::clicked, this, [this] { runCommand(int(UiMaker::RawCommand::MoveUp)); });
    connect(RawDownBtn, &QPushButton::clicked, this,
            [this] { runCommand(int(UiMaker::RawCommand::MoveDown)); });
    connect(RawDelBtn, &QPushButton::clicked, this, [this] { runCommand(int(UiMaker::RawCommand::Delete)); });
    connect(RawPageBtn, &QPushButton::clicked, this,
            [this] { runCommand(int(UiMaker::RawCommand::InsertPage)); });
    showScript();
}

void RawScriptTab::showScript() {
    if (Storing)
        return; // the text came from here
    const int line = caretLine();
    const int column = RawMem->textCursor().positionInBlock();
    const int scroll = RawMem->verticalScrollBar()->value();
    Showing = true;
    // The editor splits the lines at CR LF, LF and CR, as the script does:
    // no converted copy of a large script is needed.
    RawMem->setPlainText(Maker.project().rawUiScript());
    Showing = false;
    placeCaret(line, column);
    RawMem->verticalScrollBar()->setValue(scroll);
}

void RawScriptTab::RawMemChange() {
    if (Showing)
        return;
    Storing = true;
    const bool stored = Maker.setScriptText(scriptText(*RawMem->document(), RawMem->storedLength()));
    Storing = false;
    if (!stored) {
        // An edit that the editor's own bound let through (a line separator
        // becomes a CR LF in the script): the maker has said so, and the
        // editor shows the script's text again once the edit has finished.
        QTimer::singleShot(0, this, &RawScriptTab::showScript);
        return;
    }
    Maker.project().MarkAsModified();
}

int RawScriptTab::caretLine() const {
    return RawMem->textCursor().blockNumber();
}

void RawScriptTab::placeCaret(int line, int column) {
    const QTextBlock block = RawMem->document()->findBlockByNumber(std::max(0, line));
    QTextCursor cursor(block.isValid() ? block : RawMem->document()->lastBlock());
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor,
                        std::min(column, cursor.block().length() - 1));
    RawMem->setTextCursor(cursor);
    UpdateRawButtons();
}

void RawScriptTab::UpdateRawButtons() {
    // From the editor's own lines, which are the script's: running on every
    // caret move, it must not read the whole script.
    const QTextDocument* doc = RawMem->document();
    const QTextBlock block = RawMem->textCursor().block();
    CaretLines caret;
    caret.index = block.blockNumber();
    // A script that ends with a line break shows one more, empty, line.
    caret.count = doc->blockCount() - (doc->lastBlock().length() == 1 ? 1 : 0);
    caret.above = block.previous().text();
    caret.line = caret.index < caret.count ? block.text() : QString();
    caret.below = block.next().text();
    const RawButtonStates s = RawEditor::UpdateRawButtons(caret);
    RawUpBtn->setEnabled(s.moveUp);
    RawDownBtn->setEnabled(s.moveDown);
    RawDelBtn->setEnabled(s.deleteLine);
    RawPageBtn->setEnabled(s.insertPage);
    RawIconImg->setPixmap(s.iconIndex >= 0 ? ButtonIcons::icon(s.iconIndex) : QPixmap());
    RawTitleLbl->setText(s.title);
}

void RawScriptTab::runCommand(int command) {
    const auto c = UiMaker::RawCommand(command);
    const int line = Maker.runRawCommand(c, caretLine());
    if (line < 0)
        return;
    // The moved or following line gets the caret, in its second column; a
    // page goes before the caret, which stays on its line.
    if (c == UiMaker::RawCommand::InsertPage)
        placeCaret(line, RawMem->textCursor().positionInBlock());
    else
        placeCaret(line, 1);
}
