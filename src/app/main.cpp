#include "app/shell/MainFrm.h"
#include "app/shell/WindowPlacement.h"
#include "editor/definitions/DevicesFolder.h"
#include "editor/settings/QSettingsStore.h"
#include "workspace/Workspace.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tessivo"));
    QCoreApplication::setApplicationName(QStringLiteral("Oivra"));

    Workspace workspace(std::make_unique<QSettingsStore>());
    workspace.setDevicesDir(defaultDevicesDir());
    workspace.loadSettings();
    TMainFrm mainFrm(workspace);
    mainFrm.BeforeAppRun(QCoreApplication::arguments());
    showWithPlacement(mainFrm, workspace.settings());
    const int result = app.exec();

    // Written once, at the end of a run that ended normally, while the tools
    // that keep settings of their own are still there to write them.
    mainFrm.endRun();
    return result;
}
