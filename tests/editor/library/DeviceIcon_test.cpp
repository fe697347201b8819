/*
 * Builds icon files on disk, some ordinary and some crafted, and checks what loadDeviceIcon makes
 * of each: the image it keeps, or the problem it names. Each case lists its maker, the image size
 * expected (invalid when none is kept) and the exact problem text. The cases show that bounds on
 * pixels and on bytes, a PNG check by content and a file check all come before an image is kept.
 */
#include "editor/library/DeviceIcon.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Fills a half-transparent ARGB image and saves it as PNG. The caller gets save's result, so a
// case whose file could not be written stops there.
bool writeIcon(const QString& path, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30, 128));
    return image.save(path, "PNG");
}

// Crafted icon files and what may be made of them.
TEST(DeviceIcon, IconsBeyondTheBoundsAreRefusedBeforeTheyAreDecoded) {
    QTemporaryDir dir;
    const struct {
        const char* what;
        std::function<bool(const QString&)> make;
        QSize size; // of the image kept; invalid when none is
        const char* problem;
    } cases[] = {
        {"no icon file", [](const QString&) { return true; }, QSize(), ""},
        {"an ordinary icon",
         [](const QString& p) {
             return writeIcon(p, {48, 48});
         },
         QSize(48, 48), ""},
        {"the largest icon",
         [](const QString& p) {
             // 1024 pixels is still within the bound, so the bound on width is inclusive.
             return writeIcon(p, {1024, 16});
         },
         QSize(1024, 16), ""},
        // A few kilobytes of PNG that would decode to megabytes.
        {"too wide",
         [](const QString& p) {
             // One pixel past the width bound, with a single row, is enough to be refused.
             return writeIcon(p, {1025, 1});
         },
         QSize(), "it is larger than 1024 x 1024 pixels"},
        {"too high",
         [](const QString& p) {
             return writeIcon(p, {1, 3000});
         },
         QSize(), "it is larger than 1024 x 1024 pixels"},
        // An 8 x 8 PNG padded past the byte bound: the bytes are the fault.
        {"too many bytes",
         [](const QString& p) {
             // A valid 8 x 8 PNG followed by MaxFileBytes zero bytes, so the file passes the byte
             // bound while its pixels stay small.
             if (!writeIcon(p, {8, 8}))
                 return false;
             QFile f(p);
             return f.open(QIODevice::Append) && f.write(QByteArray(DeviceIcon::MaxFileBytes, '\0')) > 0;
         },
         QSize(), "it is larger than 4 MiB"},
        {"not an image",
         [](const QString& p) {
             QFile f(p);
             // The PNG signature followed by junk, so the header alone does not make the file
             // readable.
             return f.open(QIODevice::WriteOnly) && f.write("\x89PNG\r\n\x1a\n broken") > 0;
         },
         QSize(), "it is not a readable PNG image"},
        {"a JPEG under the icon's name",
         [](const QString& p) {
             QImage image(16, 16, QImage::Format_RGB32);
             image.fill(Qt::red);
             // Real JPEG content under a .png name is refused, so the format is judged by the
             // bytes, not by the name.
             return image.save(p, "JPEG");
         },
         QSize(), "it is not a readable PNG image"},
        {"a folder", [](const QString& p) { return QDir().mkdir(p); }, QSize(), "it is not a file"},
    };
    // Numbering the paths gives each case a file of its own, so that no earlier case's file is
    // read again.
    int n = 0;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("Icon%1.png").arg(n++));
        ASSERT_TRUE(c.make(path)) << c.what;
        const DeviceIconLoad load = loadDeviceIcon(path);
        // A null image counts as an invalid QSize, so the cases where no image is kept compare
        // equal to QSize().
        EXPECT_EQ(load.image.isNull() ? QSize() : load.image.size(), c.size) << c.what;
        EXPECT_EQ(load.problem, QLatin1String(c.problem)) << c.what;
    }
}

} // namespace
