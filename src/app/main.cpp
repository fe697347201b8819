#include "editor/definitions/DevicesFolder.h"
#include "editor/mainwindow/ui/MainFrm.h"
#include "editor/mainwindow/ui/WindowPlacement.h"
#include "editor/project/Project.h"
#include "editor/settings/AppSettingsIo.h"
#include "editor/settings/QSettingsStore.h"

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
