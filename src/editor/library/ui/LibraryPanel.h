#pragma once

#include <QWidget>

#include <functional>

class GlyphLabel;
class LibraryListModel;
class ObjectCommands;
class Project;
class QAction;
class QListView;

// The device library at the top left of the main window: the list
// `LibraryLst` and its buttons Add, Tidy and Use.
class LibraryPanel : public QWidget {
    Q_OBJECT
public:
    LibraryPanel(Project& project, ObjectCommands& commands, QWidget* parent = nullptr);

    QListView* list() const { return LibraryLst; }
    // The selected row, -1 when none.
    int selectedRow() const;
    void selectType(const QString& caption);
    // Set by the selection of the object tree (Use needs both selections).
    void setUseEnabled(bool enabled);

    // Where Add gets a type name from: the add-device dialog. Until one is
    // set, Add offers the definitions found in the devices folder.
    void setTypeChooser(std::function<QString()> chooser) { Chooser = std::move(chooser); }
    // Adds a type (from the add-device dialog or the project reader) and
    // selects its entry. False when its definition cannot be loaded.
    bool addToLibrary(const QString& typeName);

    void LibraryAddLblClick();
    void LibraryTidyLblClick();
    void LibraryUseLblClick();

signals:
    // `LibraryLstChange`: the selection changed; the tree sets Use.
    void selectionChanged();
    // Use by button, F9 or double click; the tree runs it.
    void useRequested();

private:
    QString chooseFromDevicesFolder();
    void LibraryLstChange();
    bool eventFilter(QObject* watched, QEvent* event) override;

    Project& Proj;
    ObjectCommands& Commands;
    LibraryListModel* Model;
    QListView* LibraryLst;
    GlyphLabel* LibraryAddLbl;
    GlyphLabel* LibraryTidyLbl;
    GlyphLabel* LibraryUseLbl;
    std::function<QString()> Chooser;
};
