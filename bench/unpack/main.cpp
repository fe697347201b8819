// ovira-bench-unpack ARCHIVE FOLDER: Ovira's unpacking of a downloaded archive
// of device definitions as a process of its own, to be set beside another
// unpacker's whole process. The archive file is unpacked as the program
// unpacks the file a download lands in, into the devices folder. Ends 0 when
// every file was placed.
#include "editor/download/ArchiveExtractor.h"

#include <QString>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 3)
        return 2;
    const ExtractResult result =
        extractArchiveFile(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    if (!result.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(result.Error));
        return 1;
    }
    return 0;
}
