/*
 * Builds the Basic Information tab: two edits for the about line's company and contact, a
 * seven-by-four grid of tile combo boxes, and a button that remembers the settings, with every
 * change handed to the maker. BasicTabShow loads the about and groups lines into the controls
 * while their change handlers are held back, then writes the tiles back. After that, each edit or
 * combo change rewrites the matching script line through the maker. ReadingAbout is the shared
 * flag that stops the about edits from writing while they are being filled.
 */
#include "panelui/ui/BasicInfoTab.h"

#include "panelui/maker/UiMaker.h"
#include "workspace/ui/ToolWindow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace ScriptLayout;

BasicInfoTab::BasicInfoTab(UiMaker& maker, ToolWindow& window, QWidget* parent)
    : QWidget(parent)
    , Maker(maker)
    , AboutLn1Edt(new QLineEdit(DefaultCompany, this))
    , AboutLn2Edt(new QLineEdit(DefaultContact, this))
    , GroupsGrp(new QGroupBox(QStringLiteral("Groups Arrangement"), this))
    , BasicRememberBtn(new QPushButton(QStringLiteral("Remember These Information"), this)) {
    setObjectName(QStringLiteral("BasicTab"));
    // Each hinted control gets its object name, its tooltip and the window's hover hint in one
    // step.
    auto hinted = [&window](QWidget* control, const char* name, const QString& hint) {
        control->setObjectName(QLatin1String(name));
        control->setToolTip(hint);
        window.hintOnHover(control, hint);
    };
    hinted(AboutLn1Edt, "AboutLn1Edt", QStringLiteral("Specifies your company name."));
    hinted(AboutLn2Edt, "AboutLn2Edt", QStringLiteral("Specifies your company contact information."));
    hinted(BasicRememberBtn, "BasicRememberBtn",
           QStringLiteral("Click to remember these settings for all projects."));
    GroupsGrp->setObjectName(QStringLiteral("GroupsGrp"));

    auto* about = new QFormLayout;
    about->addRow(QStringLiteral("About Text Line &1:"), AboutLn1Edt);
    about->addRow(QStringLiteral("About Text Line &2:"), AboutLn2Edt);

    // The grid keeps its size and stays centred in the box.
    auto* grid = new QGridLayout;
    const QStringList names = tileNames();
    for (int n = 0; n < TileCount; ++n) {
        // Rows and columns count from 1 in names and from 0 in the grid; tile n = 5 is row 2,
        // column 2, named "Tile22Cmb" and placed in cell (1, 1).
        const int row = n / TileColumns + 1;
        const int column = n % TileColumns + 1;
        auto* combo = new QComboBox(GroupsGrp);
        combo->addItems(names);
        hinted(combo, qPrintable(QStringLiteral("Tile%1%2Cmb").arg(row).arg(column)),
               QStringLiteral("Determines tile %1 contents.").arg(n + 1));
        combo->setAccessibleName(QStringLiteral("Tile %1").arg(n + 1));
        combo->setMinimumContentsLength(14);
        grid->addWidget(combo, row - 1, column - 1);
        // Every combo goes to the same slot, which rebuilds the whole groups line from all 28
        // combos.
        connect(combo, &QComboBox::currentIndexChanged, this, &BasicInfoTab::Tile11CmbChange);
        TileCmbs[n] = combo;
    }
    auto* centred = new QHBoxLayout(GroupsGrp);
    centred->addStretch();
    centred->addLayout(grid);
    centred->addStretch();

    auto* remember = new QHBoxLayout;
    remember->addStretch();
    remember->addWidget(BasicRememberBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(about);
    layout->addWidget(GroupsGrp);
    layout->addLayout(remember);
    layout->addStretch();

    connect(AboutLn1Edt, &QLineEdit::textChanged, this, &BasicInfoTab::AboutLn1EdtChange);
    // Both edits share one slot, since the about line holds contact and company together.
    connect(AboutLn2Edt, &QLineEdit::textChanged, this, &BasicInfoTab::AboutLn1EdtChange);
    connect(BasicRememberBtn, &QPushButton::clicked, this, &BasicInfoTab::BasicRememberBtnClick);
}

TileChoices BasicInfoTab::tiles() const {
    TileChoices t{};
    for (int n = 0; n < TileCount; ++n)
        t[n] = std::max(0, TileCmbs[n]->currentIndex());
    return t;
}

void BasicInfoTab::BasicTabShow() {
    // setText emits textChanged, so without the flag the first edit set would write its new
    // contact together with the old company.
    ReadingAbout = true;
    const AboutText about = splitAboutLine(Maker.scriptLine(AboutLine));
    AboutLn2Edt->setText(about.contact);
    AboutLn1Edt->setText(about.company);
    ReadingAbout = false;

    const TileChoices t = tilesFromGroupsLine(Maker.scriptLine(GroupsLine));
    for (int n = 0; n < TileCount; ++n) {
        // Blocking signals stops each of the 28 index changes from rewriting the groups line with
        // a mix of old and new choices.
        const QSignalBlocker block(TileCmbs[n]);
        TileCmbs[n]->setCurrentIndex(t[n]);
    }
    // Codes the table lacks become empty tiles and the found ones take the
    // table's letter case; the project is marked only when that changed.
    Maker.setTiles(t);
}

void BasicInfoTab::AboutLn1EdtChange() {
    if (ReadingAbout)
        return;
    // The second edit is the contact and the first the company, in aboutLine's order: "555" and
    // "Acme" give "555#Acme".
    Maker.setAbout(AboutLn2Edt->text(), AboutLn1Edt->text());
}

void BasicInfoTab::Tile11CmbChange() {
    // Any combo change rewrites all 28 tiles from the combos' current indices.
    Maker.setTiles(tiles());
}

void BasicInfoTab::BasicRememberBtnClick() {
    // The store keeps no message of its own for a failure; the lines stay.
    Maker.Remember();
}
