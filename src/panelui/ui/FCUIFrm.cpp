#include "panelui/ui/FCUIFrm.h"

#include "panelui/maker/UiMaker.h"
#include "panelui/ui/BasicInfoTab.h"
#include "panelui/ui/HardwareTab.h"
#include "panelui/ui/RawScriptTab.h"
#include "workspace/Workspace.h"

#include <QShowEvent>
#include <QStringListModel>
#include <QTabWidget>
#include <QVBoxLayout>

TFCUIFrm::TFCUIFrm(Workspace& workspace, QWidget* parent)
    : ToolWindow(workspace, parent)
    , maker_(workspace.uiMaker())
    , Choices(new QStringListModel(this))
    , PageControl(new QTabWidget(this))
    , DefineTab(new QWidget(PageControl))
    , ButtonTab(new QWidget(PageControl))
    , BasicTab(new BasicInfoTab(maker_, *this, PageControl))
    , HardTab(new HardwareTab(maker_, *this, *Choices, PageControl))
    , RawTab(new RawScriptTab(maker_, *this, PageControl)) {
    setObjectName(QStringLiteral("FCUIFrm"));
    setWindowTitle(QStringLiteral("Riza Vavazuz User Interface Maker Tool"));
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The button types and the making of buttons fill these two pages.
    DefineTab->setObjectName(QStringLiteral("DefineTab"));
    ButtonTab->setObjectName(QStringLiteral("ButtonTab"));
    PageControl->addTab(DefineTab, QStringLiteral("Definitions"));
    PageControl->addTab(ButtonTab, QStringLiteral("Create Buttons"));
    PageControl->addTab(BasicTab, QStringLiteral("Basic Information"));
    PageControl->addTab(HardTab, QStringLiteral("Hardwares"));
    PageControl->addTab(RawTab, QStringLiteral("Raw Script"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    resize(760, 560);
    HardTab->setPrompts(*prompts_);

    connect(PageControl, &QTabWidget::currentChanged, this, &TFCUIFrm::pageShown);
    connect(&maker_, &UiMaker::wasReset, this, [this] { PageControl->setCurrentIndex(0); });
    connect(HardTab, &HardwareTab::choicesOutdated, this, &TFCUIFrm::FormShow);
}

void TFCUIFrm::setPrompts(EditorPrompts& prompts) {
    prompts_ = &prompts;
    HardTab->setPrompts(prompts);
}

void TFCUIFrm::showEvent(QShowEvent* event) {
    ToolWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFCUIFrm::FormShow() {
    maker_.rebuildDeviceChoices(workspace().nameSource(), workspace().nameOptions());
    const DeviceChoiceList& list = maker_.deviceChoices();
    Choices->setStringList(list.texts());
    emit deviceChoicesChanged();
    if (!list.problems().isEmpty())
        prompts_->warn(list.problems().join(QLatin1Char('\n')));
    pageShown(PageControl->currentIndex());
}

void TFCUIFrm::pageShown(int index) {
    QWidget* page = PageControl->widget(index);
    if (page == BasicTab)
        BasicTab->BasicTabShow();
    else if (page == HardTab)
        HardTab->HardTabShow();
    else if (page == RawTab)
        RawTab->UpdateRawButtons();
}
