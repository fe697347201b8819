#pragma once

// Projects built the way a user builds them: groups and subgroups through the
// tree commands, devices through the library and the device creation, with
// renamed nodes, user icons, event commands, property bytes and copies.

#include "editor/chains/EventChain.h"
#include "editor/names/TreeNameSource.h"
#include "editor/project/ByteState.h"
#include "editor/project/Project.h"
#include "editor/tree/ObjectCommands.h"

#include <QStringList>

#include <random>

struct GeneratedProjectShape {
    QStringList types; // library types, loaded from the store's devices folder
    int devices = 10;
    int devicesPerSubgroup = 5;
    int subgroupsPerGroup = 5;
    int copies = 3;
    unsigned seed = 1;
};

// False when a type cannot be loaded or a device cannot be made.
inline bool buildGeneratedProject(Project& project, EditorPrompts& prompts,
                                  const GeneratedProjectShape& shape) {
    std::mt19937 random(shape.seed);
    auto pick = [&random](int n) {
        return int(std::uniform_int_distribution<int>(0, n - 1)(random));
    };
    ObjectCommands commands(project, prompts);
    for (const QString& type : shape.types) {
        if (!commands.addToLibrary(type))
            return false;
    }
    ObjectTree& tree = project.tree();
    const TreeImages& images = project.images();
    const int star = images.IconCodeToImageIndex(180);
    NodeId group = NoNode;
    NodeId subgroup = NoNode;
    for (int d = 0; d < shape.devices; ++d) {
        if (d % shape.devicesPerSubgroup == 0) {
            if (d % (shape.devicesPerSubgroup * shape.subgroupsPerGroup) == 0) {
                group = commands.newGroup();
                tree.setText(group, QStringLiteral("Floor %1").arg(d));
                if (pick(2) == 0 && star >= 0)
                    tree.setImage(group, star);
            }
            subgroup = commands.newSubgroup(group);
            tree.setText(subgroup, QStringLiteral("Room \u00e9 %1").arg(d));
        }
        const QString type = shape.types[pick(int(shape.types.size()))];
        const int device = commands.use(project.library().indexOf(type), subgroup);
        if (device < 0)
            return false;
        TDeviceItem& item = project.device(device);
        tree.setText(item.TreeNode, QStringLiteral("%1 no. %2").arg(type).arg(d));
        // Some sub-items, nested entries and push buttons get names and icons
        // of their own.
        for (const NodeId subItem : tree.children(item.TreeNode)) {
            if (pick(2) == 0)
                tree.setText(subItem, tree.text(subItem) + QStringLiteral(" (mine)"));
            for (const NodeId child : tree.children(subItem)) {
                if (tree.NodeKind(child) == NodeKind::SubItem && pick(2) == 0) {
                    tree.setText(child, QStringLiteral("Named %1").arg(pick(100)));
                    if (star >= 0)
                        tree.setImage(child, star);
                }
            }
        }
        // A command after the first event's header, and a property byte.
        if (!item.EventsC.isEmpty())
            item.EventsC.insert(1, QStringLiteral("00000101%1%2")
                                       .arg(pick(250) + 1, 2, 16, QLatin1Char('0'))
                                       .arg(pick(200) + 16, 2, 16, QLatin1Char('0'))
                                       .toUpper());
        if (item.EEPROMFreeStart > ImageHeader::Size)
            project.SetEEPROMByte(device, ImageHeader::Size, quint8(pick(256)), ByteState::UserData);
    }
    if (!EventsLst2EEPROM(project, TreeNameSource(project)).ok())
        return false;
    for (int c = 1; c < shape.copies; ++c)
        project.addCopy(QStringLiteral("Copy %1").arg(c));
    if (shape.copies > 1) {
        project.activateCopy(1);
        for (int d = 0; d < project.deviceCount(); d += 3)
            project.setActiveDeviceId(d, {quint8(d), 2, 3, quint8(pick(256))});
    }
    project.setMemo(QStringLiteral("Built for a test\r\nsecond line"));
    project.setRawUiScript(QStringLiteral("[Buttons]\r\nOne=1\r\n"));
    return true;
}
