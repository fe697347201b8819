/*
 * Drives the device-adding dialog TAddFrm through its widgets, found by object name, against a
 * folder of device definition files. It checks one tile per file, a selection frame moved by keys,
 * tile clicks and background clicks, and a label in place of tiles when the folder is empty. It
 * also checks that tile parts are created only as they scroll into view. Rows are 92 pixels apart,
 * which every position check uses as its unit. chooseDevices() blocks while the dialog runs, so
 * each test queues its keys or clicks with a zero-delay timer before calling it.
 */
#include "app/shell/MainFrm.h"
#include "editor/library/ui/AddFrm.h"
#include "editor/project/Project.h"

#include "support/TileFolder.h"
#include "workspace/Workspace.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

// Tiles of the fixture folder, by name: Lamp, Meter, pump, Valve.

TEST(AddFrm, ShowsOneTilePerDefinition) {
    const TileFolder folder;
    Workspace workspace;
    TAddFrm dlg(workspace, folder.path());
    EXPECT_EQ(dlg.windowTitle(), "Add Device to Project");
    EXPECT_EQ(dlg.tiles().count(), 4);
    EXPECT_TRUE(dlg.findChild<QLabel*>("NoDevLbl")->isHidden());
    EXPECT_FALSE(dlg.findChild<QWidget*>("SelShp")->isHidden());
    // The first tile is selected from the start, so Add works without a click.
    EXPECT_EQ(dlg.selectedIndex(), 0);
    EXPECT_EQ(dlg.SelectedDevice(), "Lamp");

    auto* title = dlg.findChild<QLabel*>("TileTitle3");
    ASSERT_NE(title, nullptr);
    // Tile indexes follow the name order above, so tile 3 is Valve; its title and tooltip differ
    // from the device name that SelectedDevice returns.
    EXPECT_EQ(title->text(), "Valve V2");
    EXPECT_EQ(title->toolTip(), "Valve, two-way, 24 V");
    EXPECT_TRUE(title->font().bold());
    // The info line keeps every label even where its value is empty, here the manufacturer and the
    // protocols.
    EXPECT_EQ(dlg.findChild<QLabel*>("TileInfo1")->text(), "Manufacturer:      Version: 2     Protocols: ");
    // The broken icon leaves a blank icon; the tiles after it are built.
    EXPECT_TRUE(dlg.findChild<QLabel*>("TileIcon0")->pixmap().isNull());
    EXPECT_EQ(dlg.findChild<QLabel*>("TileIcon0")->toolTip(),
              "The icon of device Lamp is shown blank: it is not a readable PNG image.");
    EXPECT_FALSE(dlg.findChild<QLabel*>("TileIcon3")->pixmap().isNull());
    // Worked position: tile 2 starts at 2 * 92 = 184, and its icon sits 8 pixels lower, at 192.
    EXPECT_EQ(dlg.findChild<QLabel*>("TileIcon2")->y(), 2 * 92 + 8);
}

TEST(AddFrm, EmptyFolderShowsNoDevices) {
    QTemporaryDir empty;
    Workspace workspace;
    TAddFrm dlg(workspace, empty.path());
    auto* noDev = dlg.findChild<QLabel*>("NoDevLbl");
    ASSERT_NE(noDev, nullptr);
    EXPECT_FALSE(noDev->isHidden());
    EXPECT_EQ(noDev->text(), "[NO DEVICES]\nDownload new devices from settings window.");
    // Geometry is only settled once the dialog is shown, so the size checks come after show().
    dlg.show();
    // It fills the box, and the content it sits on is not smaller.
    EXPECT_EQ(noDev->size(), dlg.findChild<QScrollArea*>("DevicesBox")->viewport()->size());
    EXPECT_TRUE(dlg.findChild<QWidget*>("DevicesContent")->rect().contains(noDev->geometry()));
    EXPECT_TRUE(dlg.findChild<QWidget*>("SelShp")->isHidden());
    // With no tiles, the index is -1, meaning nothing is selected.
    EXPECT_EQ(dlg.selectedIndex(), -1);

    // Add closes the dialog without a type.
    QTimer::singleShot(0, &dlg, [&] { dlg.findChild<QPushButton*>("AddBtn")->click(); });
    // The zero-delay timer fires inside the event loop that chooseDevices() runs, so the click
    // reaches the open dialog and the call returns afterwards.
    EXPECT_TRUE(dlg.chooseDevices().isEmpty());
}

TEST(AddFrm, KeysAndClicksMoveTheSelection) {
    const TileFolder folder;
    Workspace workspace;
    TAddFrm dlg(workspace, folder.path());
    dlg.show();
    auto* addBtn = dlg.findChild<QPushButton*>("AddBtn");
    auto* frame = dlg.findChild<QWidget*>("SelShp");

    // Keys sent to the Add button still move the tile selection.
    QTest::keyClick(addBtn, Qt::Key_Down);
    EXPECT_EQ(dlg.SelectedDevice(), "Meter");
    // Worked position: Meter is tile 1, so its frame is at 92 + 4 = 96, four pixels into its row.
    EXPECT_EQ(frame->y(), 92 + 4);
    // Shift+P gives the text P, yet it selects pump: a letter picks a tile by the first letter of
    // its name without regard to case.
    QTest::keyClick(addBtn, Qt::Key_P, Qt::ShiftModifier);
    EXPECT_EQ(dlg.SelectedDevice(), "pump");
    // No name starts with X, so the selection stays where it is.
    QTest::keyClick(addBtn, Qt::Key_X);
    EXPECT_EQ(dlg.SelectedDevice(), "pump");
    QTest::keyClick(addBtn, Qt::Key_Down);
    // From pump (tile 2), the first Down reaches Valve (tile 3), the last tile; the second Down
    // leaves it there.
    QTest::keyClick(addBtn, Qt::Key_Down);
    EXPECT_EQ(dlg.SelectedDevice(), "Valve");

    // A click on any part of a tile, here its description label, selects that tile.
    QTest::mouseClick(dlg.findChild<QLabel*>("TileDesc1"), Qt::LeftButton);
    EXPECT_EQ(dlg.SelectedDevice(), "Meter");
    // The background below the third tile's top selects it.
    QTest::mouseClick(dlg.findChild<QWidget*>("DevicesContent"), Qt::LeftButton, {},
                      QPoint(400, 2 * 92 + 10));
    // y = 194 lies 10 pixels into row 2 (194 / 92 is 2 and a bit), which is pump.
    EXPECT_EQ(dlg.SelectedDevice(), "pump");
}

TEST(AddFrm, BackgroundClickInScrolledBox) {
    QTemporaryDir dir;
    // Eight empty definition files; each tile takes its name from the file's base name, Dev0 to
    // Dev7.
    for (int i = 0; i < 8; ++i) {
        QFile ini(dir.filePath(QStringLiteral("Dev%1.ini").arg(i)));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    }
    Workspace workspace;
    TAddFrm dlg(workspace, dir.path());
    dlg.show();
    auto* box = dlg.findChild<QScrollArea*>("DevicesBox");
    // Scrolling moves the content up by 100 pixels, so a viewport point and the content point
    // under it differ by that much.
    box->verticalScrollBar()->setValue(100);
    ASSERT_EQ(box->verticalScrollBar()->value(), 100);

    // The pointer sits 10 pixels into the sixth tile's row.
    auto* content = dlg.findChild<QWidget*>("DevicesContent");
    // Worked position: 5 * 92 + 10 - 100 = 370 in the viewport maps to 470 on the content, and 470
    // / 92 falls in row 5, which is Dev5.
    const QPoint inViewport(400, 5 * 92 + 10 - 100);
    QTest::mouseClick(content, Qt::LeftButton, {}, content->mapFrom(box->viewport(), inViewport));
    EXPECT_EQ(dlg.SelectedDevice(), "Dev5");
}

// A large folder costs what is shown of it: a tile's parts are made when it
// comes into view, here by turning the mouse wheel over the box.
TEST(AddFrm, TilesAreMadeAsTheyComeIntoView) {
    QTemporaryDir dir;
    for (int i = 0; i < 40; ++i) {
        // Two-digit names make name order match numeric order, so tile 39 is Dev39.
        QFile ini(dir.filePath(QStringLiteral("Dev%1.ini").arg(i, 2, 10, QLatin1Char('0'))));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // Each file gives a PartID, which the tile title shows in place of the file name.
        ini.write(QStringLiteral("[General]\nPartID=Part %1\n").arg(i).toUtf8());
    }
    Workspace workspace;
    TAddFrm dlg(workspace, dir.path());
    dlg.show();
    // Right after show() only the rows near the top have their parts; row 30 lies far below the
    // viewport and has none yet.
    EXPECT_NE(dlg.findChild<QLabel*>("TileTitle4"), nullptr);
    EXPECT_EQ(dlg.findChild<QLabel*>("TileTitle30"), nullptr);

    auto* box = dlg.findChild<QScrollArea*>("DevicesBox");
    const QPoint at = box->viewport()->rect().center();
    // At most 60 notches, stopping as soon as the box reaches the end of its range.
    for (int notch = 0; notch < 60 && box->verticalScrollBar()->value() < box->verticalScrollBar()->maximum();
         ++notch) {
        // An angle delta of -120 is one notch down, sent to the viewport the way a real wheel turn
        // would arrive.
        QWheelEvent wheel(at, box->viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(box->viewport(), &wheel);
    }
    ASSERT_EQ(box->verticalScrollBar()->value(), box->verticalScrollBar()->maximum());
    const auto* last = dlg.findChild<QLabel*>("TileTitle39");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->text(), "Part 39");
    // Worked position: 39 * 92 = 3588, plus 12 for the title within its row, gives 3600.
    EXPECT_EQ(last->y(), 39 * 92 + 12);
    EXPECT_TRUE(last->isVisible());
}

TEST(AddFrm, EnterAddsTheSelectedType) {
    const TileFolder folder;
    Workspace workspace;
    TAddFrm dlg(workspace, folder.path());
    QStringList signalled;
    QObject::connect(&dlg, &TAddFrm::devicesChosen, [&](const QStringList& names) { signalled = names; });
    // This runs once chooseDevices() has opened the dialog: V selects Valve, and Return adds it
    // even though Cancel has focus.
    QTimer::singleShot(0, &dlg, [&] {
        auto* cancel = dlg.findChild<QPushButton*>("CancelBtn");
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_V);
        QTest::keyClick(cancel, Qt::Key_Return);
    });
    // The chosen names come back from chooseDevices() and also through devicesChosen.
    EXPECT_EQ(dlg.chooseDevices(), QStringList{"Valve"});
    EXPECT_EQ(signalled, QStringList{"Valve"});

    // Escape cancels, so no names come back.
    QTimer::singleShot(0, &dlg, [&] { QTest::keyClick(dlg.focusWidget(), Qt::Key_Escape); });
    EXPECT_TRUE(dlg.chooseDevices().isEmpty());
    EXPECT_EQ(dlg.selectedIndex(), 3); // kept between showings
}

TEST(AddFrm, MainWindowOpensItFromTheAddAction) {
    const TileFolder folder;
    Workspace workspace;
    Project& project = workspace.project();
    // The devices folder is set before the main window is built; the dialog already shows the
    // folder's four tiles before the action is ever triggered.
    project.store().setDevicesDir(folder.path());
    TMainFrm main(workspace);
    auto* add = main.findChild<QAction*>("AddAct");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->shortcut(), QKeySequence(Qt::Key_Insert));
    // window() returns the dialog that the main window holds for its Add action.
    TAddFrm* frm = main.window(&WindowTable::add);
    ASSERT_NE(frm, nullptr);
    EXPECT_EQ(frm->tiles().count(), 4);

    // trigger() runs the dialog and returns only once it is closed, so the reject is queued first.
    QTimer::singleShot(0, frm, [&] { frm->reject(); });
    add->trigger();
    EXPECT_FALSE(frm->isVisible());
}
