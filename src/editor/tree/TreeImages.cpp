/*
 * Keeps the tree's image list of 24 x 24 ARGB images: sixteen built-in pictures, two user icons,
 * then library icons appended at run time. The constructor reserves null slots for the built-in
 * and user entries. image() paints a slot from vector shapes the first time it is read and caches
 * it, which is why the vector is mutable behind a const method. append never stores a null image,
 * so a null entry always means a slot not painted yet. User icons are also addressed by a number
 * parsed from their line, and the two conversion methods map between that code and an image index.
 */
#include "editor/tree/TreeImages.h"

#include "editor/library/DeviceIcon.h"
#include "editor/library/IconResampler.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>
#include <cmath>

namespace {

QImage blankIcon() {
    QImage image(TreeImages::IconSize, TreeImages::IconSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// The built-in pictures are drawn from shapes only (no fonts), so a project
// can be made before any font is available.
QImage paintIcon(int index) {
    // Coordinates are pixels of the 24 x 24 canvas; an index with no case below returns the blank
    // image untouched.
    QImage image = blankIcon();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen outline(QColor(60, 60, 60), 1.2);
    // Shared shapes: a folder with a tab at its top left, and a rounded 17 x 17 box that most sub
    // items use as background.
    auto folder = [&](const QColor& fill) {
        p.setPen(outline);
        p.setBrush(fill);
        QPainterPath path;
        path.moveTo(2.5, 6.5);
        path.lineTo(9.5, 6.5);
        path.lineTo(11.5, 8.5);
        path.lineTo(21.5, 8.5);
        path.lineTo(21.5, 19.5);
        path.lineTo(2.5, 19.5);
        path.closeSubpath();
        p.drawPath(path);
    };
    auto box = [&](const QColor& fill) {
        p.setPen(outline);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 3, 3);
    };
    auto arrow = [&](bool inward, const QColor& colour) {
        p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(7, 12), QPointF(17, 12));
        if (inward)
            p.drawPolyline(QPolygonF({QPointF(11, 8), QPointF(7, 12), QPointF(11, 16)}));
        else
            p.drawPolyline(QPolygonF({QPointF(13, 8), QPointF(17, 12), QPointF(13, 16)}));
    };
    // Qt angles are sixteenths of a degree, counted anticlockwise from three o'clock. When
    // outgoing, arcs run from -50 to 50 degrees around a dot at x 6 and open to the right.
    // Otherwise they run from 130 to 230 degrees around a dot at x 18 and open to the left. Radii
    // 6 and 10 give two nested waves.
    auto waves = [&](const QColor& colour, bool outgoing) {
        p.setPen(QPen(colour, 2));
        p.setBrush(colour);
        p.drawEllipse(QPointF(outgoing ? 6 : 18, 12), 2.5, 2.5);
        p.setBrush(Qt::NoBrush);
        for (int r : {6, 10}) {
            const QRectF arc(QPointF((outgoing ? 6 : 18) - r, 12 - r), QSizeF(2 * r, 2 * r));
            p.drawArc(arc, (outgoing ? -50 : 130) * 16, 100 * 16);
        }
    };
    switch (index) {
    case TreeImage::Group:
        folder(QColor(240, 170, 60));
        break;
    case TreeImage::Subgroup:
        folder(QColor(250, 220, 110));
        break;
    case TreeImage::SubItemG:
        box(QColor(200, 200, 210));
        break;
    case TreeImage::SubItemI:
        box(QColor(210, 240, 210));
        arrow(true, QColor(30, 140, 40));
        break;
    case TreeImage::SubItemO:
        box(QColor(250, 215, 210));
        arrow(false, QColor(190, 40, 30));
        break;
    case TreeImage::SubItemC:
        box(QColor(205, 220, 250));
        p.setPen(QPen(QColor(30, 70, 170), 2.5));
        p.drawArc(QRectF(7, 7, 10, 10), 45 * 16, 270 * 16);
        break;
    case TreeImage::Event: {
        p.setPen(outline);
        p.setBrush(QColor(250, 210, 40));
        p.drawPolygon(QPolygonF({QPointF(13, 2), QPointF(5, 13), QPointF(11, 13), QPointF(9, 22),
                                 QPointF(19, 10), QPointF(13, 10)}));
        break;
    }
    case TreeImage::Command:
        p.setPen(QPen(QColor(30, 90, 200), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(6, 5), QPointF(13, 12), QPointF(6, 19)}));
        p.drawLine(QPointF(14, 19), QPointF(20, 19));
        break;
    case TreeImage::ListItem:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 90, 90));
        p.drawEllipse(QPointF(12, 12), 3, 3);
        break;
    case TreeImage::ListGroup:
        p.setPen(QPen(QColor(90, 90, 90), 2));
        for (int y : {7, 12, 17})
            p.drawLine(QPointF(5, y), QPointF(19, y));
        break;
    case TreeImage::Broadcast:
        waves(QColor(120, 60, 170), false);
        break;
    case TreeImage::Watch:
        p.setPen(outline);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.drawLine(QPointF(12, 12), QPointF(12, 6));
        p.drawLine(QPointF(12, 12), QPointF(16, 14));
        break;
    case TreeImage::PushButton:
        p.setPen(outline);
        p.setBrush(QColor(180, 180, 190));
        p.drawRoundedRect(QRectF(3.5, 7.5, 17, 10), 3, 3);
        p.setBrush(QColor(230, 80, 60));
        p.drawEllipse(QPointF(12, 12.5), 3, 3);
        break;
    case TreeImage::PublicVar:
        p.setPen(QPen(QColor(20, 130, 130), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 7), QPointF(17, 17));
        p.drawLine(QPointF(17, 7), QPointF(7, 17));
        break;
    case TreeImage::SubItemB:
        box(QColor(225, 225, 225));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 80, 60));
        for (double x : {8.5, 15.5})
            for (double y : {8.5, 15.5})
                p.drawEllipse(QPointF(x, y), 2.2, 2.2);
        break;
    case TreeImage::BroadcastOut:
        waves(QColor(200, 100, 20), true);
        break;
    default:
        break;
    }
    return image;
}

QImage paintUserIcon(int line) {
    QImage image = blankIcon();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    if (line == 0) {
        p.setBrush(QColor(140, 90, 50));
        for (const QPointF ear : {QPointF(6.5, 6.5), QPointF(17.5, 6.5)})
            p.drawEllipse(ear, 3.5, 3.5);
        p.drawEllipse(QPointF(12, 13.5), 8, 7.5);
        p.setBrush(QColor(30, 30, 30));
        p.drawEllipse(QPointF(9, 12), 1, 1);
        p.drawEllipse(QPointF(15, 12), 1, 1);
    } else {
        QPolygonF star;
        // Ten points alternate between the outer radius 10 and the inner 4.2, stepping 36 degrees
        // from straight up (y grows downward). i = 0 gives (12, 2.5); i = 1 gives about (14.47,
        // 9.10).
        for (int i = 0; i < 10; ++i) {
            const double r = (i % 2 == 0) ? 10 : 4.2;
            const double a = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(12 + r * std::cos(a), 12.5 + r * std::sin(a));
        }
        p.setBrush(QColor(250, 200, 30));
        p.drawPolygon(star);
    }
    return image;
}

} // namespace

// With 16 built-in images and 2 user lines this makes 18 null slots, so the first library icon
// appended gets index 18.
TreeImages::TreeImages()
    : UserIconLines({QStringLiteral("0-ayi"), QStringLiteral("180-star")}) {
    // Their places are taken now, their pictures painted when first shown.
    Images.resize(size_t(TreeImage::BuiltInCount + UserIconLines.size()));
}

QImage TreeImages::image(int index) const {
    // Covers negative indexes such as TreeImage::None as well as ones never handed out.
    if (index < 0 || index >= count())
        return blankIcon();
    QImage& image = Images[size_t(index)];
    // Only null slots are painted; appended library icons are never null, so they are returned as
    // stored.
    if (image.isNull() && index < TreeImage::BuiltInCount)
        image = paintIcon(index);
    else if (image.isNull() && index < TreeImage::BuiltInCount + UserIconLines.size())
        image = paintUserIcon(index - TreeImage::BuiltInCount);
    return image;
}

int TreeImages::append(const QImage& image) {
    // Our own area-averaging filter, whatever the size: transparent edges do
    // not darken the icon, and every icon is treated alike.
    QImage icon = image.isNull() ? QImage() : resampleIcon(image, IconSize, IconSize);
    // A null input or a failed resample still takes a slot, so the caller always gets a valid new
    // index.
    if (icon.isNull())
        icon = blankIcon();
    Images.push_back(icon.convertToFormat(QImage::Format_ARGB32));
    return count() - 1;
}

int TreeImages::AddLibraryIcon(const QString& fileName, QString* problem) {
    const DeviceIconLoad load = loadDeviceIcon(fileName);
    // *problem is overwritten on every call with whatever the load reported, whatever the load's
    // outcome.
    if (problem)
        *problem = load.problem;
    return append(load.image);
}

int TreeImages::ImageIndexToIconCode(int image) const {
    // Any index outside the user-icon range gets 0xFFFF, library icons included. With 16 built-ins
    // and 2 lines, only indexes 16 and 17 yield a code.
    const int line = image - OviraObjecsIconsCount();
    if (image < OviraObjecsIconsCount() || line >= UserIconLines.size())
        return 0xFFFF;
    // The code is the number before the first dash; a line "12-x" gives 12.
    return UserIconLines[line].section(QLatin1Char('-'), 0, 0).toInt();
}

int TreeImages::IconCodeToImageIndex(int code) const {
    // 0xFFFF marks a built-in image, so neither it nor any larger or negative code names a user
    // icon.
    if (code < 0 || code >= 0xFFFF)
        return -1;
    for (int i = 0; i < UserIconLines.size(); ++i) {
        bool ok = false;
        // ok rejects a line whose prefix does not parse, which toInt reports as 0 and would
        // otherwise match code 0.
        if (UserIconLines[i].section(QLatin1Char('-'), 0, 0).toInt(&ok) == code && ok)
            return OviraObjecsIconsCount() + i;
    }
    return -1;
}
