#pragma once

#include "panelui/buttons/ButtonMaker.h"
#include "panelui/buttons/ButtonTemplate.h"

#include <QStringList>
#include <QWidget>

#include <array>

class EditorPrompts;
class QAbstractItemModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class ToolWindow;
class UiMaker;

// The "Create Buttons" tab: an icon, a button group and a button type, a
// device for each role of the type and a text for each of its variables;
// "Generate Button" makes the line and puts it into the group's block of
// the raw script. The choices stay, so similar buttons follow quickly.
class CreateButtonsTab : public QWidget {
    Q_OBJECT
public:
    static constexpr int NoticeTime = 2000; // ms the success notice stays

    CreateButtonsTab(UiMaker& maker, ToolWindow& window, EditorPrompts& prompts, QAbstractItemModel& choices,
                     QWidget* parent = nullptr);

    void setPrompts(EditorPrompts& prompts) { Prompts = &prompts; }
    // The Definitions tab was left: the type list follows the definitions,
    // no type is chosen.
    void DefineTabHide();
    // The device choice list was made again: no device is chosen.
    void deviceChoicesRebuilt();

signals:
    // A device of the snapshot is gone: the device lists must be made again.
    void choicesOutdated();

private:
    void ButtonSchemeCmbChange();
    void ShowSchemeFields();
    void ButtonMakeBtnClick();
    void IntentTimTimer();
    ButtonRequest request() const;
    int shownRoles() const;
    int shownVariables() const;

    UiMaker& Maker;
    ToolWindow& Window;
    EditorPrompts* Prompts;
    QComboBox* ButtonIconCmb;
    QComboBox* ButtonGroupCmb;
    QComboBox* ButtonSchemeCmb;
    std::array<QLabel*, ButtonTemplate::MaxRoles> BtnDevLbl{};
    std::array<QComboBox*, ButtonTemplate::MaxRoles> BtnDevCmb{};
    std::array<QLabel*, ButtonTemplate::MaxVariables> BtnVarLbl{};
    std::array<QLineEdit*, ButtonTemplate::MaxVariables> BtnVarEdt{};
    QPushButton* ButtonMakeBtn;
    QLabel* IntentLbl;
    QTimer* IntentTim;
    QStringList SchemeDevLst; // the chosen type's roles
    QStringList SchemeVarLst; // and its variables
    bool SchemeValid = false; // the chosen type's template could be read
};
