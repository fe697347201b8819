#pragma once

#include "editor/chains/EventChain.h"
#include "editor/mainwindow/ui/MessageBoxPrompts.h"
#include "editor/names/CommandNames.h"
#include "editor/names/TreeNameSource.h"
#include "editor/projectfile/ProjectFileCommands.h"
#include "editor/projectfile/ui/ProjectFileDialogs.h"
#include "editor/tree/ObjectCommands.h"
#include "editor/tree/TreeSearch.h"

#include <QMainWindow>
#include <QMap>

class CommandPanel;
class EventPanel;
class Project;
class TAddFrm;
class TAboutFrm;
class TCloneFrm;
class TProgramFrm;
class TLowEEFrm;
class TOptionsFrm;
class TSettingsFrm;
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
    explicit TMainFrm(Project& project, QWidget* parent = nullptr);
    ~TMainFrm() override;

    Project& project() { return project_; }
    TCloneFrm* cloneFrm() const { return CloneFrm; }
    TProgramFrm* programFrm() const { return ProgramFrm; }
    // Made when first needed: reading every definition for its tiles would
    // slow the start with a large devices folder.
    TAddFrm* addFrm();
    TLowEEFrm* lowEEFrm() const { return LowEEFrm; }
    TAboutFrm* aboutFrm() const { return AboutFrm; }
    TOptionsFrm* optionsFrm() const { return OptionsFrm; }
    TSettingsFrm* settingsFrm() const { return SettingsFrm; }
    GlyphLabel* glyph(const QString& objectName) const { return glyphs_.value(objectName); }
    QAction* action(const QString& objectName) const { return actions_.value(objectName); }
    QMenu* toolsMenu() const { return ToolsPMn; }
    QMenu* recentMenu() const { return RecentPMn; }

    LibraryPanel* libraryPanel() const { return LibraryPnl; }
    ObjectTreePanel* objectTreePanel() const { return ObjectsPnl; }
    ObjectCommands& objectCommands() { return ObjectCmds; }
    QScrollArea* propertiesBox() const { return PropertiesBox; }
    QPlainTextEdit* descriptionMemo() const { return ProperyDescMem; }
    // The item panels that the selection panel shows.
    EventPanel* eventPanel() const { return EventPnl; }
    CommandPanel* commandPanel() const { return CommandPnl; }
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

    // Compiles every device's event lists into its image; commands that do
    // not fit are shown in the low-EEPROM warning before it returns.
    ChainCompileResult EventsLst2EEPROM();
    // Display names of commands and addresses, for the panels and the tools.
    QString CommandToText(quint8 group, quint8 subgroup, quint8 device, quint8 code, bool full) const;
    QString AddressToText(quint8 group, quint8 subgroup, quint8 device) const;
    // The settings that shape those names.
    NameOptions namesOptions;
    // Right-to-left names: the reading direction of the command lists and of
    // the order of sub-item and command in their names.
    void setRightToLeftNames(bool on);
    // Takes over what the settings shape here: names and the splitter.
    void applySettings();
    // Stores the splitter's place for the next run.
    void storeSettings();
    void InfoLblClick();
    void OptionsLblClick();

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

    void CloneLblClick();
    void ToolsLblClick();
    void RecentLblClick();
    void connectProjectFile();
    void QuorselGeneratorMnIClick();

    Project& project_;
    MessageBoxPrompts Prompts{this};
    ObjectCommands ObjectCmds{project_, Prompts};
    ProjectFileDialogs FileDialogs{this};
    ProjectFileCommands FileCmds{project_, FileDialogs};
    TCloneFrm* CloneFrm = nullptr;
    TProgramFrm* ProgramFrm = nullptr;
    TAddFrm* AddFrm = nullptr;
    TLowEEFrm* LowEEFrm = nullptr;
    TAboutFrm* AboutFrm = nullptr;
    TOptionsFrm* OptionsFrm = nullptr;
    TSettingsFrm* SettingsFrm = nullptr;
    TreeNameSource Names{project_};

    QFrame* ToolbarBvl = nullptr;
    LibraryPanel* LibraryPnl = nullptr;
    ObjectTreePanel* ObjectsPnl = nullptr;
    QLineEdit* SearchEdt = nullptr;
    QLabel* PropertiesLbl = nullptr;
    QScrollArea* PropertiesBox = nullptr;
    QPlainTextEdit* ProperyDescMem = nullptr;
    EventPanel* EventPnl = nullptr;
    CommandPanel* CommandPnl = nullptr;
    SelectionPanel* Selection = nullptr;
    QFrame* SplitterPnl = nullptr;
    QMenu* ToolsPMn = nullptr;
    QMenu* RecentPMn = nullptr;

    QMap<QString, GlyphLabel*> glyphs_;
    QMap<QString, QAction*> actions_;
    TreeSearch search_;
    int splitterLeft_ = 283;
    bool MDown = false;
    int MX = 0;
};
