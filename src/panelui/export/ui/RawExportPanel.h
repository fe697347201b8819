#pragma once

#include "widgets/MessageBoxPrompts.h"

#include <QWidget>

class EditorPrompts;
class QCheckBox;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class ToolWindow;
class UiMaker;

// The export controls of the "Raw Script" tab: the file format, "Add Get to
// Menu" with the groups it applies to, and "Export", which writes the raw
// script as a user-interface data file.
class RawExportPanel : public QWidget {
    Q_OBJECT
public:
    RawExportPanel(UiMaker& maker, ToolWindow& window, QWidget* parent = nullptr);

    // Tests answer the questions and messages; message boxes otherwise.
    void setPrompts(EditorPrompts& prompts) { Prompts = &prompts; }

private:
    void RawExportFormatCmbChange(int index);
    void AutoAddGetChkClick(bool on);
    void AutoAddGetLstClickCheck(QListWidgetItem* item);
    void RawExportBtnClick();
    // Ticks the group list from the maker's add-get choices.
    void showAddGetChecks();

    UiMaker& Maker;
    MessageBoxPrompts Boxes{this};
    EditorPrompts* Prompts = &Boxes;
    QComboBox* RawExportFormatCmb;
    QCheckBox* AutoAddGetChk;
    QListWidget* AutoAddGetLst;
    QPushButton* RawExportBtn;
    bool Showing = false; // the list is being ticked from the maker
};
