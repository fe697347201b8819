#pragma once

#include "app/shell/WindowTable.h"
#include "editor/projectfile/ProjectFileCommands.h"
#include "editor/projectfile/ui/ProjectFileDialogs.h"
#include "editor/tree/ObjectCommands.h"
#include "editor/tree/TreeSearch.h"
#include "widgets/MessageBoxPrompts.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>

#include <map>
#include <memory>
#include <vector>

class CommandPanel;
class EventPanel;
class Project;
class TAddFrm;
class WatchPanel;
class Workspace;
class GlyphLabel;
class LibraryPanel;
class ObjectTreePanel;
class SelectionPanel;
class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QScrollArea;

// The main window: the toolbar of glyph buttons, the device library and the
// object tree on the left, the panels of the selected object on the right, a
// splitter between them, the search box and the status line.
class TMainFrm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainFrm(Workspace& workspace, QWidget* parent = nullptr);
    ~TMainFrm() override;

    Workspace& workspace() { return Space; }
    Project& project() { return Proj; }
    // The window of a row of the window table (`&WindowTable::settings`),
    // made on first use: nothing is read for a window before it is needed
    // (the add-device dialog reads every definition).
    template <typename T> T* window(WindowOf<T> WindowTable::*row) {
        // The row's factory makes nothing but a T.
        return static_cast<T*>(made(Table.*row));
    }
    // The window of any row, made on first use.
    QDialog* made(const WindowRow& row);
    // A definition download placed these files in the devices folder: the
    // add-device dialog shows them, and loaded types they replace are read
    // again.
    void definitionsDownloaded(const QStringList& files);
    GlyphLabel* glyph(const QString& objectName) const { return Glyphs.value(objectName); }
    QAction* action(const QString& objectName) const { return Actions.value(objectName); }

    ObjectTreePanel* objectTreePanel() const { return ObjectsPnl; }
    ObjectCommands& objectCommands() { return ObjectCmds; }
    QPlainTextEdit* descriptionMemo() const { return ProperyDescMem; }
    // The item panels that the selection panel shows.
    EventPanel* eventPanel() const { return EventPnl; }
    CommandPanel* commandPanel() const { return CommandPnl; }
    WatchPanel* watchPanel() const { return WatchPnl; }
    SelectionPanel* selectionPanel() const { return Selection; }

    int splitterLeft() const;
    // Moves the splitter as a drag would, within its limits, and re-lays out.
    void placeSplitter(int left);

    void UpdateMainFormCaption();
    void MarkAsModified();

    // New, Open, Save, Save As and the recent list.
    ProjectFileCommands& projectFile() { return FileCmds; }
    void UpdateRecentMenu();
    // Once all windows exist: a new project, then the project that the
    // command line names, if any.
    void BeforeAppRun(const QStringList& arguments);

    // Takes over what the settings shape here: the reading direction of
    // names (right to left) and the splitter.
    void applySettings();
    // Stores the splitter's place for the next run.
    void storeSettings();
    // The end of a run, once the window has closed: its place, the
    // splitter and what the tools keep are written with the settings, once.
    void endRun();
    void InfoLblClick();
    void OptionsLblClick();
    // Runs the report save dialog and writes the report of the project.
    void ReportLblClick();

    // The project search on the node texts of the tree in pre-order; returns
    // the matching index or -1.
    int searchNext(const QStringList& textsInPreOrder);

    // The minimum size within `room`, the screen's available area less the
    // window frame; a larger window is brought within it. Follows the
    // screen the window is shown on.
    void fitMinimumSize(const QSize& room);

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitToScreen();
    // As at the program's end: every window this one made, and those they
    // made, closed (and so hidden), the last made first.
    void closeOwnedWindows();
    void createGlyphs();
    void createPanels();
    // The properties box follows the tree's selection.
    void createSelectionPanel();
    bool SearchEdtKeyPress();
    void createActions();
    void createToolsMenu();
    void layoutWindow();
    void createSelectionPanels();
    GlyphLabel* addGlyph(const QString& name, char16_t glyph, int size, const QString& title,
                         const QString& longText, QWidget* parent);
    void showHint(const QString& longText);
    // Shows the window of a row: modally, or as a window of its own.
    void open(const WindowRow& row);
    void addToolsItem(const WindowRow& row);
    void showLowEEWarning(const QStringList& lines);
    void setRightToLeftNames(bool on);

    void CloneLblClick();
    void ToolsLblClick();
    void RecentLblClick();
    void connectProjectFile();
    void QuorselGeneratorMnIClick();

    Workspace& Space;
    Project& Proj;
    const WindowTable& Table;
    MessageBoxPrompts Prompts{this};
    ObjectCommands ObjectCmds{Proj, Prompts};
    ProjectFileDialogs FileDialogs{this};
    ProjectFileCommands FileCmds;
    // Every window made from the table, in the order it was made, each a
    // child of this window; closing this window hides them and the
    // destructor deletes them, the last made first.
    std::map<const WindowRow*, QDialog*> Windows;
    std::vector<QPointer<QWidget>> MadeOrder;

    QFrame* ToolbarBvl = nullptr;
    LibraryPanel* LibraryPnl = nullptr;
    ObjectTreePanel* ObjectsPnl = nullptr;
    QLineEdit* SearchEdt = nullptr;
    QLabel* PropertiesLbl = nullptr;
    QScrollArea* PropertiesBox = nullptr;
    QPlainTextEdit* ProperyDescMem = nullptr;
    EventPanel* EventPnl = nullptr;
    CommandPanel* CommandPnl = nullptr;
    WatchPanel* WatchPnl = nullptr;
    SelectionPanel* Selection = nullptr;
    QFrame* SplitterPnl = nullptr;
    QMenu* ToolsPMn = nullptr;
    QMenu* RecentPMn = nullptr;

    QMap<QString, GlyphLabel*> Glyphs;
    QMap<QString, QAction*> Actions;
    TreeSearch Search;
    int SplitterLeft = 283;
    bool MDown = false;
    int MX = 0;
};
