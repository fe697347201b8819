#include "editor/projectfile/ProjectTreeRecords.h"

#include "editor/project/DeviceFactory.h"
#include "editor/project/Project.h"

#include <QSet>

#include <array>
#include <unordered_map>

namespace {

bool isStored(const ObjectTree& tree, NodeId node, int level) {
    return level <= NodeKind::SubItem ||
           (level == NodeKind::Item && tree.NodeKind(node) == NodeKind::SubItem);
}

// The next child of `parent` from position `from` on that a record stands
// for, moving `from` past it; NoNode when there is none. Each record goes on
// where the one before it stopped, so a device's records are matched to its
// rebuilt sub-tree in one pass.
NodeId nextStoredChild(const ObjectTree& tree, NodeId parent, int level, std::size_t& from) {
    const std::span<const NodeId> children = tree.children(parent);
    while (from < children.size()) {
        const NodeId child = children[from++];
        if (isStored(tree, child, level))
            return child;
    }
    return NoNode;
}

} // namespace

std::vector<ProjectTreeRecord> collectTreeRecords(const Project& project) {
    const ObjectTree& tree = project.tree();
    const TreeImages& images = project.images();
    // Every device node is looked up once: scanning the devices per node
    // would make saving grow with the square of the devices.
    std::unordered_map<NodeId, int> deviceOfNode;
    deviceOfNode.reserve(std::size_t(project.deviceCount()));
    for (int d = project.deviceCount() - 1; d >= 0; --d)
        deviceOfNode[project.device(d).TreeNode] = d; // the first device of a node wins
    std::vector<ProjectTreeRecord> records;
    records.reserve(std::size_t(tree.count()));
    // Depth first by hand, so that the sub-trees that are not stored are
    // never walked.
    const std::span<const NodeId> roots = tree.children(NoNode);
    std::vector<NodeId> pending(roots.rbegin(), roots.rend());
    while (!pending.empty()) {
        const NodeId node = pending.back();
        pending.pop_back();
        const int level = tree.level(node);
        if (!isStored(tree, node, level))
            continue;
        ProjectTreeRecord record;
        record.Level = qint8(level);
        record.Text = tree.text(node);
        if (level == NodeKind::Device) {
            const auto device = deviceOfNode.find(node);
            record.DeviceIndex = device == deviceOfNode.end() ? -1 : device->second;
        } else
            record.IconCode = quint16(images.ImageIndexToIconCode(tree.image(node)));
        if (level <= NodeKind::Device)
            record.Address = quint8(std::max(0, tree.GetObjectAddress(node)));
        records.push_back(std::move(record));
        if (level < ProjectFileData::MaxTreeLevel) {
            const auto& children = tree.children(node);
            pending.insert(pending.end(), children.rbegin(), children.rend());
        }
    }
    return records;
}

namespace {

// The records say how many groups, subgroups in each group and devices in
// each subgroup the tree gets, and the factory what each device's sub-tree
// takes: the tree makes room for every child list and address entry at once,
// so that none is moved or grown while the tree is built. Returns each
// group's and subgroup's number of children, by record.
std::vector<int> reserveTreeRoom(Project& project, const std::deque<ProjectTreeRecord>& records,
                                 DeviceFactory& factory, const NodeTexts::Room& recordTexts) {
    std::vector<int> children(records.size(), 0);
    int roots = 0;
    std::size_t room = 0;
    // The records' texts and those of each type's sub-tree, which every
    // device of the type shares.
    NodeTexts::Room texts = recordTexts;
    QSet<QString> typesSeen;
    std::size_t group = records.size(), subgroup = records.size();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ProjectTreeRecord& record = records[i];
        if (record.Level == NodeKind::Group) {
            ++roots;
            group = i;
            subgroup = records.size();
        } else if (record.Level == NodeKind::Subgroup && group < records.size()) {
            ++children[group];
            subgroup = i;
        } else if (record.Level == NodeKind::Device && subgroup < records.size()) {
            ++children[subgroup];
            if (project.isDeviceIndex(record.DeviceIndex)) {
                const QString& type = project.device(record.DeviceIndex).DeviceType;
                if (project.store().isLoaded(type)) {
                    room += factory.subTreeListSlots(type);
                    // Sub-tree texts are shared by every device of a type.
                    if (!typesSeen.contains(type)) {
                        typesSeen.insert(type);
                        texts += factory.subTreeTexts(type);
                    }
                }
            }
        }
    }
    ObjectTree& tree = project.tree();
    std::size_t addresses = 0; // groups, subgroups and devices have one each
    room += ChildLists::slotsFor(std::size_t(roots));
    for (const int n : children) {
        room += ChildLists::slotsFor(std::size_t(n));
        addresses += std::size_t(n);
    }
    tree.reserve(room, addresses + std::size_t(roots), texts);
    tree.reserveChildren(NoNode, roots);
    return children;
}

} // namespace

bool rebuildTree(Project& project, std::deque<ProjectTreeRecord> records, DeviceFactory& factory,
                 const NodeTexts::Room& recordTexts) {
    ObjectTree& tree = project.tree();
    const TreeImages& images = project.images();
    // The last node of each level, and where the search for the next stored
    // child of the last device and of the last sub-item entry goes on.
    std::array<NodeId, ProjectFileData::MaxTreeLevel + 1> last{};
    last.fill(NoNode);
    std::array<std::size_t, ProjectFileData::MaxTreeLevel + 1> next{};
    const std::vector<int> children = reserveTreeRoom(project, records, factory, recordTexts);

    for (std::size_t i = 0; !records.empty(); ++i) {
        const ProjectTreeRecord record = std::move(records.front());
        records.pop_front();
        const int level = record.Level;
        if (level < 0 || level > ProjectFileData::MaxTreeLevel)
            return false;
        const NodeId parent = level == 0 ? NoNode : last[std::size_t(level - 1)];
        if (level > 0 && parent == NoNode)
            return false;
        const int userImage = images.IconCodeToImageIndex(record.IconCode);
        NodeId node = NoNode;
        switch (level) {
        case NodeKind::Group:
        case NodeKind::Subgroup:
            node = tree.addNode(parent, record.Text, userImage >= 0 ? userImage : level);
            tree.setObjectAddress(node, record.Address);
            tree.reserveChildren(node, children[i]);
            break;
        case NodeKind::Device: {
            if (!project.isDeviceIndex(record.DeviceIndex) ||
                project.device(record.DeviceIndex).TreeNode != NoNode)
                return false;
            node = tree.addNode(parent, record.Text);
            tree.setObjectAddress(node, record.Address);
            project.device(record.DeviceIndex).TreeNode = node;
            if (!factory.setUpOpenedDevice(record.DeviceIndex))
                return false;
            break;
        }
        default:
            node = nextStoredChild(tree, parent, level, next[std::size_t(level)]);
            if (node == NoNode)
                return false;
            tree.setText(node, record.Text);
            if (userImage >= 0)
                tree.setImage(node, userImage);
            break;
        }
        last[std::size_t(level)] = node;
        // The next node one level down searches its siblings from the first.
        if (level + 1 <= ProjectFileData::MaxTreeLevel)
            next[std::size_t(level + 1)] = 0;
        for (int deeper = level + 1; deeper <= ProjectFileData::MaxTreeLevel; ++deeper)
            last[std::size_t(deeper)] = NoNode;
    }
    // A device that no node shows could never be reached or named.
    for (int d = 0; d < project.deviceCount(); ++d) {
        if (project.device(d).TreeNode == NoNode)
            return false;
    }
    return true;
}
