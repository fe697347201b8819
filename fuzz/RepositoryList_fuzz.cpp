// Repository lists come from any web server: whatever the bytes, the parser
// returns only entries with an http or https address whose name is a device
// type name or empty (a line without a comma), and their texts are built
// without fault.
#include "editor/definitions/DefinitionText.h"
#include "editor/download/FetchableUrl.h"
#include "editor/download/RepositoryList.h"

#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const RepositoryEntry& entry : parseRepositoryList(bytes)) {
        if ((!entry.Name.isEmpty() && !isValidTypeName(entry.Name)) || !isFetchableUrl(QUrl(entry.Url)))
            std::abort();
        const QString text = entry.listText();
        if (!text.startsWith(entry.Name + QStringLiteral("  [")) ||
            downloadingLine(text) != QStringLiteral("Downloading ") + entry.Name + QStringLiteral("  "))
            std::abort();
    }
    return 0;
}
