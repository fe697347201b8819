/*
 * Drives the devices download page of the settings dialog through its real widgets against a local
 * HTTP server, covering the fetch of repository lists, ticking entries, downloading and unpacking
 * archives into a temporary devices folder, and the return to the ready state. The fixture builds
 * the main window over its own folder, opens the Devices tab and shortens the connect and read
 * timings, so a dead address fails within 300 ms. Helpers type addresses, click the page's button,
 * toggle check-list rows and answer the page's message box, which is found among top-level widgets
 * by its object name. Each test then checks the button's text and state, the folder's files, the
 * server's hit counts and the add-device dialog's tiles.
 */
#include "app/shell/MainFrm.h"
#include "editor/download/ui/DevicesDownloadPage.h"
#include "editor/library/ui/AddFrm.h"
#include "editor/project/Project.h"
#include "editor/settings/ui/SettingsFrm.h"
#include "editor/tree/ObjectCommands.h"
#include "editor/tree/ui/ObjectTreePanel.h"

#include "support/LocalHttpServer.h"
#include "support/ZipBuilder.h"
#include "workspace/Workspace.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A minimal definition whose PartID lets a test tell an old copy from its replacement, as "Lamp
// v1" against "Lamp v2".
QByteArray definition(const QString& partId) {
    return "[General]\nPartID=" + partId.toUtf8() + "\nEEPROMSize=64\n";
}

// Encodes an 8x8 green image as PNG bytes, so each archive carries an icon beside its INI.
QByteArray png() {
    QImage icon(8, 8, QImage::Format_ARGB32);
    icon.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "PNG");
    return bytes;
}

// Builds a ZIP holding name.ini and name.png; an empty partId falls back to the name, so
// archiveOf("Pump") writes PartID=Pump, while archiveOf("Lamp", "Lamp v2") writes PartID=Lamp v2.
QByteArray archiveOf(const QString& name, const QString& partId = {}) {
    return ZipBuilder()
        .file(name + QStringLiteral(".ini"), definition(partId.isEmpty() ? name : partId))
        .file(name + QStringLiteral(".png"), png(), true)
        .bytes();
}

// The main window over a devices folder of its own, with its settings
// dialog open on the "Devices" tab, and a local server for the lists and
// archives.
class DownloadPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        workspace.setDevicesDir(devices.path() + QLatin1Char('/'));
        main = std::make_unique<TMainFrm>(workspace);
        page = main->window(&WindowTable::settings)->downloadPage();
        DownloadTimings t;
        t.Connect = 300ms;
        t.Read = 300ms;
        page->setTimings(t);
        main->window(&WindowTable::settings)->show();
        auto* tabs =
            main->window(&WindowTable::settings)->findChild<QTabWidget*>(QStringLiteral("SettingsPgc"));
        // Index 2 is the Devices tab; the click goes through the tab bar as a user's would, and
        // the assertion confirms that the page is now shown.
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
        ASSERT_TRUE(page->isVisible());
    }
    // Deletes any page message still open, for instance when an expectation failed before
    // answerMessage closed it, so message() cannot find it in a later test.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("DownloadMsg"))
                delete w;
        }
    }

    // The failed expectation names the missing control, but the pointer is still returned, so
    // callers must not rely on it being set.
    template <typename W> W* control(const char* name) const {
        W* w = page->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QPushButton* button() const { return control<QPushButton>("DownloadBtn"); }
    QListWidget* list() const { return control<QListWidget>("DevicesLst"); }
    QPlainTextEdit* repos() const { return control<QPlainTextEdit>("ReposMem"); }
    QPlainTextEdit* progress() const { return control<QPlainTextEdit>("ProgressMem"); }

    // Puts a definition straight into the devices folder, as if it had been installed earlier; the
    // ASSERT only leaves this helper.
    void writeDevice(const QString& name, const QByteArray& ini) const {
        QFile f(QDir(devices.path()).filePath(name + QStringLiteral(".ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ini);
    }
    bool inFolder(const QString& file) const { return QFile::exists(QDir(devices.path()).filePath(file)); }
    // Encoded bytes, so addresses can be spliced into the bodies of list files.
    QByteArray url(const QString& path) const { return server.url(path).toEncoded(); }

    // Types the addresses into the memo as a user does.
    void typeRepositories(const QStringList& paths) {
        repos()->setFocus();
        // Ctrl+A then Delete empties the memo first; a Return goes between addresses, so each
        // address is on a line of its own.
        QTest::keyClick(repos(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(repos(), Qt::Key_Delete);
        for (qsizetype i = 0; i < paths.size(); ++i) {
            if (i > 0)
                QTest::keyClick(repos(), Qt::Key_Return);
            QTest::keyClicks(repos(), server.url(paths[i]).toString());
        }
    }
    void click() { QTest::mouseClick(button(), Qt::LeftButton); }
    // Fetches the lists and waits for the check list.
    void fetchLists(const QStringList& paths) {
        typeRepositories(paths);
        click();
        // The check list becoming visible marks the end of fetching.
        ASSERT_TRUE(waitUntil([&] { return list()->isVisible(); }));
    }
    // Ticks or unticks a check-list entry: a click on it, then Space.
    void toggle(int row) {
        QListWidgetItem* item = list()->item(row);
        // The click makes the item current and Space flips its check state; with no preceding
        // click, Space could act on a different row.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(item).center());
        QTest::keyClick(list()->viewport(), Qt::Key_Space);
    }
    // Renders each row as "[x] text" or "[ ] text", as "[ ] Lamp  [10KB]", so a whole list can be
    // compared at once.
    QStringList checkList() const {
        QStringList rows;
        for (int i = 0; i < list()->count(); ++i)
            rows << (list()->item(i)->checkState() == Qt::Checked ? "[x] " : "[ ] ") +
                        list()->item(i)->text();
        return rows;
    }
    // Only a visible box counts, so a closed box still alive is skipped and nullptr means that no
    // message is showing.
    QMessageBox* message() const {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("DownloadMsg") && w->isVisible())
                return qobject_cast<QMessageBox*>(w);
        }
        return nullptr;
    }
    // Waits for the page's message, returns its text and closes it with OK.
    QString answerMessage(QMessageBox::Icon* icon = nullptr, QString* details = nullptr) {
        EXPECT_TRUE(waitUntil([&] { return message() != nullptr; }));
        QMessageBox* box = message();
        if (!box)
            return {};
        const QString text = box->text();
        if (icon)
            *icon = box->icon();
        if (details)
            *details = box->detailedText();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        waitUntil([&] { return message() == nullptr; });
        return text;
    }
    // State 0, ready to fetch the lists again.
    void expectReady() const {
        EXPECT_EQ(page->state(), DevicesDownloadPage::FetchLists);
        EXPECT_EQ(button()->text(), QStringLiteral("Download Devices List"));
        EXPECT_EQ(button()->toolTip(), QStringLiteral("Click to start downloading devices list."));
        EXPECT_TRUE(button()->isEnabled());
        EXPECT_TRUE(repos()->isVisible());
        EXPECT_FALSE(list()->isVisible());
        EXPECT_FALSE(progress()->isVisible());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    QTemporaryDir devices;
    LocalHttpServer server;
    Workspace workspace;
    // Must be declared after workspace, because members are initialised in declaration order;
    // main, declared later, is also destroyed before the workspace and the folder it uses.
    Project& project = workspace.project();
    std::unique_ptr<TMainFrm> main;
    // Owned by the settings window that main holds.
    DevicesDownloadPage* page = nullptr;
};

} // namespace

TEST_F(DownloadPageTest, ListsTicksDownloadsAndRenewsTheAddDialog) {
    writeDevice(QStringLiteral("Lamp"), definition(QStringLiteral("Lamp v1")));
    // Loads the old Lamp, so the later download has to replace a definition that is already
    // loaded.
    ASSERT_TRUE(project.store().LoadDeviceIni(QStringLiteral("Lamp")));
    ASSERT_EQ(main->window(&WindowTable::add)->tiles().count(), 1);
    // Secret, with 2 in its third field, is expected to be left out; Valve's third field is "x";
    // and the commas in Valve's address show that the address is read as all of the text after the
    // third comma.
    server.serve(QStringLiteral("/a.ovx"), "Lamp,10,0," + url("/Lamp.zip") + "\r\n" + "Pump,20,1," +
                                               url("/Pump.zip") + "\r\n" + "Secret,1,2," +
                                               url("/Secret.zip") + "\r\n" + "Valve,5,x," +
                                               url("/Valve.zip?a=1,b=2") + "\r\n");
    server.serve(QStringLiteral("/b.ovx"), "Pump,21,0," + url("/Pump2.zip") + "\n");
    server.serve(QStringLiteral("/Lamp.zip"), archiveOf(QStringLiteral("Lamp"), QStringLiteral("Lamp v2")));
    server.serve(QStringLiteral("/Pump.zip"), archiveOf(QStringLiteral("Pump")));
    server.serve(QStringLiteral("/Valve.zip?a=1,b=2"), archiveOf(QStringLiteral("Valve")));

    typeRepositories({QStringLiteral("/a.ovx"), QStringLiteral("/b.ovx")});
    click();
    // The wait cursor and the disabled button are checked straight after the click, before the
    // lists arrive.
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_FALSE(button()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return list()->isVisible(); }));
    EXPECT_EQ(server.lastUserAgent(), QByteArray("Tessivo Ovira Device Downloader"));
    // The rows keep the order of the repositories, and the size field is shown in KB. Lamp,
    // already in the folder, comes unticked, while the second Pump from b.ovx gets a row of its
    // own.
    EXPECT_EQ(checkList(),
              (QStringList{"[ ] Lamp  [10KB]", "[x] Pump  [20KB]", "[x] Valve  [5KB]", "[x] Pump  [21KB]"}));
    // Row 2, Valve, keeps its full address, including the query with commas.
    EXPECT_EQ(page->NewDevicesList.value(2), QString::fromUtf8(url("/Valve.zip?a=1,b=2")));
    EXPECT_FALSE(repos()->isVisible());
    EXPECT_EQ(button()->text(), QStringLiteral("Download Devices / Dismiss"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    toggle(0); // the newer Lamp too
    toggle(3); // one Pump is enough
    EXPECT_EQ(checkList(),
              (QStringList{"[x] Lamp  [10KB]", "[x] Pump  [20KB]", "[x] Valve  [5KB]", "[ ] Pump  [21KB]"}));
    // This second click starts the downloads of the ticked rows only.
    click();
    EXPECT_EQ(page->state(), DevicesDownloadPage::CancelDownload);
    EXPECT_EQ(button()->text(), QStringLiteral("Cancel Download"));
    EXPECT_TRUE(progress()->isVisible());
    QMessageBox::Icon icon{};
    EXPECT_EQ(answerMessage(&icon), QStringLiteral("Downloads completed."));
    EXPECT_EQ(icon, QMessageBox::Information);
    expectReady();
    // One line for each ticked row, in row order, each ending in two spaces; the unticked Pump
    // from b.ovx never appears.
    EXPECT_EQ(progress()->toPlainText(),
              QStringLiteral("Downloading Lamp  \nDownloading Pump  \nDownloading Valve  "));
    EXPECT_EQ(server.hits(QStringLiteral("/Pump2.zip")), 0);
    // Lamp.png is new here, because before only Lamp.ini was in the folder.
    for (const char* file : {"Pump.ini", "Pump.png", "Valve.ini", "Valve.png", "Lamp.png"})
        EXPECT_TRUE(inFolder(QLatin1String(file))) << file;

    // The add-device dialog shows the folder as it is now, and the loaded
    // Lamp is the new one.
    EXPECT_EQ(main->window(&WindowTable::add)->tiles().count(), 3);
    // The store answers with the downloaded PartID, so the loaded Lamp was reread rather than kept
    // from before.
    EXPECT_EQ(project.store().ReadDeviceIniString(QStringLiteral("Lamp"), QStringLiteral("General"),
                                                  QStringLiteral("PartID"), {}),
              QStringLiteral("Lamp v2"));
}

TEST_F(DownloadPageTest, AShownPropertyPanelFollowsTheReplacedDefinition) {
    // The two definitions differ only in their list of Orientation choices, so the visible combo
    // box's count shows which one is in use.
    const auto panelDefinition = [](const char* choices) {
        return QByteArray("[General]\nEEPROMSize=48\nSubItems=Display[G]\n[Properties]\nCount=1\n"
                          "Prp0SAdr=9|1\nPrp0Rang=0-2\nPrp0Rel2=0\nPrp0Name=Orientation\nPrp0GetF=") +
               choices + "\n";
    };
    writeDevice(QStringLiteral("Panel"), panelDefinition("{Portrait,Landscape}"));
    ObjectCommands& commands = main->objectCommands();
    ASSERT_TRUE(commands.addToLibrary(QStringLiteral("Panel")));
    const int d = commands.use(project.library().indexOf(QStringLiteral("Panel")),
                               commands.newSubgroup(commands.newGroup()));
    ASSERT_GE(d, 0);
    main->show();
    // Selecting the device's first child in the tree shows its property panel, with the
    // Orientation combo box.
    ASSERT_TRUE(main->objectTreePanel()->selectNode(project.tree().child(project.device(d).TreeNode, 0)));
    // Counts the items of the first visible combo box other than the icon combo, or gives -1 when
    // there is none.
    const auto choices = [&] {
        for (const QComboBox* box : main->findChildren<QComboBox*>()) {
            if (box->isVisibleTo(main.get()) && box->objectName() != QLatin1String("PropIconCmb"))
                return box->count();
        }
        return -1;
    };
    ASSERT_EQ(choices(), 2);

    server.serve(QStringLiteral("/a.ovx"), "Panel,1,0," + url("/Panel.zip") + "\n");
    server.serve(QStringLiteral("/Panel.zip"),
                 ZipBuilder().file("Panel.ini", panelDefinition("{Portrait,Landscape,Square}")).bytes());
    fetchLists({QStringLiteral("/a.ovx")});
    toggle(0);
    click();
    EXPECT_EQ(answerMessage(), QStringLiteral("Downloads completed."));
    // The same node is not selected again, so the count can reach 3 only if the shown panel
    // rebuilt itself from the replaced definition.
    EXPECT_EQ(choices(), 3);
}

TEST_F(DownloadPageTest, NothingListedIsAFailedConnection) {
    // The only entry has 2 in its third field, and the blank and malformed lines yield no rows, so
    // neither address gives anything to list.
    server.serve(QStringLiteral("/hidden.ovx"), "Secret,1,2," + url("/s.zip") + "\r\n\r\nnot an entry\r\n");
    typeRepositories({QStringLiteral("/missing.ovx"), QStringLiteral("/hidden.ovx")});
    click();
    QMessageBox::Icon icon{};
    QString details;
    EXPECT_EQ(answerMessage(&icon, &details), QStringLiteral("Connection failed."));
    EXPECT_EQ(icon, QMessageBox::Critical);
    // The details name each failing address with the server's answer.
    EXPECT_TRUE(details.contains(QLatin1String("/missing.ovx: the server answered 404 Not Found")))
        << details.toStdString();
    expectReady();
    EXPECT_EQ(list()->count(), 0);
}

TEST_F(DownloadPageTest, UntickingEverythingDismissesTheList) {
    // The last line has no line ending, yet it still forms the second row.
    server.serve(QStringLiteral("/a.ovx"),
                 "Lamp,10,0," + url("/Lamp.zip") + "\nPump,20,0," + url("/Pump.zip"));
    const int tiles = main->window(&WindowTable::add)->tiles().count();
    fetchLists({QStringLiteral("/a.ovx")});
    toggle(0);
    toggle(1);
    click();
    // With nothing ticked, the click dismisses the list without a message or any request.
    expectReady();
    EXPECT_EQ(message(), nullptr);
    EXPECT_EQ(server.hits(QStringLiteral("/Lamp.zip")) + server.hits(QStringLiteral("/Pump.zip")), 0);
    EXPECT_EQ(main->window(&WindowTable::add)->tiles().count(), tiles);
}

// A click while the third of five ticked archives downloads: the page is
// back in state 0 at once, the third still completes and is unpacked, the
// fourth and fifth are never fetched, and the walk ends as a complete one.
TEST_F(DownloadPageTest, ACancelLetsTheArchiveUnderWayFinish) {
    QByteArray lines;
    for (int i = 1; i <= 5; ++i) {
        const QString name = QStringLiteral("A%1").arg(i);
        lines += name.toUtf8() + ",1,0," + url(QLatin1Char('/') + name + QStringLiteral(".zip")) + "\r\n";
        server.serve(QLatin1Char('/') + name + QStringLiteral(".zip"), archiveOf(name));
    }
    server.serve(QStringLiteral("/five.ovx"), lines);
    // The third sends half of itself, then holds the rest until released.
    bool requested = false;
    bool released = false;
    HttpRoute third;
    third.Body = archiveOf(QStringLiteral("A3"));
    third.Answer = HttpRoute::Mode::Paced;
    // Half the body plus one byte is sent first, so for a 300-byte archive 151 bytes arrive and
    // the rest waits on released.
    third.Piece = third.Body.size() / 2 + 1;
    third.Window = 0;
    third.Consumed = [&released, size = third.Body.size()] {
        return released ? qint64(size) : 0;
    };
    third.OnRequest = [&requested] {
        requested = true;
    };
    server.route(QStringLiteral("/A3.zip"), third);
    DownloadTimings t;
    t.Read = 60s; // the hold is never taken for a dead server
    page->setTimings(t);
    ASSERT_EQ(main->window(&WindowTable::add)->tiles().count(), 0);

    fetchLists({QStringLiteral("/five.ovx")});
    click();
    // A3 has been requested, so A1 and A2 are already done and the download is mid-archive.
    ASSERT_TRUE(waitUntil([&] { return requested; }));
    EXPECT_EQ(progress()->toPlainText(),
              QStringLiteral("Downloading A1  \nDownloading A2  \nDownloading A3  "));
    EXPECT_EQ(button()->text(), QStringLiteral("Cancel Download"));
    // The cancel acts at once, while A3 is still arriving.
    click();
    EXPECT_EQ(page->state(), DevicesDownloadPage::FetchLists);
    EXPECT_EQ(button()->text(), QStringLiteral("Download Devices List"));
    EXPECT_TRUE(repos()->isVisible());
    EXPECT_FALSE(progress()->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Until the third is in place the button starts nothing: no list is
    // fetched and ticked against a folder that is still changing.
    EXPECT_FALSE(button()->isEnabled());
    // The disabled button ignores this click: the list is fetched no more than the one time, and
    // the state does not change.
    click();
    EXPECT_EQ(server.hits(QStringLiteral("/five.ovx")), 1);
    EXPECT_EQ(page->state(), DevicesDownloadPage::FetchLists);
    EXPECT_EQ(message(), nullptr);

    // Lets A3's remaining bytes go, so the walk can end with its completion message.
    released = true;
    EXPECT_EQ(answerMessage(), QStringLiteral("Downloads completed."));
    expectReady();
    // Hidden entries are listed too, so a leftover temporary file from A3 would make this fail; A4
    // and A5 are absent.
    EXPECT_EQ(QDir(devices.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"A1.ini", "A1.png", "A2.ini", "A2.png", "A3.ini", "A3.png"}));
    EXPECT_EQ(server.hits(QStringLiteral("/A4.zip")) + server.hits(QStringLiteral("/A5.zip")), 0);
    EXPECT_EQ(main->window(&WindowTable::add)->tiles().count(), 3);
}

TEST_F(DownloadPageTest, AFailedArchiveNamesItsCauseAndThePageWorksOn) {
    const QByteArray good = archiveOf(QStringLiteral("Good"));
    HttpRoute cut;
    cut.Body = good;
    cut.Answer = HttpRoute::Mode::Truncated;
    cut.CutAt = good.size() / 2;
    server.route(QStringLiteral("/cut.zip"), cut);
    // Copies cut's body and cut point, then changes the mode to stall instead of closing.
    HttpRoute stall = cut;
    stall.Answer = HttpRoute::Mode::Stall;
    server.route(QStringLiteral("/stall.zip"), stall);
    server.serve(QStringLiteral("/page.zip"), "<html><body>Moved</body></html>");
    server.serve(
        QStringLiteral("/evil.zip"),
        ZipBuilder().file("Evil.ini", definition("Evil")).file("../Evil.ini", definition("Evil")).bytes());
    server.serve(QStringLiteral("/link.zip"), ZipBuilder().symlink("Evil.ini", "/etc/passwd").bytes());
    QByteArray twice =
        ZipBuilder().file("Bad.ini", definition("one")).file("Bad.inj", definition("two")).bytes();
    // "Bad.inj" and "Bad.ini" have the same length, so the byte replacement keeps every offset in
    // the ZIP valid while giving both entries the same name.
    server.serve(QStringLiteral("/twice.zip"), twice.replace("Bad.inj", "Bad.ini"));
    // Redirects to a file address, which the download is expected to refuse.
    server.redirect(QStringLiteral("/away.zip"), "file:///etc/passwd");
    server.serve(QStringLiteral("/Good.zip"), good);

    struct Case {
        const char* path;
        const char* cause;
    };
    const Case cases[] = {
        {"/missing.zip", "the server answered 404 Not Found"},
        {"/cut.zip", "the connection closed after"},
        {"/stall.zip", "no data arrived for 300 ms"},
        {"/page.zip", "the data is not a ZIP archive"},
        {"/evil.zip", "leads outside the devices folder"},
        {"/link.zip", "is a symbolic link"},
        {"/twice.zip", "the archive holds two entries named \"Bad.ini\"."},
        {"/away.zip", "which is not followed"},
    };
    for (const Case& c : cases) {
        // Good is listed before the failing entry and Last after it, so each case shows what is
        // kept and where the walk stops.
        server.serve(QStringLiteral("/list.ovx"), "Good,1,0," + url("/Good.zip") + "\nBad,1,0," +
                                                      url(QLatin1String(c.path)) + "\nLast,1,0," +
                                                      url("/Last.zip") + "\n");
        // Removing Good.ini first means that finding it later proves it was written in this round.
        QFile::remove(QDir(devices.path()).filePath(QStringLiteral("Good.ini")));
        fetchLists({QStringLiteral("/list.ovx")});
        click();
        QMessageBox::Icon icon{};
        const QString text = answerMessage(&icon);
        EXPECT_TRUE(text.startsWith(QLatin1String("Could not download Bad: ")) &&
                    text.contains(QLatin1String(c.cause)))
            << c.path << ": " << text.toStdString();
        EXPECT_EQ(icon, QMessageBox::Critical);
        expectReady();
        // What came before stays and is offered; nothing of the refused archive is written.
        EXPECT_TRUE(inFolder(QStringLiteral("Good.ini"))) << c.path;
        EXPECT_FALSE(inFolder(QStringLiteral("Evil.ini"))) << c.path;
        // Nothing may appear beside the folder either, which covers the "../Evil.ini" entry.
        EXPECT_FALSE(QFile::exists(devices.path() + QStringLiteral("/../Evil.ini"))) << c.path;
        // The walk stops at the failure, so Last is never requested.
        EXPECT_EQ(server.hits(QStringLiteral("/Last.zip")), 0) << c.path;
        // Only Good gives a tile: the failed archive adds nothing to the add dialog.
        EXPECT_EQ(main->window(&WindowTable::add)->tiles().count(), 1) << c.path;
    }
}

// A server that keeps sending a byte now and then is ended by the archive's
// deadline; the page names the cause and works on.
TEST_F(DownloadPageTest, ATricklingArchiveEndsAtItsDeadline) {
    HttpRoute trickle;
    trickle.Body = archiveOf(QStringLiteral("Slow"));
    trickle.Answer = HttpRoute::Mode::Trickle;
    // One byte every 20 ms keeps the read timeout from firing, so only the 1 s archive deadline
    // can end the download.
    trickle.TrickleMs = 20;
    server.route(QStringLiteral("/Slow.zip"), trickle);
    server.serve(QStringLiteral("/list.ovx"), "Slow,1,0," + url("/Slow.zip") + "\n");
    DownloadTimings t;
    t.Read = 10s; // far more than any pause between two bytes
    t.ArchiveDeadline = 1s;
    page->setTimings(t);

    fetchLists({QStringLiteral("/list.ovx")});
    click();
    EXPECT_EQ(answerMessage(),
              QStringLiteral("Could not download Slow: the download did not end within 1 s."));
    expectReady();
    // The cut-off archive leaves no file behind, partial or temporary.
    EXPECT_TRUE(
        QDir(devices.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    fetchLists({QStringLiteral("/list.ovx")});
    // Slow is still missing from the folder, so the new list offers it ticked again.
    EXPECT_EQ(checkList(), QStringList{"[x] Slow  [1KB]"});
}
