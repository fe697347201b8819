/*
 * A fixed-size dialog that lists the project's copies through a CopiesListModel and lets the user
 * rename, add, delete and activate them. A change of the list's current row runs CopiesLstClick,
 * which loads that copy's name into the edit. Typing in the edit renames the copy at once.
 * ItemChanging stops the text that CopiesLstClick puts into the edit from being taken back as a
 * rename. refreshList and selectRow block the selection model's signals, so a rebuild or a chosen
 * row reaches CopiesLstClick only through selectRow's explicit call. The two signals tell the
 * owner what changed in the project.
 */
#include "editor/project/ui/CloneFrm.h"

#include "editor/project/CopiesListModel.h"
#include "editor/project/Project.h"
#include "editor/project/ProjectTextBounds.h"
#include "widgets/LineEditText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

TCloneFrm::TCloneFrm(Workspace& workspace, Project& project, QWidget* parent)
    : ToolWindow(workspace, parent)
    , Proj(project)
    , Copies(new CopiesListModel(project, this))
    , CopiesLst(new QListView(this))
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
    CopiesLst->setModel(Copies);
    CopiesLst->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows of one height, each a name's beginning: the list lays out any
    // number of copies at once, however long their names. A line too wide
    // for the list keeps its end, the active copy's mark.
    CopiesLst->setUniformItemSizes(true);
    CopiesLst->setTextElideMode(Qt::ElideMiddle);
    CopyNameEdt->setObjectName(QStringLiteral("CopyNameEdt"));
    CopyNameEdt->setToolTip(QStringLiteral("Type the name of selected item here."));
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

    // The current row, not clicks, drives the edit, so moving through the list with the keyboard
    // also shows each name; the lambda drops the indexes because CopiesLstClick reads the current
    // row itself.
    connect(CopiesLst->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { CopiesLstClick(); });
    // A double click does what the Set Active button does.
    connect(CopiesLst, &QListView::doubleClicked, this, [this] { ActivateBtnClick(); });
    connect(CopyNameEdt, &QLineEdit::textChanged, this, &TCloneFrm::CopyNameEdtChange);
    connect(CopyBtn, &QPushButton::clicked, this, &TCloneFrm::CopyBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TCloneFrm::DeleteBtnClick);
    connect(ActivateBtn, &QPushButton::clicked, this, &TCloneFrm::ActivateBtnClick);
    refreshList();
}

void TCloneFrm::refreshList() {
    // Any current-row change caused by the model's refresh stays silent; callers that need the
    // edit updated follow up with selectRow.
    const QSignalBlocker block(CopiesLst->selectionModel());
    Copies->refresh();
}

int TCloneFrm::currentRow() const {
    // Gives -1 when there is no current index, which every handler treats as "nothing selected".
    return CopiesLst->currentIndex().row();
}

void TCloneFrm::setCurrentRow(int row) {
    CopiesLst->setCurrentIndex(Copies->index(row));
}

void TCloneFrm::selectRow(int row) {
    // The signal is blocked and CopiesLstClick is called by hand, so the edit is reloaded exactly
    // once, even when the row does not change and no signal would fire.
    const QSignalBlocker block(CopiesLst->selectionModel());
    setCurrentRow(row);
    CopiesLstClick();
}

void TCloneFrm::showEvent(QShowEvent* event) {
    // Copies may have changed while the dialog was hidden, so each showing rebuilds the list and
    // starts at the active copy.
    refreshList();
    selectRow(Proj.copies().activeCopy());
    ToolWindow::showEvent(event);
}

void TCloneFrm::CopiesLstClick() {
    const int row = currentRow();
    // With no current row the name is empty, so the edit is cleared.
    const QString name = row >= 0 ? Proj.copies().copies()[row].Name : QString();
    // A name past the edit's bound (read from a file) is shown cut and not
    // edited: an edit would drop the part not shown.
    const bool editable = name.size() <= CopyNameBound;
    const QString note =
        editable ? QString() : tooLongToEditNote(QStringLiteral("The copy's name"), name.size());
    // showInLineEdit changes the edit's text, and textChanged would otherwise rename the copy to
    // that same text.
    ItemChanging = true;
    showInLineEdit(*CopyNameEdt, name, int(CopyNameBound), editable);
    ItemChanging = false;
    noteOn(CopyNameEdt, note);
}

void TCloneFrm::CopyNameEdtChange(const QString& text) {
    const int row = currentRow();
    if (ItemChanging || row < 0)
        return;
    // Each keystroke renames the copy. nameChanged updates only that row's line, so the current
    // row and the edit's cursor stay put.
    Proj.renameCopy(row, text);
    Copies->nameChanged(row);
    emit copyRenamed();
}

void TCloneFrm::CopyBtnClick() {
    // addCopy returns the new copy's row, which is selected after the list is rebuilt.
    const int index = Proj.addCopy(QStringLiteral("New Copy"));
    refreshList();
    selectRow(index);
    Proj.MarkAsModified();
    // The whole default name is selected, so typing replaces it.
    CopyNameEdt->setFocus();
    CopyNameEdt->selectAll();
}

void TCloneFrm::DeleteBtnClick() {
    const int row = currentRow();
    if (row < 0)
        return;
    // The last remaining copy cannot be deleted.
    if (Proj.copies().count() <= 1) {
        showError(QStringLiteral("At least one item is required."));
        return;
    }
    // Any answer but Yes, including closing the box, leaves the copy in place.
    if (QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Are you sure you want to delete the selected item?"),
                             QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // This is read before the deletion because deleteCopy can shift the rows and the active index.
    const bool wasActive = row == Proj.copies().activeCopy();
    // deleteCopy returns the row to select afterward.
    const int next = Proj.deleteCopy(row);
    refreshList();
    selectRow(next);
    if (wasActive)
        emit activeCopyChanged();
    // Emitted after every deletion, so the caption reads the active copy's name again.
    emit copyRenamed();
}

void TCloneFrm::ActivateBtnClick() {
    const int row = currentRow();
    // Activating the copy that is already active does nothing and emits no signals.
    if (row < 0 || row == Proj.copies().activeCopy())
        return;
    Proj.activateCopy(row);
    refreshList();
    // The row is set without blocking: if refresh moved the current row, currentRowChanged reloads
    // the edit.
    setCurrentRow(row);
    emit activeCopyChanged();
    emit copyRenamed();
}
