/*
 * Moves data between a Project and its file records. definitionHooks lets the reader load library
 * types and size devices from the definition store. collectProjectFile builds a view for writing
 * that points into the project's device arrays and copies. applyProjectFile moves what was read
 * into a freshly reset project.
 */
#include "editor/projectfile/ProjectFileIo.h"

#include "editor/definitions/DefinitionStore.h"
#include "editor/project/Project.h"

ProjectFileHooks definitionHooks(DefinitionStore& store, QStringList& failedTypes) {
    ProjectFileHooks hooks;
    hooks.addLibraryType = [&store, &failedTypes](const QString& type) {
        if (!store.LoadDeviceIni(type))
            failedTypes.append(type);
    };
    hooks.shapeOf = [&store](const QString& type) {
        // The shape is the type's EEPROM size and its count of "Events" items, as the store holds
        // them now.
        return DeviceShape{store.eepromSize(type), store.itemCount(type, QStringLiteral("Events"))};
    };
    return hooks;
}

ProjectFileView collectProjectFile(const Project& project, const QStringList& library,
                                   std::span<const ProjectTreeRecord> tree, const QString& memo) {
    ProjectFileView data;
    data.Library = library;
    data.Devices.reserve(std::size_t(project.deviceCount()));
    for (int i = 0; i < project.deviceCount(); ++i) {
        const TDeviceItem& d = project.device(i);
        // Spans over each device's EEPROM and EventSameAs, valid only while the devices are
        // unchanged.
        data.Devices.push_back({d.DeviceType, d.EEPROM, d.EventSameAs});
    }
    data.Tree = tree;
    data.ProjMem = memo;
    data.RawScript = project.rawUiScript();
    data.Copies = project.copies().copies();
    data.ActiveCopy = project.copies().activeCopy();
    return data;
}

void applyProjectFile(Project& project, ProjectFileData& data) {
    for (ProjectFileDevice& stored : data.Devices) {
        auto item = std::make_unique<TDeviceItem>();
        item->DeviceType = stored.DeviceType;
        item->EEPROM = std::move(stored.EEPROM);
        item->EventSameAs = std::move(stored.EventSameAs);
        // The copies' entries made here are replaced by the stored ones below.
        project.appendDevice(std::move(item), Bytes());
    }
    // Swapping with an empty vector also gives back its capacity, which clear() would keep.
    std::vector<ProjectFileDevice>().swap(data.Devices); // what is left of them is their emptied records
    project.setRawUiScript(data.RawScript);
    // Replaces the entries that appendDevice made with the stored ones.
    project.assignCopies(std::move(data.Copies), data.ActiveCopy);
    // After the move, clear() leaves the vector in a known empty state.
    data.Copies.clear();
}
