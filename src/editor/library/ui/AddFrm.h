#pragma once

#include "editor/library/DeviceTiles.h"

#include "workspace/ui/ToolWindow.h"
#include <QPointer>

#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;

// "Add Device to Project": one tile per definition in the devices folder;
// the chosen type joins the project's library. The tiles show the folder as
// it was when they were built (BuildTiles); the selection is kept between
// showings.
class Workspace;

class TAddFrm : public ToolWindow {
    Q_OBJECT
public:
    TAddFrm(Workspace& workspace, const QString& devicesDir, QWidget* parent = nullptr);

    // Re-reads the devices folder (after a definition download).
    void BuildTiles();

    // The type name of the selected tile, empty when there is none.
    QString SelectedDevice() const;
    int selectedIndex() const { return SelectedIndex; }
    const DeviceTiles& tiles() const { return Tiles; }

    // Shows the dialog modally; on Add with a tile selected, returns that
    // type name (and emits devicesChosen), otherwise nothing.
    QStringList chooseDevices();

signals:
    void devicesChosen(const QStringList& typeNames);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ItemClick(int index);
    void DevicesBoxMouseUp(int contentY);
    void DevicesBoxDblClick();
    void ShowSelection();
    // True when the key is consumed.
    bool FormKeyDown(int key);
    void clearTileParts();
    void addTileParts(int index, const DeviceTile& tile);
    void showTilesInView();
    int boxInsideHeight() const;
    void watchMouse(QWidget* part, int index);

    QString DevicesDir;
    DeviceTiles Tiles;
    TileGeometry Geometry;
    int SelectedIndex = -1;

    QScrollArea* DevicesBox;
    QWidget* DevicesContent;
    QLabel* NoDevLbl;
    QWidget* SelShp;
    QLabel* ScrollLbl;
    QPushButton* AddBtn;
    QPushButton* CancelBtn;
    std::vector<QPointer<QWidget>> TileParts;
    std::vector<bool> Built; // per tile: its parts exist
};
