#include "panelui/ui/RawScriptTab.h"

#include "editor/project/Project.h"
#include "panelui/maker/UiMaker.h"
#include "panelui/ui/ButtonIcons.h"
#include "workspace/ui/ToolWindow.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

// The editor holds lines joined by "\n"; the project keeps CR LF.
QString editorText(const QString& scriptText) {
    const RawScript script = RawScript::fromText(scriptText);
    QString text = script.lines().join(QLatin1Char('\n'));
    if (scriptText.endsWith(QLatin1Char('\n')) || scriptText.endsWith(QLatin1Char('\r')))
        text += QLatin1Char('\n');
    return text;
}

QString scriptText(const QString& editorText) {
    QString text = editorText;
    return text.replace(QLatin1Char('\n'), RawScript::LineBreak);
}

} // namespace

RawScriptTab::RawScriptTab(UiMaker& maker, ToolWindow& window, QWidget* parent)
    : QWidget(parent)
    , maker_(maker)
    , RawMem(new QPlainTextEdit(this))
    , RawUpBtn(new QPushButton(QStringLiteral("Move Up"), this))
    , RawDownBtn(new QPushButton(QStringLiteral("Move Down"), this))
    , RawDelBtn(new QPushButton(QStringLiteral("Delete"), this))
    , RawPageBtn(new QPushButton(QStringLiteral("Insert Page"), this))
    , RawIconImg(new QLabel(this))
    , RawTitleLbl(new QLabel(this))
    , RawExportPnl(new QWidget(this)) {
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
    RawExportPnl->setObjectName(QStringLiteral("RawExportPnl"));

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
    connect(RawMem, &QPlainTextEdit::cursorPositionChanged, this, &RawScriptTab::UpdateRawButtons);
    connect(&maker_.project(), &Project::rawScriptChanged, this, &RawScriptTab::showScript);
    connect(RawUpBtn, &QPushButton::clicked, this, [this] { runCommand(int(UiMaker::RawCommand::MoveUp)); });
    connect(RawDownBtn, &QPushButton::clicked, this,
            [this] { runCommand(int(UiMaker::RawCommand::MoveDown)); });
    connect(RawDelBtn, &QPushButton::clicked, this, [this] { runCommand(int(UiMaker::RawCommand::Delete)); });
    connect(RawPageBtn, &QPushButton::clicked, this,
            [this] { runCommand(int(UiMaker::RawCommand::InsertPage)); });
    showScript();
}

void RawScriptTab::showScript() {
    const QString text = editorText(maker_.project().rawUiScript());
    if (RawMem->toPlainText() == text)
        return;
    const int line = caretLine();
    const int column = RawMem->textCursor().positionInBlock();
    const int scroll = RawMem->verticalScrollBar()->value();
    Showing = true;
    RawMem->setPlainText(text);
    Showing = false;
    placeCaret(line, column);
    RawMem->verticalScrollBar()->setValue(scroll);
}

void RawScriptTab::RawMemChange() {
    if (Showing)
        return;
    maker_.project().setRawUiScript(scriptText(RawMem->toPlainText()));
    maker_.project().MarkAsModified();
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
    const RawButtonStates s = RawEditor::UpdateRawButtons(maker_.script(), caretLine());
    RawUpBtn->setEnabled(s.moveUp);
    RawDownBtn->setEnabled(s.moveDown);
    RawDelBtn->setEnabled(s.deleteLine);
    RawPageBtn->setEnabled(s.insertPage);
    RawIconImg->setPixmap(s.iconIndex >= 0 ? ButtonIcons::icon(s.iconIndex) : QPixmap());
    RawTitleLbl->setText(s.title);
}

void RawScriptTab::runCommand(int command) {
    const auto c = UiMaker::RawCommand(command);
    const int line = maker_.runRawCommand(c, caretLine());
    if (line < 0)
        return;
    // The moved or following line gets the caret, in its second column; a
    // page goes before the caret, which stays on its line.
    if (c == UiMaker::RawCommand::InsertPage)
        placeCaret(line, RawMem->textCursor().positionInBlock());
    else
        placeCaret(line, 1);
}
