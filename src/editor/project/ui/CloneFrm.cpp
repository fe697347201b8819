#include "editor/project/ui/CloneFrm.h"

#include "editor/project/Project.h"
#include "editor/project/ProjectTextBounds.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString ActiveMark = QStringLiteral(" - [ACTIVE]");
}

TCloneFrm::TCloneFrm(Workspace& workspace, Project& project, QWidget* parent)
    : ToolWindow(workspace, parent)
    , Proj(project)
    , CopiesLst(new QListWidget(this))
    , CopyNameEdt(new QLineEdit(this))
    , CopyBtn(new QPushButton(QStringLiteral("Clone"), this))
    , DeleteBtn(new QPushButton(QStringLiteral("Delete"), this))
    , ActivateBtn(new QPushButton(QStringLiteral("Set Active"), this)) {
    setObjectName(QStringLiteral("CloneFrm"));
    setWindowTitle(QStringLiteral("Clone Project"));
    setErrorTitle(windowTitle());
    // A dialog over its owner, as a plain dialog is.
    setWindowFlags(Qt::Dialog);
    CopiesLst->setObjectName(QStringLiteral("CopiesLst"));
    CopiesLst->setToolTip(QStringLiteral("Click to select an item, double click to activate it."));
    CopyNameEdt->setObjectName(QStringLiteral("CopyNameEdt"));
    CopyNameEdt->setToolTip(QStringLiteral("Type the name of selected item here."));
    CopyNameEdt->setMaxLength(int(CopyNameBound));
    CopyBtn->setObjectName(QStringLiteral("CopyBtn"));
    CopyBtn->setToolTip(QStringLiteral("Creates a new copy."));
    DeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
    DeleteBtn->setToolTip(QStringLiteral("Deletes the selected item."));
    ActivateBtn->setObjectName(QStringLiteral("ActivateBtn"));
    ActivateBtn->setToolTip(QStringLiteral("Activates the selected item."));

    auto* nameLbl = new QLabel(QStringLiteral("&Name:"), this);
    nameLbl->setBuddy(CopyNameEdt);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CopyBtn);
    buttons->addWidget(DeleteBtn);
    buttons->addWidget(ActivateBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CopiesLst);
    layout->addWidget(nameLbl);
    layout->addWidget(CopyNameEdt);
    layout->addLayout(buttons);
    setFixedSize(360, 300);

    connect(CopiesLst, &QListWidget::currentRowChanged, this, [this] { CopiesLstClick(); });
    connect(CopiesLst, &QListWidget::itemDoubleClicked, this, [this] { ActivateBtnClick(); });
    connect(CopyNameEdt, &QLineEdit::textChanged, this, &TCloneFrm::CopyNameEdtChange);
    connect(CopyBtn, &QPushButton::clicked, this, &TCloneFrm::CopyBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TCloneFrm::DeleteBtnClick);
    connect(ActivateBtn, &QPushButton::clicked, this, &TCloneFrm::ActivateBtnClick);
    refreshList();
}

QString TCloneFrm::lineFor(int index) const {
    const QString& name = Proj.copies().copies()[index].Name;
    return index == Proj.copies().activeCopy() ? name + ActiveMark : name;
}

void TCloneFrm::refreshList() {
    const QSignalBlocker block(CopiesLst);
    CopiesLst->clear();
    for (int i = 0; i < Proj.copies().count(); ++i)
        CopiesLst->addItem(lineFor(i));
}

void TCloneFrm::selectRow(int row) {
    CopiesLst->setCurrentRow(row);
    CopiesLstClick();
}

void TCloneFrm::showEvent(QShowEvent* event) {
    refreshList();
    selectRow(Proj.copies().activeCopy());
    ToolWindow::showEvent(event);
}

void TCloneFrm::CopiesLstClick() {
    const int row = CopiesLst->currentRow();
    ItemChanging = true;
    CopyNameEdt->setText(row >= 0 ? Proj.copies().copies()[row].Name : QString());
    ItemChanging = false;
}

void TCloneFrm::CopyNameEdtChange(const QString& text) {
    const int row = CopiesLst->currentRow();
    if (ItemChanging || row < 0)
        return;
    Proj.renameCopy(row, text);
    CopiesLst->item(row)->setText(lineFor(row));
    emit copyRenamed();
}

void TCloneFrm::CopyBtnClick() {
    const int index = Proj.addCopy(QStringLiteral("New Copy"));
    CopiesLst->addItem(lineFor(index));
    selectRow(index);
    Proj.MarkAsModified();
    CopyNameEdt->setFocus();
    CopyNameEdt->selectAll();
}

void TCloneFrm::DeleteBtnClick() {
    const int row = CopiesLst->currentRow();
    if (row < 0)
        return;
    if (Proj.copies().count() <= 1) {
        showError(QStringLiteral("At least one item is required."));
        return;
    }
    if (QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Are you sure you want to delete the selected item?"),
                             QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const bool wasActive = row == Proj.copies().activeCopy();
    const int next = Proj.deleteCopy(row);
    refreshList();
    selectRow(next);
    if (wasActive)
        emit activeCopyChanged();
    emit copyRenamed();
}

void TCloneFrm::ActivateBtnClick() {
    const int row = CopiesLst->currentRow();
    if (row < 0 || row == Proj.copies().activeCopy())
        return;
    Proj.activateCopy(row);
    refreshList();
    CopiesLst->setCurrentRow(row);
    emit activeCopyChanged();
    emit copyRenamed();
}
