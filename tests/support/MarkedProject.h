#pragma once

// A saved project whose every text is a marker, for tests that put texts of
// their own into a project file's bytes: a group, a subgroup, a device and
// its second sub-item, the memo and the copy are named by markers, and the
// library holds the device's type "Marker" and "Spare", which no device
// uses. Both types are Relay4's definition under another name, in a devices
// folder of the project's own that further types may join.

#include "editor/project/Project.h"
#include "editor/projectfile/ProjectFileCommands.h"
#include "editor/settings/AppSettings.h"
#include "editor/tree/ObjectCommands.h"
#include "support/FakeFilePrompts.h"
#include "support/FileBytes.h"

#include <QFile>
#include <QTemporaryDir>

struct MarkedProject {
    static inline const QString Group = QStringLiteral("@@group@@");
    static inline const QString Subgroup = QStringLiteral("@@subgroup@@");
    static inline const QString Device = QStringLiteral("@@device@@");
    static inline const QString SubItem = QStringLiteral("@@subitem@@");
    static inline const QString Memo = QStringLiteral("@@memo@@");
    static inline const QString Copy = QStringLiteral("@@copy@@");

    MarkedProject() { ok = addType(QStringLiteral("Marker")) && addType(QStringLiteral("Spare")) && build(); }

    QString devicesDir() const { return Devices.path() + QLatin1Char('/'); }

    // A definition (Relay4's) under the type name `type`.
    bool addType(const QString& type) const {
        for (const char* extension : {".ini", ".png"}) {
            if (!QFile::copy(QStringLiteral(OVIRA_SAMPLES "/devices/Relay4") + QLatin1String(extension),
                             Devices.filePath(type + QLatin1String(extension))))
                return false;
        }
        return true;
    }

    // The file's bytes with every `marker` replaced by `text`: as UTF-16, or
    // one byte a character for type names.
    QByteArray with(const QString& marker, const QString& text, bool eightBit = false) const {
        const auto encoded = [eightBit](const QString& s) {
            return eightBit ? s.toLatin1()
                            : QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
        };
        return QByteArray(bytes).replace(encoded(marker), encoded(text));
    }

    QByteArray bytes;
    bool ok = false;

private:
    bool build() {
        Project project;
        project.store().setDevicesDir(devicesDir());
        AppSettings settings;
        FakeFilePrompts prompts;
        ProjectFileCommands file(project, settings, prompts);
        ObjectCommands commands(project, prompts);
        if (!commands.addToLibrary(QStringLiteral("Marker")) ||
            !commands.addToLibrary(QStringLiteral("Spare")))
            return false;
        ObjectTree& tree = project.tree();
        const NodeId group = commands.newGroup();
        tree.setText(group, Group);
        const NodeId subgroup = commands.newSubgroup(group);
        tree.setText(subgroup, Subgroup);
        const int device = commands.use(project.library().indexOf(QStringLiteral("Marker")), subgroup);
        if (device < 0)
            return false;
        const NodeId deviceNode = project.device(device).TreeNode;
        tree.setText(deviceNode, Device);
        tree.setText(tree.child(deviceNode, 1), SubItem); // an output, which the name edit names
        project.setMemo(Memo);
        project.renameCopy(0, Copy);
        prompts.saveFile = Devices.filePath(QStringLiteral("Marked.ovp"));
        if (!file.SaveProject(false))
            return false;
        bytes = fileBytes(prompts.saveFile);
        return !bytes.isEmpty();
    }

    QTemporaryDir Devices;
};
