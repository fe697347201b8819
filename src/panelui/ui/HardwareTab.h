#pragma once

#include "panelui/hardware/HardwareSlots.h"

#include <QWidget>

#include <array>

class BoundedTextEdit;
class EditorPrompts;
class QAbstractItemModel;
class QComboBox;
class QPushButton;
class ToolWindow;
class UiMaker;

// The "Hardwares" tab: the seven hardware module slots bound to devices of
// the choice list, and the names of the remote-control events. It keeps
// nothing of its own: the slots and the events are read from the raw script
// each time it is shown and written back at once.
class HardwareTab : public QWidget {
    Q_OBJECT
public:
    HardwareTab(UiMaker& maker, ToolWindow& window, QAbstractItemModel& choices, QWidget* parent = nullptr);

    void setPrompts(EditorPrompts& prompts) { Prompts = &prompts; }
    void HardTabShow();

signals:
    // A device of the snapshot is gone: the device lists must be made again.
    void choicesOutdated();
    // An edit of the events was not taken: the raw script would have grown
    // past its bound.
    void tooLong();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void slotChosen(int slot, int choice);
    void noneClicked(int slot);
    void RCEMemChange();
    // The events as the script holds them.
    void fillMemo();
    void RCEMemExit(QWidget* focusNow);
    void RCPBtnClick();
    QStringList memoLines() const;

    UiMaker& Maker;
    EditorPrompts* Prompts;
    std::array<QComboBox*, HardwareSlots::Slots.size()> SlotCmbs{};
    std::array<QPushButton*, HardwareSlots::Slots.size()> SlotBtns{};
    BoundedTextEdit* RCEMem;
    QPushButton* RCPBtn;
    bool FillingMemo = false; // the memo's tag: set while the tab fills it
    bool Warning = false;     // a warning is up: leaving again shows none
};
