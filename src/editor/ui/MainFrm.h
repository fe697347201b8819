#pragma once

#include "editor/AddressNameSource.h"
#include "editor/CommandNames.h"
#include "editor/EventChain.h"

#include <QMainWindow>

class Project;
class TAboutFrm;
class TCloneFrm;
class TLowEEFrm;
class TOptionsFrm;

// The main window: the object tree, the panels of the selected node, and the
// commands of the project.
class TMainFrm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainFrm(Project& project, QWidget* parent = nullptr);
    ~TMainFrm() override;

    Project& project() { return project_; }
    TCloneFrm* cloneFrm() const { return CloneFrm; }
    TLowEEFrm* lowEEFrm() const { return LowEEFrm; }
    TAboutFrm* aboutFrm() const { return AboutFrm; }
    TOptionsFrm* optionsFrm() const { return OptionsFrm; }

    void UpdateMainFormCaption();
    // Compiles every device's event lists into its image; commands that do
    // not fit are shown in the low-EEPROM warning before it returns.
    ChainCompileResult EventsLst2EEPROM();
    void InfoLblClick();
    // Display names of commands and addresses, for the panels and the tools.
    QString CommandToText(quint8 group, quint8 subgroup, quint8 device, quint8 code, bool full) const;
    QString AddressToText(quint8 group, quint8 subgroup, quint8 device) const;
    // The settings that shape those names.
    NameOptions namesOptions;
    // Right-to-left names: the reading direction of the command lists and of
    // the order of sub-item and command in their names.
    void setRightToLeftNames(bool on);
    void OptionsLblClick();

private:
    void createMenus();

    Project& project_;
    TCloneFrm* CloneFrm = nullptr;
    TLowEEFrm* LowEEFrm = nullptr;
    TAboutFrm* AboutFrm = nullptr;
    TOptionsFrm* OptionsFrm = nullptr;
    // Until the object tree names devices, warnings name them by address.
    AddressNameSource Names;
};
