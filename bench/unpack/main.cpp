// ovira-bench-unpack ARCHIVE FOLDER: Ovira's unpacking of a downloaded archive
// of device definitions as a process of its own, to be set beside another
// unpacker's whole process. The archive file is mapped, as a download holds
// the archive in memory when it is unpacked; the rest is the program's own
// unpacking into the devices folder. Ends 0 when every file was placed.
#include "editor/download/ArchiveExtractor.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 3)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const uchar* mapped = file.map(0, file.size());
    if (!mapped)
        return 1;
    const ExtractResult result =
        extractArchive(QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), file.size()),
                       QString::fromLocal8Bit(argv[2]));
    if (!result.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(result.Error));
        return 1;
    }
    return 0;
}
