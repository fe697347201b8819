/*
 * Edits the hardware part of the script: a device choice with a "None" button for each hardware
 * slot, and a memo of remote-control events. Each choice and each None is written through the
 * maker at once, and a refused choice puts its combo back to what the maker reports. Each memo
 * edit becomes the maker's event block; if the script has no room, the memo is later refilled from
 * the maker. Leaving the memo or the page button for another control of the window runs the event
 * warnings. HardTabShow loads the state, and FillingMemo keeps those fills from being written
 * back.
 */
#include "panelui/ui/HardwareTab.h"

#include "common/EditorPrompts.h"
#include "editor/project/Project.h"
#include "editor/project/ProjectTextBounds.h"
#include "panelui/hardware/RemoteEvents.h"
#include "panelui/maker/UiMaker.h"
#include "widgets/BoundedTextEdit.h"
#include "workspace/ui/ToolWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

using namespace HardwareSlots;

// Prompts start as null, and warnings are skipped until setPrompts gives some. The memo is bounded
// by RawUiScriptBound and emits refused when an edit would pass it.
HardwareTab::HardwareTab(UiMaker& maker, ToolWindow& window, QAbstractItemModel& choices, QWidget* parent)
    : QWidget(parent)
    , Maker(maker)
    , Prompts(nullptr)
    , RCEMem(new BoundedTextEdit(RawUiScriptBound, this))
    , RCPBtn(new QPushButton(QStringLiteral("Insert Page"), this)) {
    setObjectName(QStringLiteral("HardTab"));
    auto* grid = new QGridLayout;
    for (int s = 0; s < int(Slots.size()); ++s) {
        auto* label = new QLabel(QLatin1String(Slots[s].label), this);
        auto* combo = new QComboBox(this);
        combo->setObjectName(QLatin1String(Slots[s].combo));
        combo->setModel(&choices);
        combo->setCurrentIndex(-1);
        combo->setMinimumContentsLength(30);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        label->setBuddy(combo);
        auto* none = new QPushButton(QStringLiteral("None"), this);
        none->setObjectName(QLatin1String(Slots[s].button));
        none->setAccessibleName(QStringLiteral("None: ") + label->text());
        grid->addWidget(label, s, 0);
        grid->addWidget(combo, s, 1);
        grid->addWidget(none, s, 2);
        // activated fires only for the user's choice, not for setCurrentIndex, so the values
        // HardTabShow sets are not written back.
        connect(combo, &QComboBox::activated, this, [this, s](int choice) { slotChosen(s, choice); });
        connect(none, &QPushButton::clicked, this, [this, s] { noneClicked(s); });
        SlotCmbs[s] = combo;
        SlotBtns[s] = none;
    }
    grid->setColumnStretch(1, 1);

    RCEMem->setObjectName(QStringLiteral("RCEMem"));
    RCEMem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RCEMem->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* eventsLbl = new QLabel(QStringLiteral("Remote Control Events:"), this);
    eventsLbl->setBuddy(RCEMem);
    RCEMem->setAccessibleName(eventsLbl->text());
    RCPBtn->setObjectName(QStringLiteral("RCPBtn"));
    const QString pageHint = QStringLiteral("Inserts a new page at current position.");
    RCPBtn->setToolTip(pageHint);
    window.hintOnHover(RCPBtn, pageHint);

    auto* pageRow = new QHBoxLayout;
    pageRow->addStretch();
    pageRow->addWidget(RCPBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(eventsLbl);
    layout->addWidget(RCEMem, 1);
    layout->addLayout(pageRow);

    RCEMem->installEventFilter(this);
    RCPBtn->installEventFilter(this);
    connect(RCEMem, &QPlainTextEdit::textChanged, this, &HardwareTab::RCEMemChange);
    connect(RCEMem, &BoundedTextEdit::refused, this, &HardwareTab::tooLong);
    connect(RCPBtn, &QPushButton::clicked, this, &HardwareTab::RCPBtnClick);
}

void HardwareTab::HardTabShow() {
    // Each slot shows the maker's choice index, where -1 means none.
    const auto chosen = Maker.hardwareChoices();
    for (int s = 0; s < int(Slots.size()); ++s)
        SlotCmbs[s]->setCurrentIndex(chosen[s]);
    fillMemo();
}

void HardwareTab::fillMemo() {
    // FillingMemo makes RCEMemChange ignore the textChanged that setPlainText causes.
    FillingMemo = true;
    RCEMem->setPlainText(Maker.remoteEvents().join(QLatin1Char('\n')));
    FillingMemo = false;
}

// An empty problem means the choice was written. If it was not, and the chosen entry is a valid
// index whose device the project no longer has, the snapshot is stale and the window is asked to
// rebuild it.
void HardwareTab::slotChosen(int slot, int choice) {
    const QString problem = Maker.chooseHardware(slot, choice);
    if (problem.isEmpty())
        return;
    // Nothing was written: the slot shows what the script still says.
    SlotCmbs[slot]->setCurrentIndex(Maker.hardwareChoices()[slot]);
    if (Prompts)
        Prompts->warn(problem);
    if (Maker.deviceChoices().isIndex(choice) &&
        Maker.deviceChoices().currentDevice(Maker.project(), choice) < 0)
        emit choicesOutdated();
}

void HardwareTab::noneClicked(int slot) {
    Maker.clearHardware(slot);
    SlotCmbs[slot]->setCurrentIndex(-1);
}

// Splits the memo the same way the rest of the maker splits raw text.
QStringList HardwareTab::memoLines() const {
    return RawScript::fromText(RCEMem->toPlainText()).lines();
}

void HardwareTab::RCEMemChange() {
    if (FillingMemo)
        return;
    // The block follows every edit, so a save or an export never misses one.
    if (!Maker.setRemoteEvents(memoLines())) {
        // The script has no room for them (the maker has said so): the memo
        // shows the events it holds again once the edit has finished.
        QTimer::singleShot(0, this, &HardwareTab::fillMemo);
        return;
    }
    Maker.project().MarkAsModified();
}

// The filter only watches; it always passes the event on to the default handling.
bool HardwareTab::eventFilter(QObject* watched, QEvent* event) {
    // Leaving for another control of the window, not for another window or
    // a menu: the edits are in the script already.
    if (event->type() == QEvent::FocusOut && (watched == RCEMem || watched == RCPBtn)) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost because the window was deactivated, or because a popup opened, does not count
        // as leaving.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            RCEMemExit(QApplication::focusWidget());
    }
    return QWidget::eventFilter(watched, event);
}

// Warning guards against re-entry: a modal warning box takes focus, which sends another FocusOut
// here. The warnings are told which remotes are chosen and whether focus is moving to the page
// button. The lines are stored again after the warnings, and the result of setRemoteEvents is not
// checked here.
void HardwareTab::RCEMemExit(QWidget* focusNow) {
    if (Warning)
        return;
    RemoteEvents::WarningInput input;
    input.firstRemoteChosen = SlotCmbs[RemoteControl1]->currentIndex() >= 0;
    input.secondRemoteChosen = SlotCmbs[RemoteControl2]->currentIndex() >= 0;
    input.leavingForPageButton = focusNow == RCPBtn;
    const QStringList lines = memoLines();
    if (Prompts) {
        Warning = true;
        for (const QString& warning : RemoteEvents::warnings(lines, input))
            Prompts->warn(warning);
        Warning = false;
    }
    Maker.setRemoteEvents(lines);
}

// Puts a "PAGE" line before the cursor's line. The resulting textChanged stores it through
// RCEMemChange.
void HardwareTab::RCPBtnClick() {
    QTextCursor cursor = RCEMem->textCursor();
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.insertText(QStringLiteral("PAGE\n"));
    Maker.project().MarkAsModified();
}
