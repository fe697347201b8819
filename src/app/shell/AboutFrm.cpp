/*
 * Builds the about window: two pictures are painted in code, each label gets its object name,
 * fonts and alignment, and a vertical layout stacks the labels under the picture, with the logo
 * sharing the picture's grid cell. The link label is plain text made clickable by an event filter
 * on this window. The filter runs LinkLblClick, which passes the page address to the replaceable
 * OpenUrl function. Each time the window is shown it is centred on its screen.
 */
#include "app/shell/AboutFrm.h"

#include "widgets/CentreOnScreen.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The program's picture: a house on a rounded tile, drawn here so that the
// program needs no image file for it.
QPixmap programPicture() {
    // The pixmap is 270 x 270 and transparent. The tile is inset 5 pixels on every side (5 + 260 +
    // 5 = 270) with 36-pixel corners, so its antialiased edge stays inside the pixmap. The
    // gradient runs diagonally from corner to corner.
    QPixmap pixmap(270, 270);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient tile(0, 0, 270, 270);
    tile.setColorAt(0, QColor(0x2E, 0x86, 0xC1));
    tile.setColorAt(1, QColor(0x1B, 0x4F, 0x72));
    p.setBrush(tile);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(5, 5, 260, 260), 36, 36);
    QPainterPath house;
    // The outline starts at the roof's peak (135, 60). The eaves reach 20 pixels past the walls,
    // at 55 and 215 against 75 and 195, and the walls run down to the floor at y 210. closeSubpath
    // draws the last edge back to the peak.
    house.moveTo(135, 60);
    house.lineTo(215, 130);
    house.lineTo(195, 130);
    house.lineTo(195, 210);
    house.lineTo(75, 210);
    house.lineTo(75, 130);
    house.lineTo(55, 130);
    house.closeSubpath();
    p.setBrush(QColor(0xF4, 0xF6, 0xF7));
    p.drawPath(house);
    p.setBrush(QColor(0xF1, 0xC4, 0x0F));
    // A circle of radius 22, centred on the house's middle line at x 135.
    p.drawEllipse(QPointF(135, 160), 22, 22);
    return pixmap;
}

// The maker's logo, 85 x 19.
QPixmap makerLogo() {
    // The pixmap is filled with an opaque colour before the text goes on, so the logo shows as a
    // solid bar where it covers the picture.
    QPixmap pixmap(85, 19);
    pixmap.fill(QColor(0x1B, 0x26, 0x31));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font;
    font.setBold(true);
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("TESSIVO"));
    return pixmap;
}

} // namespace

TAboutFrm::TAboutFrm(Workspace& workspace, QWidget* parent)
    : ToolWindow(workspace, parent)
    , OpenUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); })
    , ProgImg(new QLabel(this))
    , TsLogoImg(new QLabel(this))
    , CoLbl(new QLabel(QStringLiteral("Tessivo"), this))
    , TitleLbl(new QLabel(QStringLiteral("Ovira"), this))
    , VerLbl(new QLabel(QStringLiteral("version 1.3.1"), this))
    , DateLbl(new QLabel(QStringLiteral("Jun 2020"), this))
    , HelpLbl(new QLabel(QStringLiteral("If you need help just follow the hints on the status bar."), this))
    , OnlineLbl(new QLabel(QStringLiteral("For more help visit Tessivo website."), this))
    , LinkLbl(new QLabel(QString::fromLatin1(MakerWebPage), this)) {
    setObjectName(QStringLiteral("AboutFrm"));
    setWindowFlags(DialogFrame);
    setWindowTitle(QStringLiteral("About..."));
    // Every label takes its member's name as its object name, so it can be looked up by that name.
    const std::pair<QLabel*, const char*> names[] = {
        {ProgImg, "ProgImg"},   {TsLogoImg, "TsLogoImg"}, {CoLbl, "CoLbl"},
        {TitleLbl, "TitleLbl"}, {VerLbl, "VerLbl"},       {DateLbl, "DateLbl"},
        {HelpLbl, "HelpLbl"},   {OnlineLbl, "OnlineLbl"}, {LinkLbl, "LinkLbl"}};
    for (const auto& [label, name] : names)
        label->setObjectName(QString::fromLatin1(name));

    ProgImg->setPixmap(programPicture());
    ProgImg->setFixedSize(270, 270);
    ProgImg->setAlignment(Qt::AlignCenter);
    TsLogoImg->setPixmap(makerLogo());
    TsLogoImg->setFixedSize(85, 19);

    QFont bold = font();
    bold.setBold(true);
    CoLbl->setFont(bold);
    QFont title = bold;
    // The title is bold at two and a half times the window font's point size.
    title.setPointSizeF(bold.pointSizeF() * 2.5);
    TitleLbl->setFont(title);
    VerLbl->setAlignment(Qt::AlignRight);
    DateLbl->setAlignment(Qt::AlignRight);

    QFont link = font();
    link.setUnderline(true);
    LinkLbl->setFont(link);
    // Blue text, an underline and a pointing cursor make the plain label look like a link. The
    // click itself arrives through the event filter installed next.
    QPalette palette = LinkLbl->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    LinkLbl->setPalette(palette);
    LinkLbl->setCursor(Qt::PointingHandCursor);
    LinkLbl->installEventFilter(this);

    // The logo lies over the picture's top-left corner.
    auto* picture = new QGridLayout;
    picture->addWidget(ProgImg, 0, 0, Qt::AlignCenter);
    // The picture and the logo go into the same cell (0, 0). Their different alignments keep each
    // at its own fixed size instead of stretching to fill the cell.
    picture->addWidget(TsLogoImg, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(picture);
    layout->addWidget(CoLbl);
    layout->addWidget(TitleLbl);
    layout->addWidget(VerLbl);
    layout->addWidget(DateLbl);
    layout->addWidget(HelpLbl);
    layout->addWidget(OnlineLbl);
    layout->addWidget(LinkLbl);
    // SetFixedSize pins the window to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Raising the logo keeps it above the picture among the sibling widgets, so it is painted on
    // top.
    TsLogoImg->raise();
}

void TAboutFrm::LinkLblClick() {
    // If OpenUrl has been cleared, a click does nothing.
    if (OpenUrl)
        OpenUrl(QUrl(QString::fromLatin1(MakerWebPage)));
}

bool TAboutFrm::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release on the link label is taken and consumed. Other buttons, presses
    // and the events of other objects go on to the base class.
    if (watched == LinkLbl && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        LinkLblClick();
        return true;
    }
    return ToolWindow::eventFilter(watched, event);
}

void TAboutFrm::showEvent(QShowEvent* event) {
    // The base class runs first, then the window is centred. This happens on every showing, so the
    // window comes back centred even after the user moved it.
    ToolWindow::showEvent(event);
    centreOnScreen(*this);
}
