#pragma once

#include "editor/names/CommandNamer.h"
#include "editor/selection/ui/SelectedItemPanel.h"
#include "editor/watches/WatchListModel.h"

#include <QWidget>

#include <map>

class GlyphLabel;
class Project;
class QComboBox;
class QTimer;
class QTreeView;

// The watch panel of the properties box (`WatchPnl`): the selected watch's
// list `WatchLst` with its columns and entry rows, the row editors over the
// selected row (the direction glyph and one combo per parameter column), and
// the move and delete buttons, which no watch entry ever enables. The
// selection panel shows it for a watch node.
class WatchPanel : public QWidget, public SelectedItemPanel {
    Q_OBJECT
public:
    static constexpr int RefreshInterval = 1000; // ms between re-placings of the row editors

    explicit WatchPanel(Project& project, QWidget* parent = nullptr);

    void setNamers(CommandNamer commandText, AddressNamer addressText);

    // The selection panel's hook: fills the panel for the watch node and
    // shows it, unless the device's definition has no such watch.
    QWidget* widget() override { return this; }
    void showItem(const SelectionView& view) override;

    const WatchListModel& model() const { return Model; }
    // The bottom of the column header in the list's coordinates: a row
    // editor above it would cover the header.
    int WatchListHeaderHeight() const;
    // The row over which the row editors were last placed, -1 for none.
    int listTag() const { return ListTag; }

    // `TMainFrm.PlaceWatchEditors`: the row editors over the selected row.
    void PlaceWatchEditors();
    void WatchCRLblClick();

signals:
    // The text for the description memo.
    void descriptionChanged(const QString& text);
    // A glyph button's long hint for the status line.
    void hintChanged(const QString& text);

private:
    void WatchLstSelectItem();
    void WatchRefComboTimTimer();
    int selectedRow() const;
    void hideEditors();

    Project& Proj;
    WatchListModel Model;
    QTreeView* WatchLst = nullptr;
    GlyphLabel* WatchCRLbl = nullptr;
    GlyphLabel* WatchUpLbl = nullptr;
    GlyphLabel* WatchDownLbl = nullptr;
    GlyphLabel* WatchDeleteLbl = nullptr;
    QTimer* WatchRefComboTim = nullptr;
    // "WatchPrameter" + column + "Cmb", made the first time a watch has that
    // column and kept for the rest of the run.
    std::map<int, QComboBox*> ParameterCombos;
    int ListTag = -1;
};
