#include "link/monitor/MonitorModel.h"

#include "common/ShownText.h"
#include "link/monitor/MonitorTestProject.h"

#include <gtest/gtest.h>

using namespace monitortest;

namespace {

QStringList cells(const MonitorModel& model, int row) {
    QStringList out;
    for (int c = 0; c < MonitorModel::ColumnCount; ++c)
        out << model.cell(row, c);
    return out;
}

TEST(MonitorModel, EveryColumnOfEachKindOfMessage) {
    const LampProject lamp;
    struct Case {
        const char* message;
        QStringList cells; // From, To, Type, Name, Data, Time
        const char* full;
    };
    const Case cases[] = {
        {"010203 010204 21 01",
         {"1.2.4", "House::Hall::Lamp", "Command", "Relay 1::Toggle", "01", "12:00:00"},
         "010203 010204 21 01"},
        // A response names its command alone, at the device that answers.
        {"000000 010203 A1 55AA",
         {"House::Hall::Lamp", "All Devices", "Response", "Relay 1::Toggle", "55AA", "12:00:00"},
         "000000 010203 A1 55AA"},
        {"000000 010203 0C 07",
         {"House::Hall::Lamp", "All Devices", "Broadcast", "All Off", "07", "12:00:00"},
         "000000 010203 0C 07"},
        // A broadcast keeps its whole name, the device's included.
        {"010203 000000 0C",
         {"All Devices", "House::Hall::Lamp", "Broadcast", "House::Hall::Lamp::Channel A::Scene", "",
          "12:00:00"},
         "010203 000000 0C "},
        // A 7-byte message: no data, a full line of 17 characters ending in a blank.
        {"010203 000000 21",
         {"All Devices", "House::Hall::Lamp", "Command", "Relay 1::Toggle", "", "12:00:00"},
         "010203 000000 21 "},
        // A named device whose definition lacks the code: the code, never a
        // name cut short by the device name's length.
        {"010203 000000 63 01",
         {"All Devices", "House::Hall::Lamp", "Command", "99", "01", "12:00:00"},
         "010203 000000 63 01"},
        {"000000 020304 91",
         {"2.3.4", "All Devices", "Response", "145", "", "12:00:00"},
         "000000 020304 91 "},
    };
    MonitorModel model;
    std::vector<QByteArray> batch;
    for (const Case& c : cases)
        batch.push_back(bytes(c.message));
    model.append(lamp.rows(batch));
    ASSERT_EQ(model.rowCount(), int(std::size(cases)));
    for (int r = 0; r < model.rowCount(); ++r) {
        EXPECT_EQ(cells(model, r), cases[r].cells) << cases[r].message;
        EXPECT_EQ(model.fullLine(r), cases[r].full);
        EXPECT_EQ(model.data(model.index(r, MonitorModel::Name)).toString(),
                  cases[r].cells[MonitorModel::Name]);
    }
    EXPECT_EQ(model.fullLine(4).size(), 17);
}

// The grid shows a long device name's beginning; the cells, which the
// export writes, keep it whole.
TEST(MonitorModel, TheGridShowsALongNameCutAndTheExportWhole) {
    LampProject lamp;
    const QString house = QString(ShownTextLength * 10, 'h');
    lamp.names.devices[lamp.lamp].group = house;
    MonitorModel model;
    model.append(lamp.rows({bytes("010203 000000 21 01")}));
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.cell(0, MonitorModel::To), house + "::Hall::Lamp");
    EXPECT_EQ(model.data(model.index(0, MonitorModel::To)).toString(), shownText(house + "::Hall::Lamp"));
}

TEST(MonitorModel, HeadersAndShortMessages) {
    MonitorModel model;
    QStringList headers;
    for (int c = 0; c < model.columnCount(); ++c)
        headers << model.headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"From", "To", "Type", "Name", "Data", "Time"}));

    const LampProject lamp;
    model.append(lamp.rows({bytes("010203 000000"), bytes("010203 0000")}));
    EXPECT_EQ(model.rowCount(), 0); // fewer than 7 bytes are not shown
}

TEST(MonitorModel, KeepsTheNewestRowsUpToItsCap) {
    const LampProject lamp;
    const auto message = [](int n) {
        return bytes("010203 000000 21") + QByteArray(1, char(n));
    };
    MonitorModel model(4);
    int removed = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { ++removed; });

    model.append(lamp.rows({message(1), message(2), message(3)}));
    model.append(lamp.rows({message(4), message(5), message(6)}));
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(removed, 1);
    for (int r = 0; r < 4; ++r) {
        // A row's cells and its full line stay the same message.
        EXPECT_EQ(model.cell(r, MonitorModel::Data), QString("%1").arg(r + 3, 2, 10, QChar('0')));
        EXPECT_TRUE(model.fullLine(r).endsWith(model.cell(r, MonitorModel::Data)));
    }

    // A batch larger than the cap keeps its own newest rows.
    std::vector<QByteArray> big;
    for (int n = 10; n < 20; ++n)
        big.push_back(message(n));
    model.append(lamp.rows(big));
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.cell(0, MonitorModel::Data), "10"); // 0x10: message 16
    EXPECT_EQ(model.cell(3, MonitorModel::Data), "13");
}

TEST(MonitorModel, ClearStartsOverAtTheFirstRow) {
    const LampProject lamp;
    MonitorModel model;
    model.append(lamp.rows({bytes("010203 000000 21 01"), bytes("010203 000000 21 02")}));
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    model.append(lamp.rows({bytes("010203 000000 21 03")}));
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.fullLine(0), "010203 000000 21 03");
}

} // namespace
