/*
 * Turns the project into the dialog's programmer choices and a tree selection into a keep flag per
 * device index. build keeps texts and Programmer in step, one element per choice, with the three
 * fixed choices always at 0 to 2. selectionFor looks only at tree levels and parent links.
 */
#include "link/programming/ProgrammerChoices.h"

#include "editor/project/Project.h"
#include "link/frames/DeviceProtocols.h"

ProgrammerChoices ProgrammerChoices::build(const Project& project,
                                           const std::function<QString(int)>& nodeText) {
    ProgrammerChoices c;
    c.texts = {QStringLiteral("External Programmer - tvnt1"),
               QStringLiteral("Manual Programming - file transfer"),
               QStringLiteral("Bootlyn - file transfer")};
    c.Programmer = {External, Manual, Bootlyn};
    for (int d = 0; d < project.deviceCount(); ++d) {
        const QString& type = project.device(d).DeviceType;
        if (!DeviceProtocols::HasProtocol(project.store().protocols(type), DeviceProtocols::Network))
            continue;
        const QString canSet = project.store().ReadDeviceIniString(type, QStringLiteral("General"),
                                                                   QStringLiteral("CanSetAddress"), {});
        // A defaultIndex of 0 also means that no default has been chosen yet, and the first device
        // whose CanSetAddress is exactly "yes" wins. Example: network devices A (not "yes") and B
        // ("yes") give five choices and default 4. With neither set, the default is 3.
        if (c.defaultIndex == 0 && canSet == QLatin1String("yes"))
            c.defaultIndex = int(c.texts.size());
        c.texts.append(nodeText(d) + QStringLiteral(" - tvnt1"));
        c.Programmer.push_back(d);
    }
    if (c.texts.size() > 3 && c.defaultIndex == 0)
        c.defaultIndex = 3;
    return c;
}

std::optional<std::vector<bool>> ProgrammerChoices::selectionFor(const Project& project, NodeId selected) {
    const ObjectTree& tree = project.tree();
    if (selected == NoNode || !tree.contains(selected))
        return std::nullopt;
    // A node deeper than level 2 is lifted to its level-2 ancestor. A device is then kept when its
    // own node, its parent or its grandparent is the lifted node.
    while (tree.level(selected) > 2)
        selected = tree.parent(selected);
    std::vector<bool> in(size_t(project.deviceCount()), false);
    for (int d = 0; d < project.deviceCount(); ++d) {
        const NodeId node = project.device(d).TreeNode;
        const NodeId parent = tree.parent(node);
        in[size_t(d)] =
            node == selected || (parent != NoNode && (parent == selected || tree.parent(parent) == selected));
    }
    return in;
}
