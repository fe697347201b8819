// ovira-sim: a simulated connection device with bus devices, for trying Ovira
// without hardware. Point Ovira's programmer address at the --listen address.
#include "BusTraffic.h"
#include "ConnectionDeviceSim.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {
// Devices 1.1.1, 1.1.2, ... with IDs 00 01 00 00 00 n; every third one a relay
// board whose pointer byte at FC holds F0.
std::vector<SimBusDevice> defaultDevices(int count) {
    // Builds `count` devices whose last address byte and last ID byte both equal i, so with the
    // default 8 the bus holds 1.1.1 to 1.1.8; the 1-255 option range keeps i within a quint8.
    std::vector<SimBusDevice> devices;
    for (int i = 1; i <= count; ++i) {
        SimBusDevice device({0x00, 0x01, 0x00, 0x00, 0x00, quint8(i)}, {1, 1, quint8(i)}, 1024);
        // Every third device gets F0 at offset FC, the relay pointer byte: with 8 devices these
        // are 1.1.3 and 1.1.6.
        if (i % 3 == 0)
            device.eeprom[0xFC] = 0xF0;
        devices.push_back(device);
    }
    return devices;
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ovira-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Simulated connection device and bus devices for Ovira."));
    parser.addHelpOption();
    const QCommandLineOption listen(QStringLiteral("listen"), QStringLiteral("Address to listen on."),
                                    QStringLiteral("address"), QStringLiteral("127.0.0.2"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on."),
                                  QStringLiteral("port"), QStringLiteral("3187"));
    const QCommandLineOption devices(QStringLiteral("devices"),
                                     QStringLiteral("Number of bus devices (1-255)."), QStringLiteral("n"),
                                     QStringLiteral("8"));
    const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("Access key, hexadecimal."),
                                 QStringLiteral("hex"),
                                 QString::number(ConnectionDeviceSim::DefaultAccessKey, 16).toUpper());
    const QCommandLineOption longAlive(QStringLiteral("alive-ac"),
                                       QStringLiteral("Answer the alive check with AC 01 instead of 01."));
    const QCommandLineOption traffic(
        QStringLiteral("traffic"),
        QStringLiteral("Bus traffic for the listeners: messages of every kind, this many a second."),
        QStringLiteral("rate"), QStringLiteral("0"));
    parser.addOptions({listen, port, devices, key, longAlive, traffic});
    parser.process(app);

    QTextStream err(stderr);
    ConnectionDeviceSim::Config config;
    // Text that is not an address gives a null QHostAddress, which the check below rejects.
    config.listenAddress = QHostAddress(parser.value(listen));
    bool portOk = false;
    // toUInt accepts values above 65535 and 0, so the range check must run before the quint16 cast
    // further down.
    const uint portValue = parser.value(port).toUInt(&portOk);
    // No ok flag here: text that is not a number converts to 0, which the deviceCount < 1 test
    // rejects.
    const int deviceCount = parser.value(devices).toInt();
    bool keyOk = false;
    const QString keyText = parser.value(key);
    config.accessKey = keyText.toUInt(&keyOk, 16);
    bool rateOk = false;
    const double rate = parser.value(traffic).toDouble(&rateOk);
    // The length check limits the key to eight hexadecimal digits, four bytes. showHelp(2) prints
    // the help and exits with code 2, so no invalid value reaches the simulator.
    if (config.listenAddress.isNull() || !portOk || portValue == 0 || portValue > 65535 || deviceCount < 1 ||
        deviceCount > 255 || !keyOk || keyText.size() > 8 || !rateOk || rate < 0 || rate > 1e6) {
        err << "ovira-sim: invalid option value\n" << Qt::flush;
        parser.showHelp(2);
    }
    config.port = quint16(portValue);
    config.alive = parser.isSet(longAlive) ? ConnectionDeviceSim::AliveAnswer::Long
                                           : ConnectionDeviceSim::AliveAnswer::Short;
    config.devices = defaultDevices(deviceCount);
    // Lets a project with other device IDs be tried: setting an address for an unknown ID brings
    // that device onto the bus.
    config.adoptUnknownIds = true;
    // Only the six ID bytes change; the rest of the own memory keeps its FF fill.
    std::fill(config.ownMemory.begin(), config.ownMemory.begin() + 6, 0x00);
    config.ownMemory[1] = 0x02; // the connection device's own ID: 00 02 00 00 00 00

    ConnectionDeviceSim sim(config);
    // Binding fails when the address or port is unavailable; the exit code 1 tells this apart from
    // the 2 for bad options.
    if (!sim.start()) {
        err << "ovira-sim: cannot listen on " << config.listenAddress.toString() << ':' << config.port << ": "
            << sim.errorString() << '\n';
        return 1;
    }
    // The key is padded to eight digits, so a key of AB prints as 000000AB.
    QTextStream(stdout) << "ovira-sim listening on " << config.listenAddress.toString() << ':' << config.port
                        << " with " << deviceCount << " bus devices (1.1.1 to 1.1." << deviceCount
                        << "; any other device ID joins the bus when its address is set), access key "
                        << QString::number(config.accessKey, 16).toUpper().rightJustified(8, '0') << Qt::endl;
    // With a rate of 0, the default, the traffic source exists but is never started.
    BusTraffic busTraffic(sim);
    if (rate > 0) {
        busTraffic.start(rate);
        QTextStream(stdout) << "bus traffic: " << rate << " messages a second to the registered listeners"
                            << Qt::endl;
    }
    // Runs until the application quits; the simulator's destructor then closes its sockets and
    // stops its thread.
    return app.exec();
}
