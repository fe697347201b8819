/*
 * The library panel: a list view over LibraryListModel with Add, Tidy and Use glyph buttons and
 * matching keys. Add takes a type name from the chooser set by setTypeChooser or, without one,
 * from a pick list of the .ini files in the project's devices folder, and passes it to
 * ObjectCommands. Tidy asks ObjectCommands to remove unused entries; Use only emits useRequested
 * for the tree to run. Tidy's state follows whether the library is empty, refreshed on each
 * selection change and model reset; Use is switched from outside through setUseEnabled.
 */
#include "editor/library/ui/LibraryPanel.h"

#include "editor/library/LibraryListModel.h"
#include "editor/project/Project.h"
#include "editor/tree/ObjectCommands.h"
#include "widgets/GlyphLabel.h"
#include "widgets/ShortcutAction.h"

#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

LibraryPanel::LibraryPanel(Project& project, ObjectCommands& commands, QWidget* parent)
    : QWidget(parent)
    , Proj(project)
    , Commands(commands)
    , Model(new LibraryListModel(project, this)) {
    setObjectName(QStringLiteral("LibraryPnl"));
    auto* label = new QLabel(QStringLiteral("&Library:"), this);
    LibraryLst = new QListView(this);
    LibraryLst->setObjectName(QStringLiteral("LibraryLst"));
    LibraryLst->setModel(Model);
    // Icons are drawn at 24x24 whatever the size of the stored image.
    LibraryLst->setIconSize(QSize(24, 24));
    LibraryLst->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LibraryLst->setSelectionMode(QAbstractItemView::SingleSelection);
    // Watched for the Delete key, which runs Tidy.
    LibraryLst->installEventFilter(this);
    label->setBuddy(LibraryLst);

    LibraryAddLbl = GlyphLabel::fromHint(QStringLiteral("LibraryAddLbl"), 0xF055,
                                         QStringLiteral("Add (Ins)|Adds new devices to library."), 32, this);
    LibraryTidyLbl =
        GlyphLabel::fromHint(QStringLiteral("LibraryTidyLbl"), 0xF014,
                             QStringLiteral("Tidy (Del)|Removes unused devices from the library."), 32, this);
    LibraryUseLbl =
        GlyphLabel::fromHint(QStringLiteral("LibraryUseLbl"), 0xF0AB,
                             QStringLiteral("Use (F9)|Uses selected device in the project."), 32, this);
    // Both start disabled; LibraryLstChange and setUseEnabled turn them on.
    LibraryTidyLbl->setEnabled(false);
    LibraryUseLbl->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    for (GlyphLabel* b : {LibraryAddLbl, LibraryTidyLbl, LibraryUseLbl})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(LibraryLst);
    layout->addLayout(buttons);

    // Tidy has no action here; its Delete key comes through the list's event filter.
    QAction* addAct =
        addShortcutAction(this, QStringLiteral("AddAct"), QStringLiteral("Add"), Qt::Key_Insert);
    QAction* useAct = addShortcutAction(this, QStringLiteral("UseAct"), QStringLiteral("Use"), Qt::Key_F9);

    connect(LibraryAddLbl, &GlyphLabel::clicked, this, &LibraryPanel::LibraryAddLblClick);
    connect(addAct, &QAction::triggered, this, &LibraryPanel::LibraryAddLblClick);
    connect(LibraryTidyLbl, &GlyphLabel::clicked, this, &LibraryPanel::LibraryTidyLblClick);
    connect(LibraryUseLbl, &GlyphLabel::clicked, this, &LibraryPanel::LibraryUseLblClick);
    connect(useAct, &QAction::triggered, this, &LibraryPanel::LibraryUseLblClick);
    connect(LibraryLst, &QListView::doubleClicked, this, &LibraryPanel::LibraryUseLblClick);
    connect(LibraryLst->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LibraryPanel::LibraryLstChange);
    // A model reset clears the selection without emitting selectionChanged, so the reset is wired
    // to the same refresh.
    connect(Model, &QAbstractItemModel::modelReset, this, &LibraryPanel::LibraryLstChange);
}

// Only the first selected row counts; single selection allows at most one.
int LibraryPanel::selectedRow() const {
    const QModelIndexList rows = LibraryLst->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// In single selection, setting the current index also selects the row; a caption not in the
// library changes nothing.
void LibraryPanel::selectType(const QString& caption) {
    const int row = Proj.library().indexOf(caption);
    if (row >= 0)
        LibraryLst->setCurrentIndex(Model->index(row));
}

void LibraryPanel::setUseEnabled(bool enabled) {
    LibraryUseLbl->setEnabled(enabled);
}

void LibraryPanel::LibraryLstChange() {
    LibraryTidyLbl->setEnabled(!Proj.library().isEmpty());
    emit selectionChanged();
}

// Lists the .ini files sorted by name and drops the four-character extension, so Foo.ini is
// offered as Foo. An empty folder or a cancelled dialog gives an empty name, which Add ignores.
QString LibraryPanel::chooseFromDevicesFolder() {
    QStringList types;
    const QDir dir(Proj.store().devicesDir());
    for (const QString& file : dir.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name))
        types << file.chopped(4);
    if (types.isEmpty())
        return {};
    bool ok = false;
    const QString type = QInputDialog::getItem(this, QStringLiteral("Add Device to Project"),
                                               QStringLiteral("Device:"), types, 0, false, &ok);
    return ok ? type : QString();
}

bool LibraryPanel::addToLibrary(const QString& typeName) {
    // A type already in the library leaves even the selection as it is.
    const bool known = Proj.library().indexOf(typeName) >= 0;
    if (!Commands.addToLibrary(typeName))
        return false;
    if (!known)
        selectType(typeName);
    return true;
}

void LibraryPanel::LibraryAddLblClick() {
    const QString name = Chooser ? Chooser() : chooseFromDevicesFolder();
    if (!name.isEmpty())
        addToLibrary(name);
}

// The check covers the Delete key path, which bypasses the button; after tidying, the button state
// and the selection signal are refreshed.
void LibraryPanel::LibraryTidyLblClick() {
    if (!LibraryTidyLbl->isEnabled())
        return;
    Commands.Tidy();
    LibraryLstChange();
}

// F9 and a double click obey the same check, so the tree can block Use through setUseEnabled.
void LibraryPanel::LibraryUseLblClick() {
    if (LibraryUseLbl->isEnabled())
        emit useRequested();
}

// Acts on key release, not press, and still passes the event on.
bool LibraryPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LibraryLst && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
        LibraryTidyLblClick();
    return QWidget::eventFilter(watched, event);
}
