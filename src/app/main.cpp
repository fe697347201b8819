#include "editor/DevicesFolder.h"
#include "editor/Project.h"
#include "editor/ui/MainFrm.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tessivo"));
    QCoreApplication::setApplicationName(QStringLiteral("Oivra"));

    Project project;
    project.store().setDevicesDir(defaultDevicesDir());
    TMainFrm mainFrm(project);
    mainFrm.show();
    return app.exec();
}
