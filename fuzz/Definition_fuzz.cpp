// Device definitions come from downloads: whatever the bytes, a definition
// loads or is refused, a device of it is laid out, shown, edited, duplicated
// and compiled without a crash, and nothing is ever written outside its
// image. Its formulas run through the script host, bounded as in the program.
#include "FuzzApplication.h"

#include "common/EditorPrompts.h"
#include "editor/chains/EventChain.h"
#include "editor/names/TreeNameSource.h"
#include "editor/project/Project.h"
#include "editor/properties/PropertyTable.h"
#include "editor/script/RunExpression.h"
#include "editor/tree/ObjectCommands.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class Quiet : public EditorPrompts {
public:
    bool ask(const QString&) override { return true; }
    void warn(const QString&) override {}
    void error(const QString&) override {}
};

ScriptHost& host() {
    static ScriptHost h(std::chrono::milliseconds(50));
    return h;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    makeFuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString type = QStringLiteral("Fz");
    Project project;
    if (!project.store().LoadDeviceIniFromBytes(type, bytes))
        return 0;
    Quiet prompts;
    ObjectCommands commands(project, prompts);
    project.library().insert(type, -1);
    const NodeId subgroup = commands.newSubgroup(commands.newGroup());
    const int device = commands.use(0, subgroup);
    if (device < 0)
        return 0;

    const PropertyTable table = PropertyTable::read(project.store(), type);
    const Bytes image = project.device(device).EEPROM;
    for (const PropertyField& field : table.fields()) {
        field.hint(host());
        const std::optional<PropertyValue> shown = field.decode(image, host());
        if (!shown)
            continue;
        PropertyValue typed = *shown;
        typed.text += QStringLiteral("7");
        for (const PropertyValue& value : {*shown, typed}) {
            field.validate(value.text, host());
            const std::optional<FieldWrite> write = field.encode(value, image, host());
            if (write &&
                (write->address < 0 || std::size_t(write->address) + write->bytes.size() > image.size()))
                std::abort();
            if (write)
                writeField(project, device, *write);
        }
    }
    if (project.device(device).EEPROM.size() != image.size())
        std::abort();
    commands.duplicate(project.device(device).TreeNode);
    EventsLst2EEPROM(project, TreeNameSource(project));
    return 0;
}
