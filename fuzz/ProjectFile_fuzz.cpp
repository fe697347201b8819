// Project files are outside input: whatever the bytes, opening ends with a
// whole project or a message, never a crash, and what the writer makes of a
// file that opens reads back to the same bytes again. The reader runs the whole way an open does:
// the definitions from a store, the devices and copies into a project, the
// tree rebuilt from the records and the event chains decoded.
#include "FuzzApplication.h"

#include "editor/chains/EventChain.h"
#include "editor/project/DeviceFactory.h"
#include "editor/project/Project.h"
#include "editor/projectfile/ProjectFileIo.h"
#include "editor/projectfile/ProjectFileReader.h"
#include "editor/projectfile/ProjectFileWriter.h"
#include "editor/projectfile/ProjectTreeRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Two small types: events with chains, sub-items with nested entries and a
// push button, so that every part of the tree records lands somewhere.
const char* const Dimmer = "[General]\nEEPROMSize=64\nSubItems=Main[G],Keys[I], Inner[I]\n"
                           "[Events]\nCount=2\nEvnt0CAdr=20\nEvnt0Name=On\nEvnt1CAdr=21\nEvnt1Name=Off\n"
                           "[PushButtons]\nCount=1\nBtn0DAdr=30\nBtn0NameSize=8\nBtn0Rel2=1\n"
                           "[Commands]\nCount=1\nCmd0Name=Set\nCmd0Valu=5\nCmd0InSz=1\n";
const char* const Big = "[General]\nEEPROMSize=300\nSubItems=All[G]\n[Events]\nCount=1\nEvnt0CAdr=10\n";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    makeFuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    Project project;
    project.store().LoadDeviceIniFromBytes(QStringLiteral("Dimmer"), Dimmer);
    project.store().LoadDeviceIniFromBytes(QStringLiteral("Big"), Big);
    QStringList failed;
    ProjectFileReadResult read = decodeProjectFile(bytes, definitionHooks(project.store(), failed));
    if (read.status != ProjectFileReadResult::Status::Ok)
        return 0;
    const std::optional<QByteArray> again = encodeProjectFile(read.data);
    if (!again)
        std::abort(); // what was read can be written
    const ProjectFileReadResult reread = decodeProjectFile(*again, definitionHooks(project.store(), failed));
    if (reread.status != ProjectFileReadResult::Status::Ok || encodeProjectFile(reread.data) != again)
        std::abort();
    applyProjectFile(project, read.data);
    DeviceFactory factory(project);
    if (rebuildTree(project, read.data.Tree, factory))
        decodeAllDeviceEvents(project);
    return 0;
}
