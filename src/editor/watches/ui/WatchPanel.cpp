/*
 * Shows a watch node's entry list in a tree view, with editors laid over the selected row: one
 * direction glyph and a combo box for each parameter column. showItem fills the model from the
 * selection, sets the column widths and creates any parameter combos not yet made.
 * PlaceWatchEditors takes the selected row's cell rectangles and hands them to placeWatchEditors,
 * which returns where each editor goes and whether it shows. A selection change, either scroll bar
 * and a repeating timer all call PlaceWatchEditors. ListTag holds the row last covered, so moving
 * to another row hides the old editors first; a reset of the project tree clears the model and
 * hides every editor.
 */
#include "editor/watches/ui/WatchPanel.h"

#include "editor/project/Project.h"
#include "editor/selection/SelectionStep.h"
#include "editor/watches/WatchDirection.h"
#include "editor/watches/WatchEditorPlacement.h"
#include "widgets/GlyphLabel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Size passed to fromHint for the row's direction glyph; the three side buttons get
// GlyphLabel::PanelPixelHeight instead.
constexpr int RowGlyph = 16;

// Column 3, for example, gives "WatchPrameter3Cmb".
QString comboName(int column) {
    return QStringLiteral("WatchPrameter") + QString::number(column) + QStringLiteral("Cmb");
}

} // namespace

WatchPanel::WatchPanel(Project& project, QWidget* parent)
    : QWidget(parent)
    , Proj(project)
    , Model(project) {
    setObjectName(QStringLiteral("WatchPnl"));

    // A flat list with one whole row selected at a time; cells are never edited in place.
    WatchLst = new QTreeView(this);
    WatchLst->setObjectName(QStringLiteral("WatchLst"));
    WatchLst->setAccessibleName(QStringLiteral("Watch entries"));
    WatchLst->setModel(&Model);
    WatchLst->setRootIsDecorated(false);
    WatchLst->setItemsExpandable(false);
    WatchLst->setUniformRowHeights(true);
    WatchLst->setAllColumnsShowFocus(true);
    WatchLst->setSelectionBehavior(QAbstractItemView::SelectRows);
    WatchLst->setSelectionMode(QAbstractItemView::SingleSelection);
    WatchLst->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without stretching, the widths that showItem takes from the model stay as set.
    WatchLst->header()->setStretchLastSection(false);
    WatchLst->header()->setSectionsMovable(false);

    // One direction glyph for the whole list, shown over the selected row.
    WatchCRLbl = GlyphLabel::fromHint(QStringLiteral("WatchCRLbl"), WatchDirection::CommandGlyph,
                                      WatchDirection::StartHint, RowGlyph, WatchLst);
    // Stays hidden until PlaceWatchEditors finds a selected row to put it over.
    WatchCRLbl->hide();

    WatchUpLbl = GlyphLabel::fromHint(QStringLiteral("WatchUpLbl"), 0xF0AA,
                                      QStringLiteral("Move Up (F7)|Moves selected item up."),
                                      GlyphLabel::PanelPixelHeight, this);
    WatchDownLbl = GlyphLabel::fromHint(QStringLiteral("WatchDownLbl"), 0xF0AB,
                                        QStringLiteral("Move Down (F8)|Moves selected item down."),
                                        GlyphLabel::PanelPixelHeight, this);
    WatchDeleteLbl = GlyphLabel::fromHint(QStringLiteral("WatchDeleteLbl"), 0xF057,
                                          QStringLiteral("Delete (Del)|Deletes selected item."),
                                          GlyphLabel::PanelPixelHeight, this);

    auto* buttons = new QVBoxLayout;
    // No operation makes watch entries, so there is never one to move or
    // delete.
    for (GlyphLabel* b : {WatchUpLbl, WatchDownLbl, WatchDeleteLbl}) {
        b->setEnabled(false);
        buttons->addWidget(b);
    }
    // The stretch keeps the three buttons packed at the top of their column.
    buttons->addStretch();
    // Hints from all four glyphs reach listeners through the panel's own hintChanged.
    for (GlyphLabel* b : {WatchCRLbl, WatchUpLbl, WatchDownLbl, WatchDeleteLbl})
        connect(b, &GlyphLabel::hintChanged, this, &WatchPanel::hintChanged);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(InnerMargin, InnerMargin, InnerMargin, InnerMargin);
    grid->addWidget(WatchLst, 0, 0);
    grid->addLayout(buttons, 0, 1);
    grid->setColumnStretch(0, 1);

    // Repeats every RefreshInterval ms once a selection starts it, and stops itself when no row is
    // selected.
    WatchRefComboTim = new QTimer(this);
    WatchRefComboTim->setObjectName(QStringLiteral("WatchRefComboTim"));
    WatchRefComboTim->setInterval(RefreshInterval);

    connect(WatchCRLbl, &GlyphLabel::clicked, this, &WatchPanel::WatchCRLblClick);
    connect(WatchLst->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WatchPanel::WatchLstSelectItem);
    connect(WatchRefComboTim, &QTimer::timeout, this, &WatchPanel::WatchRefComboTimTimer);
    // Scrolling moves the selected row: its editors follow.
    connect(WatchLst->horizontalScrollBar(), &QScrollBar::valueChanged, this, &WatchPanel::PlaceWatchEditors);
    connect(WatchLst->verticalScrollBar(), &QScrollBar::valueChanged, this, &WatchPanel::PlaceWatchEditors);
    // A new or opened project leaves no watch to show.
    connect(&Proj.tree(), &ObjectTree::wasReset, this, [this] {
        Model.clear();
        // With -1, the next placing sees any selected row as a new row.
        ListTag = -1;
        hideEditors();
    });
}

void WatchPanel::setNamers(CommandNamer commandText, AddressNamer addressText) {
    Model.setNamers(std::move(commandText), std::move(addressText));
}

void WatchPanel::showItem(const SelectionView& view) {
    // When fill fails, the panel keeps its current contents and visibility.
    if (!Model.fill(view.SelectedDeviceIndex, Proj.tree().text(view.itemNode)))
        return;
    // The old row index means nothing in the new rows, so the editors start hidden.
    ListTag = -1;
    hideEditors();
    const std::vector<WatchColumn>& columns = Model.columns();
    for (int c = 0; c < int(columns.size()); ++c) {
        WatchLst->setColumnWidth(c, columns[std::size_t(c)].width);
        // A combo is made the first time a column index appears and is reused afterwards; combos
        // for columns beyond a later watch's count stay hidden, because placing only goes up to
        // the returned combo count.
        if (c >= WatchColumns::FirstParameter && !ParameterCombos.count(c)) {
            auto* combo = new QComboBox(WatchLst);
            combo->setObjectName(comboName(c));
            combo->hide();
            ParameterCombos.emplace(c, combo);
        }
    }
    emit descriptionChanged(Model.description());
    show();
}

int WatchPanel::WatchListHeaderHeight() const {
    // The header sits above the viewport inside the list, so the viewport's top is the header's
    // bottom; a viewport at y 22 gives 22.
    return WatchLst->viewport()->geometry().top();
}

int WatchPanel::selectedRow() const {
    const QModelIndexList rows = WatchLst->selectionModel()->selectedRows();
    // Single selection allows at most one selected row; -1 when none is selected.
    return rows.isEmpty() ? -1 : rows.front().row();
}

void WatchPanel::hideEditors() {
    WatchCRLbl->hide();
    for (const auto& [column, combo] : ParameterCombos)
        combo->hide();
}

void WatchPanel::PlaceWatchEditors() {
    const int row = selectedRow();
    // Hiding only on a row change leaves the editors in place for repeated calls on the same row,
    // such as timer ticks or scrolling.
    if (row != ListTag)
        hideEditors();
    ListTag = row;
    if (row < 0)
        return;
    std::vector<QRect> cells;
    // visualRect is in viewport coordinates, but the editors are children of the list; shifting by
    // the viewport's top-left puts a cell at viewport (0, 0) at the list's (1, 22) when the
    // viewport starts there.
    const QPoint viewportAt = WatchLst->viewport()->geometry().topLeft();
    for (int c = 0; c < Model.columnCount(); ++c)
        cells.push_back(WatchLst->visualRect(Model.index(row, c)).translated(viewportAt));
    const WatchEditorPlaces places = placeWatchEditors(cells, WatchCRLbl->size(), WatchListHeaderHeight());
    WatchCRLbl->move(places.glyph.bounds.topLeft());
    WatchCRLbl->setVisible(places.glyph.visible);
    // Raising keeps the glyph above the viewport, which is also a child of the list.
    WatchCRLbl->raise();
    // Parameter columns only; an index with no combo yet is skipped.
    for (int c = WatchColumns::FirstParameter; c < int(places.combos.size()); ++c) {
        const auto combo = ParameterCombos.find(c);
        if (combo == ParameterCombos.end())
            continue;
        combo->second->setGeometry(places.combos[std::size_t(c)].bounds);
        combo->second->setVisible(places.combos[std::size_t(c)].visible);
        combo->second->raise();
    }
}

void WatchPanel::WatchLstSelectItem() {
    PlaceWatchEditors();
    // Starting a running timer restarts its interval.
    WatchRefComboTim->start();
}

void WatchPanel::WatchRefComboTimTimer() {
    // Placing still runs after stopping, so the editors are hidden for the empty selection.
    if (selectedRow() < 0)
        WatchRefComboTim->stop();
    PlaceWatchEditors();
}

void WatchPanel::WatchCRLblClick() {
    // The next state comes from the glyph now shown; empty text passes '\0'.
    const QString glyph = WatchCRLbl->text();
    const WatchDirection::State next =
        WatchDirection::next(glyph.isEmpty() ? u'\0' : glyph.front().unicode());
    WatchCRLbl->setGlyph(next.glyph);
    WatchCRLbl->setHint(next.hint);
}
