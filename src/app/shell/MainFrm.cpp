/*
 * Builds and runs the main window. The constructor makes the toolbar glyphs, the library, tree and
 * selection panels, the shortcut actions and the tools menu, then wires project, workspace and
 * panel signals to them. Every other window comes from a row of the window table and is made on
 * first use by made. made caches the window per row and records the order of making, so closing
 * and deletion go last-made first. layoutWindow places the panels at fixed coordinates derived
 * from the splitter position. Drags, resizes and settings all set that position through
 * placeSplitter. Hints from glyphs and panels end up on the status bar.
 */
#include "app/shell/MainFrm.h"

#include "app/shell/MainLayout.h"
#include "app/shell/OptionsFrm.h"
#include "app/shell/QuorselCode.h"
#include "app/shell/WindowPlacement.h"
#include "common/ShownText.h"
#include "editor/chains/ui/CommandPanel.h"
#include "editor/chains/ui/EventPanel.h"
#include "editor/chains/ui/LowEEFrm.h"
#include "editor/download/ReplacedDefinitions.h"
#include "editor/library/ui/AddFrm.h"
#include "editor/library/ui/LibraryPanel.h"
#include "editor/project/Project.h"
#include "editor/project/ProjectTextBounds.h"
#include "editor/projectfile/ProjectFileNames.h"
#include "editor/properties/ui/PropertyPanelStack.h"
#include "editor/report/ProjectReport.h"
#include "editor/report/ui/ReportDialog.h"
#include "editor/selection/ui/SelectionPanel.h"
#include "editor/tree/ui/ObjectTreePanel.h"
#include "editor/watches/ui/WatchPanel.h"
#include "link/monitor/ui/SendFrm.h"
#include "widgets/GlyphLabel.h"
#include "widgets/Hint.h"
#include "workspace/Workspace.h"
#include "workspace/ui/ToolWindow.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QWindow>

#include <random>

namespace {

// Glyph sizes passed to GlyphLabel: the large toolbar buttons and the small glyphs beside Open and
// Save.
constexpr int ToolbarGlyph = 64;
constexpr int SmallGlyph = 16;
using MainLayout::TopOfPanels;
// Status text shown whenever there is no hint or other message.
const QString Ready = QStringLiteral("Ready");

// One row of the shortcut table read by createActions.
struct ActionSpec {
    const char* name;
    const char* caption;
    QKeySequence key;
    const char* glyph; // the button whose handler the action runs
};

} // namespace

// The order of the create calls matters. createActions and the connections below look glyphs up by
// name, so createGlyphs comes first. createSelectionPanels hands item panels to Selection, which
// createPanels makes. applySettings at the end reaches EventPnl and Selection, so it runs only
// once both exist.
TMainFrm::TMainFrm(Workspace& workspace, QWidget* parent)
    : QMainWindow(parent)
    , Space(workspace)
    , Proj(workspace.project())
    , Table(windowTable())
    , FileCmds(Proj, workspace.settings(), FileDialogs) {
    setObjectName(QStringLiteral("MainFrm"));
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientPnl"));
    setCentralWidget(client);
    // The window is fitted at once, but before it is shown there may be no window handle, so the
    // frame is not yet subtracted. showEvent and moveEvent fit it again later.
    resize(684, 561 + 22);
    fitToScreen();

    ToolbarBvl = new QFrame(client);
    ToolbarBvl->setObjectName(QStringLiteral("ToolbarBvl"));
    ToolbarBvl->setFrameShape(QFrame::StyledPanel);

    SearchEdt = new QLineEdit(client);
    SearchEdt->setObjectName(QStringLiteral("SearchEdt"));
    setHint(*SearchEdt, QStringLiteral("Type a text an hit Enter key to search the project for it."));
    SearchEdt->setPlaceholderText(QStringLiteral("Search (Type and hit Enter key)"));
    SearchEdt->setAccessibleName(QStringLiteral("Search"));
    SearchEdt->installEventFilter(this);
    // Any edit of the search text resets the state held in Search.
    connect(SearchEdt, &QLineEdit::textChanged, this, [this] { Search.reset(); });

    PropertiesLbl = new QLabel(QStringLiteral("Object Properties:"), client);
    PropertiesBox = new QScrollArea(client);
    PropertiesBox->setObjectName(QStringLiteral("PropertiesBox"));
    PropertiesBox->setWidgetResizable(true);
    PropertiesLbl->setBuddy(PropertiesBox);

    ProperyDescMem = new QPlainTextEdit(client);
    ProperyDescMem->setObjectName(QStringLiteral("ProperyDescMem"));
    ProperyDescMem->setReadOnly(true);
    ProperyDescMem->setAccessibleName(QStringLiteral("Description"));
    ProperyDescMem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ProperyDescMem->setBackgroundRole(QPalette::Button);

    SplitterPnl = new QFrame(client);
    SplitterPnl->setObjectName(QStringLiteral("SplitterPnl"));
    SplitterPnl->setCursor(Qt::SizeHorCursor);
    setHint(*SplitterPnl, QStringLiteral("Drag mouse to resize window parts."));
    SplitterPnl->setAutoFillBackground(true);
    SplitterPnl->installEventFilter(this);

    statusBar()->setObjectName(QStringLiteral("StatusBr"));
    statusBar()->showMessage(Ready);
    // When a timed or cleared message leaves the bar empty, the ready text is put back, so the bar
    // is not left blank.
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            statusBar()->showMessage(Ready);
    });

    createGlyphs();
    createPanels();
    createActions();
    createToolsMenu();
    createSelectionPanels();
    RecentPMn = new QMenu(this);
    RecentPMn->setObjectName(QStringLiteral("RecentPMn"));
    connectProjectFile();

    connect(glyph("TransferLbl"), &GlyphLabel::clicked, this, [this] { open(Table.program); });
    // The small modified glyph follows the project's modified flag. UpdateMainFormCaption also
    // sets it directly for the starting state.
    connect(&Proj, &Project::modifiedChanged, glyph("ModifiedLbl"), &QWidget::setVisible);
    connect(&Proj, &Project::activeCopyChanged, this, &TMainFrm::UpdateMainFormCaption);
    connect(ObjectsPnl, &ObjectTreePanel::selectionChanged, &Space.selection(), &ProjectSelection::setNode);
    connect(&Space, &Workspace::settingsApplied, this, &TMainFrm::applySettings);
    // The workspace calls this hook with the lines of a warning, which is then shown modally. The
    // destructor clears the hook.
    Space.setChainWarningHook([this](const QStringList& lines) { showLowEEWarning(lines); });
    connect(&Space.uiMaker(), &UiMaker::resetProblems, this,
            [this](const QStringList& messages) { Prompts.warn(messages.join(QLatin1Char('\n'))); });
    UpdateMainFormCaption();
    applySettings();
}

// This can run again on every settingsApplied signal. Each time, the splitter position from the
// settings replaces any dragged position.
void TMainFrm::applySettings() {
    const AppSettings& settings = Space.settings();
    setRightToLeftNames(settings.RTL);
    // The window may not have its final size yet: the place is clamped when
    // it is laid out.
    SplitterLeft = settings.SplitterLeft;
    placeSplitter(SplitterLeft);
}

// Only the splitter is written here. endRun adds the window placement and does the actual save.
void TMainFrm::storeSettings() {
    Space.settings().SplitterLeft = SplitterLeft;
}

TMainFrm::~TMainFrm() {
    // Nothing may show a warning from a window that is going away.
    Space.setChainWarningHook({});
    // Each window is closed before it goes, so its hide handling runs (a
    // tool disconnects, a dialog empties its lists), the last made first.
    closeOwnedWindows();
    // A window destroyed earlier leaves its QPointer null, and deleting null does nothing. Walking
    // in reverse deletes the last made window first.
    for (auto it = MadeOrder.rbegin(); it != MadeOrder.rend(); ++it)
        delete it->data();
}

void TMainFrm::closeOwnedWindows() {
    // Closed, so a running job is asked to stop; closing hides. The windows
    // a window made of its own (the monitor's send dialog) close first.
    const auto closeWindowsOf = [](QWidget& parent) {
        // findChildren searches recursively, so it also reaches windows made by a child window.
        // Only visible top-level widgets are closed.
        for (QWidget* window : parent.findChildren<QWidget*>()) {
            if (window->isWindow() && window->isVisible())
                window->close();
        }
    };
    for (auto it = MadeOrder.rbegin(); it != MadeOrder.rend(); ++it) {
        if (QWidget* window = *it) {
            closeWindowsOf(*window);
            if (window->isVisible())
                window->close();
        }
    }
    // Last come any other visible top-level children of this window. Windows closed above are
    // hidden by now, so they are skipped.
    closeWindowsOf(*this);
}

void TMainFrm::endRun() {
    // The placement and the splitter go into the settings first, so the single save writes both.
    storePlacement(*this, Space.settings());
    storeSettings();
    Space.saveSettings();
}

QDialog* TMainFrm::made(const WindowRow& row) {
    // Windows are cached by row address, so a second call for the same row returns the same dialog
    // without making it again.
    if (const auto found = Windows.find(&row); found != Windows.end())
        return found->second;
    // Made here and closed with this window; the row says whether this window
    // is its parent (a dialog over it) or it has none (a modeless tool).
    QDialog* window = row.make(Space, this);
    // asTool and join are optional in a row. A tool's hints are routed to the status bar, and join
    // lets the row wire its window to this one.
    if (ToolWindow* tool = row.asTool ? row.asTool(*window) : nullptr)
        connect(tool, &ToolWindow::hint, this, &TMainFrm::showHint);
    if (row.join)
        row.join(*window, *this);
    Windows.emplace(&row, window);
    // The window is recorded twice: Windows for lookup by row, and MadeOrder for closing and
    // deleting in reverse.
    MadeOrder.emplace_back(window);
    return window;
}

void TMainFrm::open(const WindowRow& row) {
    QDialog* window = made(row);
    // A modal window blocks here in exec until it is closed. A modeless one is shown, raised and
    // activated, so a tool that is already open comes to the front.
    if (row.modal) {
        window->exec();
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void TMainFrm::showLowEEWarning(const QStringList& lines) {
    // The warning window is made on the first warning. Each later warning replaces its lines and
    // waits for the user.
    auto* warning = window(&WindowTable::lowEE);
    warning->setLines(lines);
    warning->exec();
}

void TMainFrm::definitionsDownloaded(const QStringList& files) {
    // The tiles show the folder as it is now (a dialog not made yet reads it
    // when it is).
    if (Windows.contains(&Table.add))
        window(&WindowTable::add)->BuildTiles();
    // Types that the downloaded files replace are read again. The selection panel is told only
    // when at least one was.
    const QStringList reloaded = reloadReplacedDefinitions(Proj.store(), files);
    if (!reloaded.isEmpty())
        Selection->definitionsReloaded(reloaded);
}

GlyphLabel* TMainFrm::addGlyph(const QString& name, char16_t glyph, int size, const QString& title,
                               const QString& longText, QWidget* parent) {
    // Each glyph is registered by its name. A second glyph with the same name would replace the
    // first in Glyphs, and glyph() would then return only the later one.
    auto* label = new GlyphLabel(name, glyph, size, title, longText, parent);
    connect(label, &GlyphLabel::hintChanged, this, &TMainFrm::showHint);
    Glyphs.insert(name, label);
    return label;
}

void TMainFrm::createGlyphs() {
    struct ToolbarButton {
        const char* name;
        char16_t glyph;
        const char* title;
        const char* text;
    };
    // Toolbar, left to right.
    static const ToolbarButton toolbar[] = {
        {"NewLbl", 0xF016, "New Project (Ctrl+N)", "Creates a new project."},
        {"OpenLbl", 0xF115, "Open Project (Ctrl+O)", "Opens an existing project."},
        {"SaveLbl", 0xF0C7, "Save Project (Ctrl+S)", "Saves project."},
        {"OptionsLbl", 0xF022, "Project Options (Ctrl+P)", "Displays project options dialog box."},
        {"CloneLbl", 0xF015, "Clone Project (Ctrl+L)", "Clones the project and manages the copies."},
        {"ReportLbl", 0xF02F, "Make Report (Ctrl+R)", "Generates reports for the project."},
        {"TransferLbl", 0xF0D1, "Program Devices (F4)", "Transfers project data to devices."},
        {"ToolsLbl", 0xF0AD, "Tools", "Displays a list of tools."},
        {"SettingsLbl", 0xF013, "Program Settings (F2)", "Displays Ovira settings dialog."},
        {"InfoLbl", 0xF05A, "More Information (F1)",
         "Displays help and some information about this program."},
    };
    // Buttons are 56 wide and placed left to right from x 4. The step is 58, but 72 after Open and
    // Save, leaving a 16-pixel column for a small glyph. Traced: New 4, Open 62, Save 134, Options
    // 206, Clone 264, Report 322, Transfer 380, Tools 438, Settings 496, Info 554.
    int x = 4;
    for (const ToolbarButton& s : toolbar) {
        GlyphLabel* g = addGlyph(QString::fromLatin1(s.name), s.glyph, ToolbarGlyph,
                                 QString::fromUtf8(s.title), QString::fromUtf8(s.text), ToolbarBvl);
        g->setFixedWidth(56);
        g->move(x, 4);
        // The string_view comparison tests the characters of the name, not the pointer.
        x += (s.name == std::string_view("OpenLbl") || s.name == std::string_view("SaveLbl")) ? 72 : 58;
    }
    // Recent sits right of Open at 62 + 56 = 118, y 48, in the 16-pixel gap before Save at 134.
    // Save As fills the same kind of gap at 134 + 56 = 190.
    const int openRight = glyph("OpenLbl")->x() + 56;
    addGlyph("RecentLbl", 0xF039, SmallGlyph, "Reopen Project", "Displays list of recently opened projects.",
             ToolbarBvl)
        ->move(openRight, 48);
    const int saveRight = glyph("SaveLbl")->x() + 56;
    addGlyph("SaveAsLbl", 0xF0C5, SmallGlyph, "Save Project as ...", "Saves project with a new name.",
             ToolbarBvl)
        ->move(saveRight, 48);
    GlyphLabel* modified = addGlyph("ModifiedLbl", 0xF069, SmallGlyph, "Save project (Ctrl+S)",
                                    "Saves project, right click to save project as a new one.", ToolbarBvl);
    // Modified shares Save's right-hand column with Save As, placed higher at y 8. It stays hidden
    // until the project is modified.
    modified->move(saveRight, 8);
    modified->hide();

    connect(glyph("CloneLbl"), &GlyphLabel::clicked, this, &TMainFrm::CloneLblClick);
    connect(glyph("ToolsLbl"), &GlyphLabel::clicked, this, &TMainFrm::ToolsLblClick);
    connect(glyph("RecentLbl"), &GlyphLabel::clicked, this, &TMainFrm::RecentLblClick);
    connect(glyph("OptionsLbl"), &GlyphLabel::clicked, this, &TMainFrm::OptionsLblClick);
    connect(glyph("InfoLbl"), &GlyphLabel::clicked, this, &TMainFrm::InfoLblClick);
    connect(glyph("ReportLbl"), &GlyphLabel::clicked, this, &TMainFrm::ReportLblClick);
    connect(glyph("SettingsLbl"), &GlyphLabel::clicked, this, [this] { open(Table.settings); });
}

void TMainFrm::createActions() {
    static const ActionSpec specs[] = {
        {"NewAct", "New", QKeySequence(Qt::CTRL | Qt::Key_N), "NewLbl"},
        {"OpenAct", "Open", QKeySequence(Qt::CTRL | Qt::Key_O), "OpenLbl"},
        {"SaveAct", "Save", QKeySequence(Qt::CTRL | Qt::Key_S), "SaveLbl"},
        {"OptionsAct", "Options", QKeySequence(Qt::CTRL | Qt::Key_P), "OptionsLbl"},
        {"ReportAct", "Report", QKeySequence(Qt::CTRL | Qt::Key_R), "ReportLbl"},
        {"TransferAct", "Transfer", QKeySequence(Qt::Key_F4), "TransferLbl"},
        {"SettingsAct", "Settings", QKeySequence(Qt::Key_F2), "SettingsLbl"},
        {"InfoAct", "More Info", QKeySequence(Qt::Key_F1), "InfoLbl"},
        {"CloneAct", "CloneAct", QKeySequence(Qt::CTRL | Qt::Key_L), "CloneLbl"},
    };
    for (const ActionSpec& s : specs) {
        auto* act = new QAction(QString::fromUtf8(s.caption), this);
        act->setObjectName(QString::fromLatin1(s.name));
        act->setShortcut(s.key);
        // With WindowShortcut, the key works while focus is anywhere in this window, but not while
        // another top-level window has it.
        act->setShortcutContext(Qt::WindowShortcut);
        addAction(act);
        Actions.insert(act->objectName(), act);
        // glyph() returns null for an unknown name. Every row here names a glyph that createGlyphs
        // made.
        GlyphLabel* target = glyph(QString::fromLatin1(s.glyph));
        // A shortcut never runs a command whose button is unavailable.
        connect(act, &QAction::triggered, this, [target] {
            if (target->isEnabled())
                emit target->clicked();
        });
    }
}

void TMainFrm::createToolsMenu() {
    ToolsPMn = new QMenu(this);
    ToolsPMn->setObjectName(QStringLiteral("ToolsPMn"));
    // The table must list at least one tool, because front() and begin() + 1 both assume it.
    const std::vector<const WindowRow*> tools = Table.tools();
    addToolsItem(*tools.front());
    // The code generator, second in the menu, is no window: a message box
    // shows its code.
    QAction* generator = ToolsPMn->addAction(QStringLiteral("Quorsel RC Code Generator"));
    generator->setObjectName(QStringLiteral("QuorselGeneratorMnI"));
    generator->setStatusTip(QStringLiteral("Makes a random code for Quorsel remote controls."));
    Actions.insert(generator->objectName(), generator);
    connect(generator, &QAction::triggered, this, &TMainFrm::QuorselGeneratorMnIClick);
    // The remaining tools follow the generator in table order.
    for (auto row = tools.begin() + 1; row != tools.end(); ++row)
        addToolsItem(**row);
}

void TMainFrm::addToolsItem(const WindowRow& row) {
    QAction* act = ToolsPMn->addAction(row.caption);
    act->setObjectName(row.menuItem);
    act->setStatusTip(row.hint);
    act->setShortcut(row.shortcut);
    Actions.insert(act->objectName(), act);
    // The row is captured by reference, so the table's rows must outlive the menu. Table refers to
    // the window table for this window's whole life.
    connect(act, &QAction::triggered, this, [this, &row] { open(row); });
}

void TMainFrm::createSelectionPanels() {
    // The selection panel places them and shows the one an item node asks for.
    EventPnl = new EventPanel(Proj, this);
    CommandPnl = new CommandPanel(Proj, this);
    // One namer is shared by the event, command and watch panels, and each call goes through the
    // workspace.
    const CommandNamer fullName = [this](quint8 group, quint8 subgroup, quint8 device, quint8 code) {
        return Space.commandToText(group, subgroup, device, code, true);
    };
    EventPnl->setCommandNamer(fullName);
    CommandPnl->setCommandNamer(fullName);
    connect(EventPnl, &EventPanel::descriptionChanged, ProperyDescMem, &QPlainTextEdit::setPlainText);
    connect(CommandPnl, &CommandPanel::descriptionChanged, ProperyDescMem, &QPlainTextEdit::setPlainText);
    connect(EventPnl, &EventPanel::hintChanged, this, &TMainFrm::showHint);
    connect(CommandPnl, &CommandPanel::hintChanged, this, &TMainFrm::showHint);
    // The command goes out through the workspace's bus connection; no monitor window is needed.
    CommandPnl->setExecuteHandler([this] { window(&WindowTable::send)->openModal(); });
    WatchPnl = new WatchPanel(Proj, this);
    WatchPnl->setNamers(fullName, [this](quint8 group, quint8 subgroup, quint8 device) {
        return Space.addressToText(group, subgroup, device);
    });
    connect(WatchPnl, &WatchPanel::descriptionChanged, ProperyDescMem, &QPlainTextEdit::setPlainText);
    connect(WatchPnl, &WatchPanel::hintChanged, this, &TMainFrm::showHint);
    // Event and watch nodes each get their own panel, while one CommandPnl serves command,
    // broadcast and variable nodes.
    Selection->setItemPanel(ItemPanelKind::Event, EventPnl);
    Selection->setItemPanel(ItemPanelKind::Watch, WatchPnl);
    for (ItemPanelKind kind : {ItemPanelKind::Command, ItemPanelKind::Broadcast, ItemPanelKind::Variable})
        Selection->setItemPanel(kind, CommandPnl);
}

void TMainFrm::showHint(const QString& longText) {
    // Empty text brings back the ready text rather than blanking the bar.
    statusBar()->showMessage(longText.isEmpty() ? Ready : longText);
}

void TMainFrm::createPanels() {
    // The library and the tree bring their own buttons and shortcuts; this
    // window places them and shows their hints.
    LibraryPnl = new LibraryPanel(Proj, ObjectCmds, centralWidget());
    ObjectsPnl = new ObjectTreePanel(Proj, ObjectCmds, *LibraryPnl, centralWidget());
    // value(0) gives the first device chosen in the add dialog, or a default value when none was
    // chosen.
    LibraryPnl->setTypeChooser([this] { return window(&WindowTable::add)->chooseDevices().value(0); });
    createSelectionPanel();
    // findChildren also finds the toolbar glyphs, because ToolbarBvl is a child of the central
    // widget. Skipping names already in Glyphs keeps those glyphs from being connected twice,
    // since addGlyph connected them already.
    for (GlyphLabel* label : centralWidget()->findChildren<GlyphLabel*>()) {
        if (!Glyphs.contains(label->objectName()))
            connect(label, &GlyphLabel::hintChanged, this, &TMainFrm::showHint);
    }
}

void TMainFrm::createSelectionPanel() {
    // The panel is made without a parent. setWidget puts it inside the scroll area, which takes
    // ownership of it.
    Selection = new SelectionPanel(
        Proj, Space.scriptHost(), *ProperyDescMem,
        [this](quint8 g, quint8 s, quint8 d, quint8 c) { return Space.commandToText(g, s, d, c, true); });
    PropertiesBox->setWidget(Selection);
    // The tree asks Selection before it changes its selection. While a property is being changed,
    // the tree holds its selection.
    ObjectsPnl->setSelectionGuard([this] { return Selection->ObjectsTreChanging(); });
    connect(Selection->propertyPanels(), &PropertyPanelStack::propertyChangingChanged, ObjectsPnl,
            &ObjectTreePanel::holdSelection);
    connect(Selection->propertyPanels(), &PropertyPanelStack::formulasCutShort, statusBar(),
            [this](const QString& message) { statusBar()->showMessage(message); });
    connect(Selection, &SelectionPanel::statusNote, statusBar(),
            [this](const QString& note) { statusBar()->showMessage(note); });
    connect(ObjectsPnl, &ObjectTreePanel::selectionChanged, Selection, &SelectionPanel::ObjectsTreChange);
    connect(ObjectsPnl, &ObjectTreePanel::objectCreated, Selection, &SelectionPanel::focusName);
    connect(ObjectsPnl, &ObjectTreePanel::nodeRightClicked, Selection, &SelectionPanel::ObjectsTreMouseDown);
}

int TMainFrm::splitterLeft() const {
    return SplitterLeft;
}

void TMainFrm::placeSplitter(int left) {
    // The position is clamped only while the window is visible. Before the first show the width is
    // not final, so the value is stored as given and clamped on the next resizeEvent.
    if (isVisible())
        left = MainLayout::clampSplitterLeft(left, centralWidget()->width());
    SplitterLeft = left;
    layoutWindow();
}

void TMainFrm::fitToScreen() {
    const QScreen* shown = screen();
    // Without a screen, nothing is fitted.
    if (!shown)
        return;
    QSize room = shown->availableGeometry().size();
    if (const QWindow* handle = windowHandle()) {
        const QMargins frame = handle->frameMargins();
        // The frame margins are subtracted so the frame fits as well. For example, a 1920 x 1040
        // area with margins of 8, 8, 31 and 8 leaves 1904 x 1001.
        room -= QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    }
    fitMinimumSize(room);
}

void TMainFrm::fitMinimumSize(const QSize& room) {
    setMinimumSize(MainLayout::minimumWindowSize(room));
    // A window larger than the room (a placement from a run with a smaller
    // scale factor) is brought within it.
    if (!isMaximized() && !isFullScreen() && (width() > room.width() || height() > room.height()))
        resize(size().boundedTo(room));
}

void TMainFrm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    fitToScreen();
    // UniqueConnection stops repeated shows from adding more connections. The window handle is
    // sure to exist once the window has been shown.
    connect(windowHandle(), &QWindow::screenChanged, this, &TMainFrm::fitToScreen, Qt::UniqueConnection);
}

void TMainFrm::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // The window manager tells the frame's size only once the window is up;
    // it moves the window then.
    fitToScreen();
}

void TMainFrm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Every resize clamps the splitter against the new width and lays the window out again.
    placeSplitter(SplitterLeft);
}

// All geometry is absolute, in central-widget coordinates. With w 684 and the splitter at 283: the
// left panels start at x 8 and are 273 wide, the splitter covers 283 to 285, and the right column
// starts at 287 and is 684 − 8 − 287 = 389 wide.
void TMainFrm::layoutWindow() {
    const int w = centralWidget()->width();
    const int h = centralWidget()->height();
    const int left = SplitterLeft;
    const int leftWidth = left - 10;

    ToolbarBvl->setGeometry(8, 5, w - 16, 72);

    const int libraryHeight = MainLayout::libraryHeight(h);
    LibraryPnl->setGeometry(8, TopOfPanels, leftWidth, libraryHeight);
    const int objectsTop = TopOfPanels + libraryHeight + 8;
    // The object tree is at least 80 pixels high. It fills down to 44 pixels above the bottom,
    // where the search box sits at h − 36, 24 pixels high.
    ObjectsPnl->setGeometry(8, objectsTop, leftWidth, std::max(80, h - 44 - objectsTop));
    SearchEdt->setGeometry(8, h - 36, leftWidth, 24);

    SplitterPnl->setGeometry(left, TopOfPanels, 3, h - TopOfPanels - 4);
    const int rightLeft = left + 4;
    const int rightWidth = w - 8 - rightLeft;
    PropertiesLbl->setGeometry(rightLeft, TopOfPanels, rightWidth, 16);
    // The properties box runs from the label's bottom to 72 pixels above the bottom, leaving room
    // for the 60-pixel description memo at h − 64.
    PropertiesBox->setGeometry(rightLeft, TopOfPanels + 16, rightWidth, h - TopOfPanels - 16 - 72);
    ProperyDescMem->setGeometry(rightLeft, h - 64, rightWidth, 60);
}

bool TMainFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SplitterPnl) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            // Only the left button starts a drag, but every press on the splitter is consumed.
            MDown = e->button() == Qt::LeftButton;
            if (MDown) {
                // MX is the press position inside the splitter, and each move shifts the splitter
                // by the pointer's offset from MX. Pressed at 1 and moved to 6, the splitter goes
                // 5 pixels right. Because the splitter moves with the pointer, the pointer stays
                // at offset 1.
                MX = int(e->position().x());
                SplitterPnl->setBackgroundRole(QPalette::Dark);
            }
            return true;
        }
        case QEvent::MouseMove:
            if (MDown)
                placeSplitter(SplitterLeft + int(static_cast<QMouseEvent*>(event)->position().x()) - MX);
            return true;
        // Any release ends the drag and restores the colour. Press, move and release are all
        // consumed here, while other events go on to the base class.
        case QEvent::MouseButtonRelease:
            MDown = false;
            SplitterPnl->setBackgroundRole(QPalette::Button);
            return true;
        default:
            break;
        }
    }
    if (watched == SearchEdt && event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            // A match swallows the key; no match lets it through.
            return SearchEdtKeyPress();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TMainFrm::SearchEdtKeyPress() {
    // The list is rebuilt from the current tree on every Enter. The index that searchNext returns
    // therefore maps back to its node through the same pre-order list.
    const std::vector<NodeId> nodes = Proj.tree().preOrder();
    QStringList texts;
    texts.reserve(int(nodes.size()));
    for (const NodeId node : nodes)
        texts.append(Proj.tree().text(node));
    const int match = searchNext(texts);
    if (match < 0)
        return false;
    // Selecting the node in the tree raises selectionChanged, which updates the properties box.
    ObjectsPnl->selectNode(nodes[match]);
    return true;
}

int TMainFrm::searchNext(const QStringList& textsInPreOrder) {
    // Search keeps its state between calls until the search text changes.
    return Search.next(SearchEdt->text(), textsInPreOrder);
}

void TMainFrm::MarkAsModified() {
    Proj.MarkAsModified();
}

void TMainFrm::UpdateMainFormCaption() {
    const auto& copies = Proj.copies();
    setWindowTitle(
        projectCaption(Proj.fileName(), copies.count() > 0 ? shownText(copies.active().Name) : QString()));
    glyph("ModifiedLbl")->setVisible(Proj.isModified());
}

void TMainFrm::CloneLblClick() {
    open(Table.clone);
}

void TMainFrm::ToolsLblClick() {
    GlyphLabel* tools = glyph("ToolsLbl");
    // Each popup opens just below the bottom-left corner of its glyph. The recent menu hangs under
    // the Open glyph rather than under its own small one.
    ToolsPMn->popup(tools->mapToGlobal(QPoint(0, tools->height())));
}

void TMainFrm::RecentLblClick() {
    GlyphLabel* open = glyph("OpenLbl");
    RecentPMn->popup(open->mapToGlobal(QPoint(0, open->height())));
}

void TMainFrm::QuorselGeneratorMnIClick() {
    // The generator is seeded anew from random_device on every click.
    std::mt19937 generator(std::random_device{}());
    const QString code = makeQuorselCode(generator);
    const auto answer =
        QMessageBox::information(this, QStringLiteral("Ovira"),
                                 QStringLiteral("Generated random code is : ") + code +
                                     QStringLiteral(".\r\nDo you want to add it to project memo?"),
                                 QMessageBox::Yes | QMessageBox::No);
    // If the user answers No, nothing changes.
    if (answer != QMessageBox::Yes)
        return;
    // An edit of the memo as typing is: within the editor's bound, or not made.
    const QString memo = Proj.memo() + QStringLiteral("\r\nQuorsel RC code is ") + code + QLatin1Char('.');
    // A memo that is too long shows an error, and the memo stays unchanged with no dialog opened.
    if (!ProjectMemoBound.holds(memo)) {
        Prompts.error(memoTooLongMessage());
        return;
    }
    Proj.setMemo(memo);
    MarkAsModified();
    // On success the options dialog opens on the new memo. The project has already been marked
    // modified, even if that dialog is cancelled.
    OptionsLblClick();
}

void TMainFrm::OptionsLblClick() {
    auto* options = window(&WindowTable::options);
    // The memo is copied into the dialog before exec. It is copied back, and the project marked
    // modified, only when the dialog is accepted, even if the text did not change.
    options->ProjMem = Proj.memo();
    if (options->exec() != QDialog::Accepted)
        return;
    Proj.setMemo(options->ProjMem);
    MarkAsModified();
}

void TMainFrm::ReportLblClick() {
    const QString file = chooseReportFile(this, Prompts);
    // An empty file name ends the command without writing anything.
    if (file.isEmpty())
        return;
    const QString error = saveProjectReport(Proj, file);
    // An empty error string means the report was written. Any other text is shown as an error.
    if (!error.isEmpty())
        Prompts.error(error);
}

void TMainFrm::InfoLblClick() {
    open(Table.about);
}

void TMainFrm::setRightToLeftNames(bool on) {
    // The warning window is changed only if it has already been made, so this call never creates
    // it.
    if (Windows.contains(&Table.lowEE))
        window(&WindowTable::lowEE)->setReadingDirection(on ? Qt::RightToLeft : Qt::LeftToRight);
    EventPnl->setRightToLeft(on);
    Selection->setRightToLeft(on);
}
