/*
 * Assembles the maker's window: five tabs over the workspace's maker, with one string-list model
 * of device choices shared by the tabs. Each show that the program itself causes runs FormShow.
 * FormShow rebuilds the device snapshot, puts its texts in the model, tells the buttons tab, warns
 * of any problems and runs the current page's show step again. pageShown runs each page's refresh
 * when it is shown, and reloads the type list when Definitions is left. Tabs that find the
 * snapshot stale ask for the same rebuild.
 */
#include "panelui/ui/FCUIFrm.h"

#include "panelui/export/ui/RawExportPanel.h"
#include "panelui/maker/UiMaker.h"
#include "panelui/ui/BasicInfoTab.h"
#include "panelui/ui/CreateButtonsTab.h"
#include "panelui/ui/DefinitionsTab.h"
#include "panelui/ui/HardwareTab.h"
#include "panelui/ui/RawScriptTab.h"
#include "workspace/Workspace.h"

#include <QShowEvent>
#include <QStringListModel>
#include <QTabWidget>
#include <QVBoxLayout>

// Members are built in their order in the header, so Prompts, Choices and PageControl already
// exist when the tabs take them.
TFCUIFrm::TFCUIFrm(Workspace& workspace, QWidget* parent)
    : ToolWindow(workspace, parent)
    , Maker(workspace.uiMaker())
    , Choices(new QStringListModel(this))
    , PageControl(new QTabWidget(this))
    , DefineTab(new DefinitionsTab(Maker, *this, *Prompts, PageControl))
    , ButtonTab(new CreateButtonsTab(Maker, *this, *Prompts, *Choices, PageControl))
    , BasicTab(new BasicInfoTab(Maker, *this, PageControl))
    , HardTab(new HardwareTab(Maker, *this, *Choices, PageControl))
    , RawTab(new RawScriptTab(Maker, *this, PageControl)) {
    setObjectName(QStringLiteral("FCUIFrm"));
    setWindowTitle(QStringLiteral("Riza Vavazuz User Interface Maker Tool"));
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(DefineTab, QStringLiteral("Definitions"));
    PageControl->addTab(ButtonTab, QStringLiteral("Create Buttons"));
    PageControl->addTab(BasicTab, QStringLiteral("Basic Information"));
    PageControl->addTab(HardTab, QStringLiteral("Hardwares"));
    PageControl->addTab(RawTab, QStringLiteral("Raw Script"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    resize(760, 560);
    // HardwareTab gets its prompts only through setPrompts; until then it has none.
    HardTab->setPrompts(*Prompts);

    connect(PageControl, &QTabWidget::currentChanged, this, &TFCUIFrm::pageShown);
    // After a reset the window goes back to the Definitions tab.
    connect(&Maker, &UiMaker::wasReset, this, [this] { PageControl->setCurrentIndex(0); });
    connect(HardTab, &HardwareTab::choicesOutdated, this, &TFCUIFrm::FormShow);
    connect(ButtonTab, &CreateButtonsTab::choicesOutdated, this, &TFCUIFrm::FormShow);
    connect(this, &TFCUIFrm::deviceChoicesChanged, ButtonTab, &CreateButtonsTab::deviceChoicesRebuilt);
    // Whatever would grow the raw script past its bound was not done. Said
    // once the edit or operation has ended: a modal box inside a text
    // edit's change would run the event loop in the middle of it.
    const auto tooLong = [this] {
        Prompts->warn(UiMaker::scriptTooLongMessage());
    };
    // Queued, so the warning box opens only after the edit or operation that raised it has
    // returned.
    connect(&Maker, &UiMaker::scriptTooLong, this, tooLong, Qt::QueuedConnection);
    connect(RawTab, &RawScriptTab::tooLong, this, tooLong, Qt::QueuedConnection);
    connect(HardTab, &HardwareTab::tooLong, this, tooLong, Qt::QueuedConnection);
    // Starts ShownPage at the first page, so the first switch knows which page was left.
    ShownPage = PageControl->currentWidget();
}

QWidget* TFCUIFrm::defineTab() const {
    return DefineTab;
}

QWidget* TFCUIFrm::buttonTab() const {
    return ButtonTab;
}

void TFCUIFrm::setPrompts(EditorPrompts& prompts) {
    Prompts = &prompts;
    HardTab->setPrompts(prompts);
    DefineTab->setPrompts(prompts);
    ButtonTab->setPrompts(prompts);
    RawTab->exportPanel()->setPrompts(prompts);
}

// Spontaneous show events come from the window system, for example when the window is restored;
// only shows caused by the program rebuild the snapshot.
void TFCUIFrm::showEvent(QShowEvent* event) {
    ToolWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFCUIFrm::FormShow() {
    Maker.rebuildDeviceChoices(workspace().shownNameSource(), workspace().nameOptions());
    const DeviceChoiceList& list = Maker.deviceChoices();
    Choices->setStringList(list.texts());
    emit deviceChoicesChanged();
    if (!list.problems().isEmpty())
        Prompts->warn(list.problems().join(QLatin1Char('\n')));
    // Reruns the current page's show step, so its choices reflect the new snapshot.
    pageShown(PageControl->currentIndex());
}

void TFCUIFrm::pageShown(int index) {
    QWidget* page = PageControl->widget(index);
    // Compared before ShownPage is updated: only a move away from Definitions reloads the button
    // types.
    if (ShownPage == DefineTab && page != DefineTab)
        ButtonTab->DefineTabHide();
    ShownPage = page;
    if (page == BasicTab)
        BasicTab->BasicTabShow();
    else if (page == HardTab)
        HardTab->HardTabShow();
    else if (page == RawTab)
        RawTab->UpdateRawButtons();
}
