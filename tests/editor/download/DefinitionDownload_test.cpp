/*
 * Runs DefinitionDownload against a LocalHttpServer that serves repository lists and ZIP archives
 * into a temporary devices folder. DownloadRig stores each listsFetched, archiveStarted and
 * walkFinished signal in a field, and waits until the matching field is set, so each asynchronous
 * fetch reads as one call. The tests cover list parsing and ticking, list and archive deadlines,
 * size limits, failures that end a walk and a cancel mid-archive. They also cover long type names
 * and the rule that only one walk runs at a time.
 */
#include "editor/download/DefinitionDownload.h"

#include "editor/definitions/DefinitionText.h"

#include "support/FolderEntries.h"
#include "support/LocalHttpServer.h"
#include "support/ZipBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace std::chrono_literals;

// PartID carries the name, so each installed .ini can be matched to its archive.
QByteArray definition(const QString& name) {
    return "[General]\nPartID=" + name.toUtf8() + "\nEEPROMSize=64\n";
}

// One archive per type, holding TYPE.ini and TYPE.png at its top level.
QByteArray archiveOf(const QString& name) {
    return ZipBuilder()
        .file(name + QStringLiteral(".ini"), definition(name))
        .file(name + QStringLiteral(".png"), "icon of " + name.toUtf8())
        .bytes();
}

struct DownloadRig {
    DownloadRig() {
        // Short timings keep the failing cases fast: 300 ms to connect and 300 ms for reads.
        download.setTimings(timings());
        QObject::connect(&download, &DefinitionDownload::listsFetched,
                         [this](const ListsOutcome& o) { lists = o; });
        QObject::connect(&download, &DefinitionDownload::archiveStarted,
                         [this](int position) { started.append(position); });
        QObject::connect(&download, &DefinitionDownload::walkFinished,
                         [this](const WalkOutcome& o) { walk = o; });
    }
    // Tests copy these values and raise single fields, as the deadline tests do.
    static DownloadTimings timings() {
        DownloadTimings t;
        t.Connect = 300ms;
        t.Read = 300ms;
        return t;
    }
    QString dir() const { return folder.path(); }
    // Every file in the devices folder, hidden ones too.
    QStringList folderContents() const { return folderEntries(dir()); }
    bool inFolder(const QString& file) const { return QFile::exists(QDir(dir()).filePath(file)); }
    QString url(const QString& path) const { return server.url(path).toString(); }
    QStringList urls(const QStringList& paths) const {
        QStringList out;
        for (const QString& p : paths)
            out << url(p);
        return out;
    }
    void serveArchive(const QString& name) {
        server.serve(QStringLiteral("/") + name + QStringLiteral(".zip"), archiveOf(name));
    }

    // The last outcome is cleared first, so waitUntil sees only this fetch's signal. A refused
    // start counts as a failure, and a wait that ends without the signal returns an empty outcome.
    ListsOutcome fetchLists(const QStringList& repositories) {
        lists.reset();
        EXPECT_TRUE(download.fetchLists(repositories, dir()));
        EXPECT_TRUE(waitUntil([&] { return lists.has_value(); }));
        return lists.value_or(ListsOutcome{});
    }
    // Works the same way for archive walks, with walk and walkFinished.
    WalkOutcome downloadAll(const QStringList& archiveUrls) {
        walk.reset();
        EXPECT_TRUE(download.downloadArchives(archiveUrls, dir()));
        EXPECT_TRUE(waitUntil([&] { return walk.has_value(); }));
        return walk.value_or(WalkOutcome{});
    }

    // Members are destroyed in reverse order, so the download goes before the server and the
    // folder it uses.
    QTemporaryDir folder;
    LocalHttpServer server;
    DefinitionDownload download;
    std::optional<ListsOutcome> lists;
    std::optional<WalkOutcome> walk;
    QList<int> started;
};

} // namespace

// Dimmer4.ini already exists, empty, so its entry is not ticked while Relay8's is. The null and
// blank repository entries are skipped without a failure. The empty line, the garbage line and the
// Secret line, whose third field is 2, give no entries.
TEST(DefinitionDownload, ListsEveryRepositoryInOrder) {
    DownloadRig rig;
    QFile have(QDir(rig.dir()).filePath(QStringLiteral("Dimmer4.ini")));
    ASSERT_TRUE(have.open(QIODevice::WriteOnly));
    have.close();
    // Fields are the name, the size in KB, a third number and the URL; as the r8,v2.zip line
    // shows, a comma inside the URL stays in it.
    rig.server.serve(QStringLiteral("/a.ovx"), "Dimmer4,120,0,http://a.test/d4.zip\r\n"
                                               "Relay8,40,1,http://a.test/r8,v2.zip\r\n"
                                               "Secret,1,2,http://a.test/s.zip\r\n"
                                               "\r\n"
                                               "garbage line\r\n");
    rig.server.serve(QStringLiteral("/b.ovx"), "Relay8,41,0,http://b.test/r8.zip\n");

    const ListsOutcome o =
        rig.fetchLists({rig.url(QStringLiteral("/a.ovx")), QString(), QStringLiteral("  "),
                        rig.url(QStringLiteral("/gone.ovx")), rig.url(QStringLiteral("/b.ovx"))});
    ASSERT_EQ(o.Entries.size(), 3u);
    // Ticked: what the devices folder does not hold yet.
    EXPECT_EQ(o.Entries[0].Text, QStringLiteral("Dimmer4  [120KB]"));
    EXPECT_FALSE(o.Entries[0].Ticked);
    EXPECT_EQ(o.Entries[1].Text, QStringLiteral("Relay8  [40KB]"));
    EXPECT_EQ(o.Entries[1].Url, QStringLiteral("http://a.test/r8,v2.zip"));
    EXPECT_TRUE(o.Entries[1].Ticked);
    // Two repositories naming one type give two entries.
    EXPECT_EQ(o.Entries[2].Text, QStringLiteral("Relay8  [41KB]"));
    EXPECT_EQ(o.Entries[2].Url, QStringLiteral("http://b.test/r8.zip"));
    // Only /gone.ovx gives a failure, with the server's status in its text.
    ASSERT_EQ(o.Failures.size(), 1);
    EXPECT_TRUE(o.Failures[0].contains(QLatin1String("/gone.ovx: the server answered 404")))
        << o.Failures[0].toStdString();
    // After the signal the object is idle again and can start another fetch.
    EXPECT_TRUE(rig.download.isIdle());
}

// A repository that trickles its list is given up at the list's deadline;
// the others are listed.
TEST(DefinitionDownload, AListHasADeadlineOfItsOwn) {
    DownloadRig rig;
    DownloadTimings t = rig.timings();
    t.Read = 10s; // far more than any pause between two bytes
    // ListDeadline bounds the whole list download, while Read bounds each pause. ArchiveDeadline
    // is set to an hour, so that only the list deadline can end this fetch.
    t.ListDeadline = 1s;
    t.ArchiveDeadline = 1h;
    rig.download.setTimings(t);
    HttpRoute trickle;
    trickle.Body = "Slow,1,0,http://a.test/s.zip\r\n";
    // Trickle sends with 20 ms between sends and no declared length, keeping every pause far under
    // Read.
    trickle.Answer = HttpRoute::Mode::Trickle;
    trickle.TrickleMs = 20;
    trickle.DeclareLength = false;
    rig.server.route(QStringLiteral("/slow.ovx"), trickle);
    rig.server.serve(QStringLiteral("/b.ovx"), "Relay8,41,0,http://b.test/r8.zip\n");

    const ListsOutcome o = rig.fetchLists(rig.urls({"/slow.ovx", "/b.ovx"}));
    ASSERT_EQ(o.Entries.size(), 1u);
    EXPECT_EQ(o.Entries[0].Text, QStringLiteral("Relay8  [41KB]"));
    ASSERT_EQ(o.Failures.size(), 1);
    // The failure text ends with the list's path and its deadline of 1 s.
    EXPECT_TRUE(o.Failures[0].endsWith(QLatin1String("/slow.ovx: the download did not end within 1 s")))
        << o.Failures[0].toStdString();
}

// started records each archive's position as archiveStarted fires, so {0, 1} shows both were
// fetched in order. Written lists the files of both archives in that order.
TEST(DefinitionDownload, UnpacksEachArchiveInTurn) {
    DownloadRig rig;
    for (const char* name : {"Lamp", "Pump"})
        rig.serveArchive(QLatin1String(name));
    const WalkOutcome o = rig.downloadAll(rig.urls({"/Lamp.zip", "/Pump.zip"}));
    EXPECT_TRUE(o.Error.isEmpty()) << o.Error.toStdString();
    EXPECT_EQ(o.Downloaded, 2);
    EXPECT_FALSE(o.Stopped);
    EXPECT_EQ(o.Written, (QStringList{"Lamp.ini", "Lamp.png", "Pump.ini", "Pump.png"}));
    EXPECT_EQ(rig.started, (QList<int>{0, 1}));
    EXPECT_TRUE(rig.inFolder(QStringLiteral("Pump.ini")));
}

// Every type name within its bound installs, the longest that TYPE.ini can
// hold among them: the files are unpacked through side files whose short
// names do not grow with the type's. Files of the user's beside them stay.
TEST(DefinitionDownload, TypesOfEveryNameLengthWithinTheBoundInstall) {
    DownloadRig rig;
    // This file looks like an unpacking side file for Lamp.ini, and being the user's, it must stay
    // untouched.
    const QString mine = QStringLiteral(".Lamp.ini.0badf00d.part");
    {
        QFile file(QDir(rig.dir()).filePath(mine));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }
    QStringList expected{mine};
    // With L repeated length times, the length-1 type installs L.ini and L.png, and the longest
    // fills TypeNameBound.
    for (const qsizetype length : {qsizetype(1), TypeNameBound - 15, TypeNameBound}) {
        const QString name(length, QLatin1Char('L'));
        rig.server.serve(QStringLiteral("/%1.zip").arg(length), archiveOf(name));
        const WalkOutcome o = rig.downloadAll({rig.url(QStringLiteral("/%1.zip").arg(length))});
        EXPECT_TRUE(o.Error.isEmpty()) << length << ": " << o.Error.toStdString();
        EXPECT_EQ(o.Downloaded, 1) << length;
        EXPECT_EQ(o.Written, (QStringList{name + ".ini", name + ".png"})) << length;
        QFile ini(QDir(rig.dir()).filePath(name + ".ini"));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly)) << length;
        EXPECT_EQ(ini.readAll(), definition(name)) << length;
        expected << name + ".ini" << name + ".png";
    }
    // Sorted before comparing with the folder, which must hold the user's file and two files per
    // type, with no side file left.
    expected.sort();
    EXPECT_EQ(rig.folderContents(), expected);
    QFile file(QDir(rig.dir()).filePath(mine));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "mine");
}

// A cancel lets the archive under way finish: it is unpacked (or refused)
// exactly as any other, and no archive after it is fetched.
TEST(DefinitionDownload, ACancelLetsTheArchiveUnderWayFinish) {
    // downloaded counts installed archives, failedAt is the failing archive's position or -1,
    // error is a phrase in Error, and folder is both the Written list and the folder's contents.
    struct Case {
        const char* name;
        QByteArray third;
        int downloaded;
        int failedAt;
        const char* error;
        QStringList folder;
    };
    const Case cases[] = {
        {"an archive",
         archiveOf(QStringLiteral("A3")),
         3,
         -1,
         "",
         {"A1.ini", "A1.png", "A2.ini", "A2.png", "A3.ini", "A3.png"}},
        {"a page", "<html>Sorry</html>", 2, 2, "not a ZIP archive", {"A1.ini", "A1.png", "A2.ini", "A2.png"}},
    };
    for (const Case& c : cases) {
        DownloadRig rig;
        for (const char* name : {"A1", "A2", "A4"})
            rig.serveArchive(QLatin1String(name));
        HttpRoute third;
        third.Body = c.third;
        // The request has arrived and its answer not yet gone out.
        third.OnRequest = [&rig] {
            // Cancelling from the server's request handler places the cancel during A3's download,
            // after A1 and A2 are installed.
            rig.download.cancel();
        };
        rig.server.route(QStringLiteral("/A3.zip"), third);

        // A4 is served, but it must never be requested.
        const WalkOutcome o = rig.downloadAll(rig.urls({"/A1.zip", "/A2.zip", "/A3.zip", "/A4.zip"}));
        EXPECT_TRUE(o.Stopped) << c.name;
        EXPECT_EQ(o.Downloaded, c.downloaded) << c.name;
        EXPECT_EQ(o.FailedAt, c.failedAt) << c.name;
        EXPECT_TRUE(o.Error.contains(QLatin1String(c.error))) << c.name << ": " << o.Error.toStdString();
        EXPECT_EQ(o.Written, c.folder) << c.name;
        // archiveStarted fired for A3 but not for A4.
        EXPECT_EQ(rig.started, (QList<int>{0, 1, 2})) << c.name;
        EXPECT_EQ(rig.server.hits(QStringLiteral("/A4.zip")), 0) << c.name;
        // Its temporary file is gone too.
        EXPECT_EQ(rig.folderContents(), c.folder) << c.name;
        EXPECT_TRUE(rig.download.isIdle()) << c.name;
    }
}

// An archive lands in a temporary file in the devices folder, not in memory,
// with or without a declared length; the file is gone afterwards, whatever
// the outcome. A server that trickles is ended by the archive's deadline.
TEST(DefinitionDownload, ArchivesStreamThroughATemporaryFileWithinTheirBounds) {
    // A 64 KB archive limit and a 1 s archive deadline, with Read far above both, so each failing
    // route is ended by just one bound.
    DownloadRig rig;
    ZipLimits limits;
    limits.MaxArchiveSize = 64 * 1024;
    rig.download.setLimits(limits);
    DownloadTimings t = rig.timings();
    t.Read = 10s; // far more than any pause between two bytes
    t.ArchiveDeadline = 1s;
    rig.download.setTimings(t);

    HttpRoute unsized;
    unsized.Body = archiveOf(QStringLiteral("Lamp"));
    // Without a declared length, the size only shows as the body arrives.
    unsized.DeclareLength = false;
    rig.server.route(QStringLiteral("/Lamp.zip"), unsized);
    HttpRoute large;
    // A stored 200 KB entry keeps the archive itself above 64 KB, which one repeated byte
    // compressed would not.
    large.Body = ZipBuilder().file("Big.png", QByteArray(200 * 1024, 'b'), true).bytes();
    large.DeclareLength = false;
    rig.server.route(QStringLiteral("/Big.zip"), large);
    HttpRoute trickle;
    trickle.Body = archiveOf(QStringLiteral("Slow"));
    trickle.Answer = HttpRoute::Mode::Trickle;
    trickle.TrickleMs = 20;
    rig.server.route(QStringLiteral("/Slow.zip"), trickle);

    const WalkOutcome ok = rig.downloadAll(rig.urls({"/Lamp.zip"}));
    EXPECT_TRUE(ok.Error.isEmpty()) << ok.Error.toStdString();
    // Only the installed files remain: the temporary file that held the archive is gone.
    EXPECT_EQ(rig.folderContents(), (QStringList{"Lamp.ini", "Lamp.png"}));

    struct Case {
        const char* path;
        const char* error;
    };
    for (const Case& c : {Case{"/Big.zip", "the file is larger than 64 KB"},
                          Case{"/Slow.zip", "the download did not end within 1 s"}}) {
        const WalkOutcome o = rig.downloadAll(rig.urls({QLatin1String(c.path)}));
        // FailedAt 0 is the one archive asked for. The exact Error and the unchanged folder show
        // that nothing from it landed.
        EXPECT_EQ(o.FailedAt, 0) << c.path;
        EXPECT_EQ(o.Error, QLatin1String(c.error)) << c.path;
        EXPECT_EQ(rig.folderContents(), (QStringList{"Lamp.ini", "Lamp.png"})) << c.path;
    }
}

TEST(DefinitionDownload, AFailureEndsTheWalkAndKeepsWhatCameBefore) {
    DownloadRig rig;
    rig.serveArchive(QStringLiteral("Lamp"));
    rig.serveArchive(QStringLiteral("Pump"));
    rig.server.serve(QStringLiteral("/page.zip"), "<html>Sorry</html>");
    struct Case {
        const char* failing;
        const char* cause;
    };
    // A 404 and an HTML page each fail in second place. Lamp before it stays installed, and Pump
    // after it is never requested in either walk.
    for (const Case& c : {Case{"/missing.zip", "404"}, Case{"/page.zip", "not a ZIP archive"}}) {
        const WalkOutcome o = rig.downloadAll(rig.urls({"/Lamp.zip", QLatin1String(c.failing), "/Pump.zip"}));
        EXPECT_EQ(o.FailedAt, 1) << c.failing;
        EXPECT_TRUE(o.Error.contains(QLatin1String(c.cause))) << o.Error.toStdString();
        EXPECT_EQ(o.Downloaded, 1);
        EXPECT_TRUE(rig.inFolder(QStringLiteral("Lamp.ini")));
        EXPECT_EQ(rig.server.hits(QStringLiteral("/Pump.zip")), 0);
        // Ready for the next walk.
        EXPECT_TRUE(rig.download.isIdle());
    }
}

TEST(DefinitionDownload, OneWalkAtATime) {
    DownloadRig rig;
    HttpRoute slow;
    // Silent takes the request and never answers, so the first fetch stays busy while the next two
    // starts are refused.
    slow.Answer = HttpRoute::Mode::Silent;
    rig.server.route(QStringLiteral("/slow.ovx"), slow);
    ASSERT_TRUE(rig.download.fetchLists({rig.url(QStringLiteral("/slow.ovx"))}, rig.dir()));
    EXPECT_FALSE(rig.download.fetchLists({rig.url(QStringLiteral("/slow.ovx"))}, rig.dir()));
    EXPECT_FALSE(rig.download.downloadArchives({rig.url(QStringLiteral("/x.zip"))}, rig.dir()));
    // The silent server times out; the list fetch ends with nothing listed.
    ASSERT_TRUE(waitUntil([&] { return rig.lists.has_value(); }));
    EXPECT_TRUE(rig.lists->Entries.empty());
    // value(0) gives an empty string when Failures is empty, so the check fails instead of reading
    // out of range.
    EXPECT_TRUE(rig.lists->Failures.value(0).contains(QLatin1String("no data arrived")));
    // The refused archive walk never reached the server.
    EXPECT_EQ(rig.server.hits(QStringLiteral("/x.zip")), 0);
}
