/*
 * Keeps a text editor and the maker's button-type definitions in step in both directions. Each
 * edit is split into lines and stored with setLines. Each linesChanged from the definitions
 * refills the editor, unless the editor already shows those lines. The Showing flag stops a refill
 * from being written back. The four buttons load or save the definitions using the maker's default
 * file or a file the user picks, and any error text that comes back is shown.
 */
#include "panelui/ui/DefinitionsTab.h"

#include "common/EditorPrompts.h"
#include "panelui/maker/UiMaker.h"
#include "widgets/FileDialogs.h"
#include "workspace/ui/ToolWindow.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString DefinitionExt = QStringLiteral("txt");
const QStringList DefinitionFilters = {QStringLiteral("Text Files (*.txt)"), QStringLiteral("All Files (*)")};

// Splits the text the same way on both sides of the comparison in showDefinitions.
QStringList editorLines(const QPlainTextEdit& edit) {
    return RawScript::fromText(edit.toPlainText()).lines();
}

} // namespace

DefinitionsTab::DefinitionsTab(UiMaker& maker, ToolWindow& window, EditorPrompts& prompts, QWidget* parent)
    : QWidget(parent)
    , Maker(maker)
    , Prompts(&prompts)
    , DefineMem(new QPlainTextEdit(this))
    , LoadDefaultDefBtn(new QPushButton(QStringLiteral("Load Default Definitions"), this))
    , SaveDefaultDefBtn(new QPushButton(QStringLiteral("Save to Default Definitions"), this))
    , LoadDefBtn(new QPushButton(QStringLiteral("Load Custom Definitions"), this))
    , SaveDefBtn(new QPushButton(QStringLiteral("Save as Custom Definitions"), this)) {
    setObjectName(QStringLiteral("DefineTab"));
    DefineMem->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    DefineMem->setLineWrapMode(QPlainTextEdit::NoWrap);
    DefineMem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DefineMem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DefineMem->setAccessibleName(QStringLiteral("Button Types"));
    const struct {
        QWidget* control;
        const char* name;
        const char* hint;
    } controls[] = {
        {DefineMem, "DefineMem", "Define button types here."},
        {LoadDefaultDefBtn, "LoadDefaultDefBtn", "Loads default button types."},
        {SaveDefaultDefBtn, "SaveDefaultDefBtn", "Saves current definitions as default button types."},
        {LoadDefBtn, "LoadDefBtn", "Loads button types from a file."},
        {SaveDefBtn, "SaveDefBtn", "Saves button types to a file."},
    };
    for (const auto& c : controls) {
        c.control->setObjectName(QLatin1String(c.name));
        c.control->setToolTip(QLatin1String(c.hint));
        window.hintOnHover(c.control, QLatin1String(c.hint));
    }

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {LoadDefaultDefBtn, SaveDefaultDefBtn, LoadDefBtn, SaveDefBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DefineMem, 1);
    layout->addLayout(buttons);

    connect(DefineMem, &QPlainTextEdit::textChanged, this, &DefinitionsTab::DefineMemChange);
    connect(&Maker.definitions(), &ButtonTypeText::linesChanged, this, &DefinitionsTab::showDefinitions);
    connect(LoadDefaultDefBtn, &QPushButton::clicked, this, &DefinitionsTab::LoadDefaultDefBtnClick);
    connect(SaveDefaultDefBtn, &QPushButton::clicked, this, &DefinitionsTab::SaveDefaultDefBtnClick);
    connect(LoadDefBtn, &QPushButton::clicked, this, &DefinitionsTab::LoadDefBtnClick);
    connect(SaveDefBtn, &QPushButton::clicked, this, &DefinitionsTab::SaveDefBtnClick);
    // Fills the editor with the definitions as they stand now.
    showDefinitions();
}

// A user edit goes setLines, then linesChanged, then here. Returning when the lines match keeps
// setPlainText from resetting the user's cursor and undo history mid-typing.
void DefinitionsTab::showDefinitions() {
    // An edit of the text comes back here: it is shown already.
    const QStringList lines = Maker.definitions().lines();
    if (editorLines(*DefineMem) == lines)
        return;
    // While the editor is filled, DefineMemChange sees Showing and does not store the text back.
    Showing = true;
    DefineMem->setPlainText(lines.join(QLatin1Char('\n')));
    Showing = false;
}

void DefinitionsTab::DefineMemChange() {
    if (!Showing)
        Maker.definitions().setLines(editorLines(*DefineMem));
}

// An empty string means the load or save worked.
void DefinitionsTab::report(const QString& error) {
    if (!error.isEmpty())
        Prompts->error(error);
}

void DefinitionsTab::LoadDefaultDefBtnClick() {
    report(Maker.definitions().load(Maker.defaultsFile()));
}

void DefinitionsTab::SaveDefaultDefBtnClick() {
    report(Maker.definitions().save(Maker.defaultsFile()));
}

void DefinitionsTab::LoadDefBtnClick() {
    // An empty file name does nothing.
    const QString file = chooseExistingFile(this, DefinitionFilters, DefinitionExt);
    if (!file.isEmpty())
        report(Maker.definitions().load(file));
}

void DefinitionsTab::SaveDefBtnClick() {
    // The save dialog also gets the prompts, for any question it asks.
    const QString file = chooseSaveFile(this, DefinitionFilters, DefinitionExt, *Prompts);
    if (!file.isEmpty())
        report(Maker.definitions().save(file));
}
