#pragma once

#include "panelui/script/ScriptLayout.h"

#include <QWidget>

#include <array>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class ToolWindow;
class UiMaker;

// The "Basic Information" tab: the company name and contact text of the
// about line, and the 7x4 tiles of the groups line. It shows the raw
// script's lines 0 and 1 each time it is shown.
class BasicInfoTab : public QWidget {
    Q_OBJECT
public:
    BasicInfoTab(UiMaker& maker, ToolWindow& window, QWidget* parent = nullptr);

    void BasicTabShow();

private:
    void AboutLn1EdtChange();
    void Tile11CmbChange();
    void BasicRememberBtnClick();
    ScriptLayout::TileChoices tiles() const;

    UiMaker& Maker;
    QLineEdit* AboutLn1Edt; // the company name
    QLineEdit* AboutLn2Edt; // the contact text
    QGroupBox* GroupsGrp;
    std::array<QComboBox*, ScriptLayout::TileCount> TileCmbs{};
    QPushButton* BasicRememberBtn;
    bool ReadingAbout = false;
};
