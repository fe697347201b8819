#include "editor/AppSettingsIo.h"
#include "editor/DevicesFolder.h"
#include "editor/Project.h"
#include "editor/QSettingsStore.h"
#include "editor/ui/MainFrm.h"
#include "editor/ui/WindowPlacement.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tessivo"));
    QCoreApplication::setApplicationName(QStringLiteral("Oivra"));

    Project project;
    project.store().setDevicesDir(defaultDevicesDir());
    readAppSettings(QSettingsStore(), project.Settings);
    TMainFrm mainFrm(project);
    mainFrm.BeforeAppRun(QCoreApplication::arguments());
    showWithPlacement(mainFrm, project.Settings);
    const int result = app.exec();

    // Written once, at the end of a run that ended normally.
    storePlacement(mainFrm, project.Settings);
    mainFrm.storeSettings();
    QSettingsStore store;
    writeAppSettings(store, project.Settings);
    return result;
}
