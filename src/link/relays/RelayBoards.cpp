/*
 * Finds the project's relay boards by matching each device's type against a fixed model list,
 * case-sensitive. A board's bus address comes from the three header bytes of its EEPROM image.
 * list fixes the boards by key when a job starts. addressLookup wraps currentAddress so a job
 * thread can re-read an address later on the project's thread.
 */
#include "link/relays/RelayBoards.h"

#include "editor/project/Project.h"
#include "link/session/JobProject.h"

namespace RelayBoards {

const QStringList& models() {
    // A function-local static, built on the first call and shared by every caller afterwards.
    static const QStringList names{QStringLiteral("RelayKitA"), QStringLiteral("RelayKitB"),
                                   QStringLiteral("RelayKitC"), QStringLiteral("RelayKitD"),
                                   QStringLiteral("RelayKitE"), QStringLiteral("RelayKitF")};
    return names;
}

bool isRelayBoard(const QString& deviceType) {
    return models().contains(deviceType, Qt::CaseSensitive);
}

std::vector<Board> list(const Project& project, bool onlySelected, NodeId selected) {
    const ObjectTree& tree = project.tree();
    if (onlySelected) {
        // A selected node that is not in the tree gives an empty list, not the full list.
        if (!tree.contains(selected))
            return {};
        // A sub-item stands for its device.
        while (tree.level(selected) > 2)
            selected = tree.parent(selected);
    }
    std::vector<Board> boards;
    for (int d = 0; d < project.deviceCount(); ++d) {
        const TDeviceItem& item = project.device(d);
        if (!isRelayBoard(item.DeviceType) || (onlySelected && item.TreeNode != selected))
            continue;
        boards.push_back({project.keyOf(d), tree.text(item.TreeNode)});
    }
    return boards;
}

std::optional<BusAddress> currentAddress(const Project& project, Key key) {
    const int index = project.indexOf(key);
    // A negative index means the key no longer names a device. That, or a device without a header,
    // gives no address.
    if (index < 0 || !project.device(index).hasHeader())
        return std::nullopt;
    const Bytes& image = project.device(index).EEPROM;
    return BusAddress{image[ImageHeader::Group], image[ImageHeader::Subgroup], image[ImageHeader::Device]};
}

std::function<std::optional<BusAddress>(Key)> addressLookup(Project& project) {
    return [&project](Key key) {
        std::optional<BusAddress> address;
        auto look = [&] {
            address = currentAddress(project, key);
        };
        // On the project's own thread the look-up runs directly, because a blocking queued call to
        // an object on the calling thread would deadlock.
        if (QThread::currentThread() == project.thread())
            look();
        else
            QMetaObject::invokeMethod(&project, look, Qt::BlockingQueuedConnection);
        return address;
    };
}

} // namespace RelayBoards
