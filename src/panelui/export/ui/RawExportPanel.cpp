/*
 * Panel that chooses the export format and the add-get groups and runs the export to a file. Each
 * list item is a button group in ScriptLayout order, and item i is bit i of the maker's add-get
 * mask. The list is ticked from the maker and, when the user ticks an item, written back to it.
 * Showing keeps these two directions from feeding each other.
 */
#include "panelui/export/ui/RawExportPanel.h"

#include "common/WholeFile.h"
#include "panelui/export/UidExport.h"
#include "panelui/maker/UiMaker.h"
#include "panelui/script/ScriptLayout.h"
#include "widgets/FileDialogs.h"
#include "workspace/ui/ToolWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

RawExportPanel::RawExportPanel(UiMaker& maker, ToolWindow& window, QWidget* parent)
    : QWidget(parent)
    , Maker(maker)
    , RawExportFormatCmb(new QComboBox(this))
    , AutoAddGetChk(new QCheckBox(QStringLiteral("Add Get to Menu"), this))
    , AutoAddGetLst(new QListWidget(this))
    , RawExportBtn(new QPushButton(QStringLiteral("Export"), this)) {
    setObjectName(QStringLiteral("RawExportPnl"));
    RawExportFormatCmb->setObjectName(QStringLiteral("RawExportFormatCmb"));
    RawExportFormatCmb->addItems(UidFormats::Names);
    // The combo items follow the enum order, so a combo index converts straight to a UidFormat.
    RawExportFormatCmb->setCurrentIndex(int(UidFormat::Raw));
    AutoAddGetChk->setObjectName(QStringLiteral("AutoAddGetChk"));
    AutoAddGetLst->setObjectName(QStringLiteral("AutoAddGetLst"));
    RawExportBtn->setObjectName(QStringLiteral("RawExportBtn"));
    for (const ScriptLayout::ButtonGroup& group : ScriptLayout::ButtonGroups) {
        auto* item = new QListWidgetItem(QLatin1String(group.name), AutoAddGetLst);
        // Items can be ticked but not selected.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    RawExportFormatCmb->setAccessibleName(QStringLiteral("Export Format"));
    AutoAddGetLst->setAccessibleName(QStringLiteral("Add Get Groups"));
    AutoAddGetLst->setEnabled(false);
    // The list is sized for four rows plus its top and bottom frame.
    AutoAddGetLst->setFixedHeight(AutoAddGetLst->sizeHintForRow(0) * 4 + 2 * AutoAddGetLst->frameWidth());

    const struct {
        QWidget* control;
        const char* hint;
    } hints[] = {
        {RawExportFormatCmb, "The format of the exported file."},
        {AutoAddGetChk, "Adds each button's get-state command to its menu commands in the checked groups."},
        {AutoAddGetLst, "The groups whose buttons get their get-state command added to their menu commands."},
        {RawExportBtn, "Exports the raw script as a user interface data file."},
    };
    // Each hint serves both as the tooltip and as the window's hover hint.
    for (const auto& h : hints) {
        h.control->setToolTip(QLatin1String(h.hint));
        window.hintOnHover(h.control, QLatin1String(h.hint));
    }

    auto* left = new QVBoxLayout;
    left->addWidget(RawExportFormatCmb);
    left->addWidget(AutoAddGetChk);
    left->addWidget(RawExportBtn);
    left->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left);
    layout->addWidget(AutoAddGetLst);

    connect(RawExportFormatCmb, &QComboBox::currentIndexChanged, this,
            &RawExportPanel::RawExportFormatCmbChange);
    connect(AutoAddGetChk, &QCheckBox::toggled, this, &RawExportPanel::AutoAddGetChkClick);
    connect(AutoAddGetLst, &QListWidget::itemChanged, this, &RawExportPanel::AutoAddGetLstClickCheck);
    connect(RawExportBtn, &QPushButton::clicked, this, &RawExportPanel::RawExportBtnClick);
    connect(&Maker, &UiMaker::addGetChecksChanged, this, &RawExportPanel::showAddGetChecks);
    // Ticks the list from the maker's current choices before any change is signalled.
    showAddGetChecks();
}

// Phone formats (indexes 2 and 3) tick "Add Get to Menu"; Raw and Lumeno44 untick it.
void RawExportPanel::RawExportFormatCmbChange(int index) {
    // The phone app reads the state back only when the menu commands ask.
    AutoAddGetChk->setChecked(UidFormats::isPhone(UidFormat(index)));
    // The list is enabled exactly when the box ends up ticked.
    AutoAddGetLst->setEnabled(AutoAddGetChk->isChecked());
}

void RawExportPanel::AutoAddGetChkClick(bool on) {
    AutoAddGetLst->setEnabled(on);
}

void RawExportPanel::AutoAddGetLstClickCheck(QListWidgetItem*) {
    // Each setCheckState in showAddGetChecks emits itemChanged, and without this guard a
    // half-updated list would be written back to the maker.
    if (Showing)
        return;
    quint32 checks = 0;
    for (int i = 0; i < AutoAddGetLst->count(); ++i) {
        if (AutoAddGetLst->item(i)->checkState() == Qt::Checked)
            checks |= 1u << i;
    }
    Maker.setAddGetChecks(checks);
}

void RawExportPanel::showAddGetChecks() {
    Showing = true;
    const quint32 checks = Maker.addGetChecks();
    for (int i = 0; i < AutoAddGetLst->count(); ++i)
        AutoAddGetLst->item(i)->setCheckState(checks >> i & 1u ? Qt::Checked : Qt::Unchecked);
    Showing = false;
}

void RawExportPanel::RawExportBtnClick() {
    // The shared close check: ".uid" forced, its folder there, an existing
    // file replaced only after a Yes.
    const QString file =
        chooseSaveFile(this, UidFormats::DialogFilters, UidFormats::DefaultExtension, *Prompts);
    // An empty name means the dialog was cancelled, so nothing is written.
    if (file.isEmpty())
        return;
    // The maker's group mask is passed even when the box is unticked, and addGet tells the export
    // whether to use it.
    const UidExportOptions options{UidFormat(RawExportFormatCmb->currentIndex()), AutoAddGetChk->isChecked(),
                                   Maker.addGetChecks()};
    const UidFileExport result = exportUidToFile(Maker.project(), options, file);
    // When writing fails, only the error is shown and the macro warning is skipped.
    if (!result.error.isEmpty()) {
        Prompts->error(result.error);
        return;
    }
    // The macro warning comes only after a file has been written.
    if (!result.macros.isEmpty())
        Prompts->warn(result.macros.warning());
}
