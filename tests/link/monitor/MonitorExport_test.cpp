/*
 * Checks the monitor's export, built on rows from LampProject. MonitorExport::text writes a fixed
 * header, then one semicolon-separated line per model row, each ended by CR LF.
 * MonitorExport::field quotes a value only when it holds a semicolon, a quote or a line break, and
 * doubles any inner quote. MonitorExport::write puts that text in a file: it gives no value on
 * success, and otherwise a message naming the path or the system's error.
 */
#include "link/monitor/MonitorExport.h"

#include "link/monitor/MonitorModel.h"
#include "link/monitor/MonitorTestProject.h"

#include "support/FileBytes.h"
#include "support/FolderEntries.h"
#include "support/SystemWords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace monitortest;

namespace {

// The grid's six column titles plus the full message, ended by CR LF like every data line.
const QByteArray Header = "From;To;Type;Name;Data;Time;Full Message\r\n";

TEST(MonitorExport, AnEmptyListIsTheHeaderAlone) {
    EXPECT_EQ(MonitorExport::text(MonitorModel()), Header);
}

TEST(MonitorExport, OneLinePerRowEndedByCrLf) {
    const LampProject lamp;
    MonitorModel model;
    // The second message is the 7-byte minimum, so its Data field is empty and its full message
    // keeps the trailing blank.
    model.append(lamp.rows({bytes("010203 010204 21 01"), bytes("000000 010203 0C")}, "9:05:01 AM"));
    EXPECT_EQ(MonitorExport::text(model),
              Header +
                  "1.2.4;House::Hall::Lamp;Command;Relay 1::Toggle;01;9:05:01 AM;010203 010204 21 01\r\n" +
                  "House::Hall::Lamp;All Devices;Broadcast;All Off;;9:05:01 AM;000000 010203 0C \r\n");
}

TEST(MonitorExport, QuotesOnlyFieldsThatWouldSplit) {
    struct Case {
        const char* text;
        const char* field;
    };
    // Only a semicolon, a quote or a line break force quotes. "::" and the empty string stay bare,
    // and each inner quote doubles.
    const Case cases[] = {
        {"Hall::Lamp", "Hall::Lamp"},
        {"Lamp; left", "\"Lamp; left\""},
        {"The \"big\" lamp", "\"The \"\"big\"\" lamp\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MonitorExport::field(c.text), c.field) << c.text;

    // In the file: a device named with a semicolon and a quote, in the 8-bit code page.
    LampProject lamp;
    // The To cell puts the group names before the device's, so the quoted field is the whole path,
    // and é comes out as the single byte 0xE9.
    lamp.names.devices[lamp.lamp].device = "Lamp; \"é\"";
    MonitorModel model;
    model.append(lamp.rows({bytes("010203 000000 22")}, "t"));
    EXPECT_EQ(
        MonitorExport::text(model),
        Header +
            "All Devices;\"House::Hall::Lamp; \"\"\xE9\"\"\";Command;Relay 1::Dim;;t;010203 000000 22 \r\n");
}

TEST(MonitorExport, WritesTheFileWholeOrReportsWhyNot) {
    const LampProject lamp;
    MonitorModel model;
    model.append(lamp.rows({bytes("010203 000000 21 01")}));
    QTemporaryDir dir;
    const QString path = dir.filePath("bus.csv");
    // Both the target and a file named like it plus ".saving" already hold longer text. A leftover
    // tail or an overwritten neighbour would therefore show.
    for (const QString& name : {path, path + ".saving"}) {
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older and longer export that must be replaced entirely");
    }
    // write gives nothing on success, hence EXPECT_FALSE.
    EXPECT_FALSE(MonitorExport::write(model, path));
    EXPECT_EQ(fileBytes(path), MonitorExport::text(model));
    // A user's own file beside it stays, whatever its name; nothing else is left.
    EXPECT_EQ(fileBytes(path + ".saving"), "an older and longer export that must be replaced entirely");
    EXPECT_EQ(folderEntries(dir.path()), QStringList({"bus.csv", "bus.csv.saving"}));

    const auto error = MonitorExport::write(model, dir.filePath("missing/bus.csv"));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains("missing/bus.csv")) << error->toStdString();
    // A folder in the file's place: the system's words, and the folder stays.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.csv"));
    const auto taken = MonitorExport::write(model, dir.filePath("taken.csv"));
    ASSERT_TRUE(taken);
    EXPECT_TRUE(taken->endsWith(systemWords(EISDIR))) << taken->toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath("taken.csv")).isDir());
}

} // namespace
