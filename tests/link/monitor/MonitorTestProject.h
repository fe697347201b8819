#pragma once

// A small project for the monitor's tests: a lamp at 1.2.3 (House, Hall,
// Lamp) whose commands hang under "<Relay 1>" and whose broadcast Scene
// under "Channel A <2>", and the broadcast name "All Off" for code 12.
#include "editor/TestDevices.h"
#include "editor/names/CommandNames.h"
#include "link/monitor/MonitorRows.h"

#include <QByteArray>

namespace monitortest {

inline const QByteArray LampDefinition = "[General]\nEEPROMSize=32\n"
                                         "[Commands]\nCount=3\n"
                                         "Cmd0Name=Toggle\nCmd0Valu=33\nCmd0InSz=1\n"
                                         "Cmd1Name=Dim\nCmd1Valu=34\nCmd1InSz=0-4\n"
                                         "Cmd2Name=Huge\nCmd2Valu=35\nCmd2InSz=300\n"
                                         "[Broadcast]\nCount=1\nMsg0Name=Scene\nMsg0Valu=12\n";

struct LampProject {
    LampProject() {
        project.store().LoadDeviceIniFromBytes("Lamp", LampDefinition);
        lamp = addTestDevice(project, "Lamp", 1, 2, 3);
        names.devices[lamp] = {"House",
                               "Hall",
                               "Lamp",
                               {{"<Relay 1>", {"Toggle", "Dim", "Huge"}}, {"Channel A <2>", {"Scene"}}}};
        project.setBroadcastName(12, "All Off");
        project.setBroadcastExtraSize(12, 0);
    }

    CommandNames commandNames() const { return CommandNames(project, names); }

    std::vector<MonitorRow> rows(const std::vector<QByteArray>& batch,
                                 const QString& time = "12:00:00") const {
        return makeMonitorRows(commandNames(), batch, time);
    }

    Project project;
    FakeNames names;
    int lamp = -1;
};

inline QByteArray bytes(const char* hex) {
    return QByteArray::fromHex(hex);
}

} // namespace monitortest
