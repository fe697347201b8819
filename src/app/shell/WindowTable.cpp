/*
 * Defines the WindowOf constructor and the single table of every window the main window opens.
 * WindowOf wraps a typed factory and an optional typed join step into the untyped Make and Join of
 * WindowRow. It sets asTool only for classes derived from ToolWindow. Each row uses designated
 * initializers and names only the fields it needs; the rest keep their defaults.
 */
#include "app/shell/WindowTable.h"

#include "app/shell/AboutFrm.h"
#include "app/shell/MainFrm.h"
#include "app/shell/OptionsFrm.h"
#include "editor/calculator/ui/QCalcFrm.h"
#include "editor/chains/ui/LowEEFrm.h"
#include "editor/download/ui/DevicesDownloadPage.h"
#include "editor/library/ui/AddFrm.h"
#include "editor/project/ui/CloneFrm.h"
#include "editor/settings/ui/SettingsFrm.h"
#include "link/monitor/ui/MonitorFrm.h"
#include "link/monitor/ui/SendFrm.h"
#include "link/programming/ui/ProgramFrm.h"
#include "link/relays/ui/RelayMFrm.h"
#include "panelui/export/ui/AndroidUIDFrm.h"
#include "panelui/ui/FCUIFrm.h"
#include "workspace/Workspace.h"
#include "workspace/ui/ToolWindow.h"

// The row is taken by value and moved into the WindowRow base, and then the three callable fields
// are filled from the typed arguments.
template <typename T>
WindowOf<T>::WindowOf(WindowRow row, std::function<T*(Workspace&, QWidget*)> makeIt,
                      std::function<void(T&, TMainFrm&)> joinIt)
    : WindowRow(std::move(row)) {
    // The T* that makeIt returns converts to QDialog* implicitly, so a T that is not derived from
    // QDialog fails to compile here.
    make = [makeIt = std::move(makeIt)](Workspace& workspace, QWidget* parent) -> QDialog* {
        return makeIt(workspace, parent);
    };
    // The row made the window, so it is a T.
    if (joinIt)
        join = [joinIt = std::move(joinIt)](QDialog& made, TMainFrm& main) {
            // This static_cast is unchecked; it is valid only because `made` came from this same
            // row's make.
            joinIt(static_cast<T&>(made), main);
        };
    // For a T not derived from ToolWindow this branch is not compiled, and asTool stays null,
    // which marks a plain dialog. A lambda without captures converts to the AsTool function
    // pointer.
    if constexpr (std::is_base_of_v<ToolWindow, T>)
        asTool = [](QDialog& made) -> ToolWindow* {
            return static_cast<T*>(&made);
        };
}

// The modeless tools are made without a parent: each is a window of its own
// that no other window owns (the main window closes and deletes them). The
// dialogs are made with the main window as their parent and stay over it.
const WindowTable& windowTable() {
    // The designated initializers follow the member order of WindowTable and WindowRow, as C++
    // requires. As a local static, the table is built once and lives as long as the program.
    static const WindowTable table{
        .monitor = {{.objectName = QStringLiteral("MonitorFrm"),
                     .menuItem = QStringLiteral("tvnMonitorMnI"),
                     .caption = QStringLiteral("tvn Monitor"),
                     .hint = QStringLiteral("A tool for monitoring tvn lines and devices")},
                    [](Workspace& workspace, QWidget*) {
                        // The parent argument is ignored, so the monitor is made as a window
                        // without a parent.
                        return new TMonitorFrm(workspace);
                    }},
        .calculator = {{.objectName = QStringLiteral("QCalcFrm"),
                        .menuItem = QStringLiteral("QuickCalculatorMnI"),
                        .caption = QStringLiteral("Quick Calculator"),
                        .hint = QStringLiteral("Opens a quick parameter calculator.")},
                       [](Workspace& workspace, QWidget* main) {
                           // Unlike the other rows of the Tools menu here, the calculator is given
                           // the main window as its parent.
                           return new TQCalcFrm(workspace, main);
                       }},
        .maker = {{.objectName = QStringLiteral("FCUIFrm"),
                   .menuItem = QStringLiteral("FullControlUserInterfaceMakerMnI"),
                   .caption = QStringLiteral("Riza Vavazuz User Interface Maker"),
                   .hint = QStringLiteral("Opens a simple user button designer.")},
                  [](Workspace& workspace, QWidget*) {
                      return new TFCUIFrm(workspace);
                  }},
        .relays = {{.objectName = QStringLiteral("RelayMFrm"),
                    .menuItem = QStringLiteral("RelaysMaintenanceToolMnI"),
                    .caption = QStringLiteral("Relays Maintenance Tool"),
                    .hint = QStringLiteral("A tool to perform relays maintenance easily")},
                   [](Workspace& workspace, QWidget*) {
                       return new TRelayMFrm(workspace);
                   }},
        .uid = {{.objectName = QStringLiteral("AndroidUIDFrm"),
                 .menuItem = QStringLiteral("UIDEditorforAndroidToolMnI"),
                 .caption = QStringLiteral("UID Editor for Android Interface"),
                 .hint = QStringLiteral(
                     "This tool adds \"Get State\" command to the UID buttons \"Change Menu\" items.")},
                [](Workspace& workspace, QWidget*) {
                    return new TAndroidUIDFrm(workspace);
                }},
        // The add-device dialog reads every definition: it is made only once
        // a device type is asked for.
        .add = {{.objectName = QStringLiteral("AddFrm"), .modal = true},
                [](Workspace& workspace, QWidget* parent) {
                    // devicesDir is read when the dialog is made, on first use, not when the table
                    // is built.
                    return new TAddFrm(workspace, workspace.devicesDir(), parent);
                }},
        .settings = {{.objectName = QStringLiteral("SettingsFrm"), .modal = true},
                     [](Workspace& workspace, QWidget* parent) {
                         // Applied settings go straight to Workspace::applySettings, and the
                         // download page gets the devices folder before the dialog is first shown.
                         auto* frm = new TSettingsFrm(workspace, workspace.settings(), parent);
                         QObject::connect(frm, &TSettingsFrm::settingsApplied, &workspace,
                                          &Workspace::applySettings);
                         frm->downloadPage()->setDevicesDir(workspace.devicesDir());
                         return frm;
                     },
                     [](TSettingsFrm& frm, TMainFrm& main) {
                         // This join runs after make and connects the download page's signal to
                         // the main window, which the factory alone cannot reach.
                         QObject::connect(frm.downloadPage(), &DevicesDownloadPage::definitionsDownloaded,
                                          &main, &TMainFrm::definitionsDownloaded);
                     }},
        .lowEE = {{.objectName = QStringLiteral("LowEEFrm"), .modal = true},
                  [](Workspace& workspace, QWidget* parent) {
                      auto* frm = new TLowEEFrm(workspace, parent);
                      // The reading direction is taken from the name options once, when the dialog
                      // is made.
                      frm->setReadingDirection(workspace.nameOptions().rightToLeft ? Qt::RightToLeft
                                                                                   : Qt::LeftToRight);
                      return frm;
                  }},
        .about = {{.objectName = QStringLiteral("AboutFrm"), .modal = true},
                  [](Workspace& workspace, QWidget* parent) {
                      return new TAboutFrm(workspace, parent);
                  }},
        .options = {{.objectName = QStringLiteral("OptionsFrm"), .modal = true},
                    [](Workspace& workspace, QWidget* parent) {
                        return new TOptionsFrm(workspace, parent);
                    }},
        .program = {{.objectName = QStringLiteral("ProgramFrm"), .modal = true},
                    [](Workspace& workspace, QWidget* parent) {
                        return new TProgramFrm(workspace, parent);
                    }},
        .send = {{.objectName = QStringLiteral("SendFrm"), .modal = true},
                 [](Workspace& workspace, QWidget* parent) {
                     return new TSendFrm(workspace, parent);
                 }},
        .clone = {{.objectName = QStringLiteral("CloneFrm"), .modal = true},
                  [](Workspace& workspace, QWidget* parent) {
                      // The clone dialog is given the workspace's project as it stands when the
                      // dialog is made.
                      return new TCloneFrm(workspace, workspace.project(), parent);
                  },
                  [](TCloneFrm& frm, TMainFrm& main) {
                      // Renaming a copy updates the main window's caption.
                      QObject::connect(&frm, &TCloneFrm::copyRenamed, &main,
                                       &TMainFrm::UpdateMainFormCaption);
                  }},
    };
    return table;
}
