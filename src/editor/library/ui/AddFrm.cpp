/*
 * The add-device dialog: a fixed-size scroll box holds one tile per definition scanned from the
 * devices folder, with an outline over the selected tile and Add and Cancel buttons below. Tiles
 * are placed by TileGeometry in content coordinates, and each tile's labels are made lazily as it
 * scrolls into view, tracked by Built and TileParts. Mouse and key events from the form, its
 * controls, the content and every tile part pass through one eventFilter: parts carry their tile
 * index in a property, a click selects on release, a double click accepts, and keys move the
 * selection by the tile list's rule. chooseDevices runs the dialog modally and returns the
 * selected type name.
 */
#include "editor/library/ui/AddFrm.h"

#include "editor/library/DeviceIcon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Dynamic property set on every tile part, holding its tile index; its presence is how eventFilter
// tells a tile part from the other watched widgets.
const char* const TagProperty = "tag";

// The outline that marks the selected tile; clicks go through it to the
// tile underneath.
class SelectionFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Draws only an outline in the link colour; the rect is shrunk by one so that a one-pixel pen
    // keeps the right and bottom edges inside the widget.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Link));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

} // namespace

// Geometry is built from the vertical logical DPI, so every TileGeometry constant is scaled to the
// screen. DevicesContent has no parent until setWidget hands it to the scroll area; the labels and
// frame are its children.
TAddFrm::TAddFrm(Workspace& workspace, const QString& devicesDir, QWidget* parent)
    : ToolWindow(workspace, parent)
    , DevicesDir(devicesDir)
    , Geometry(logicalDpiY())
    , DevicesBox(new QScrollArea(this))
    , DevicesContent(new QWidget)
    , NoDevLbl(new QLabel(DevicesContent))
    , SelShp(new SelectionFrame(DevicesContent))
    , ScrollLbl(new QLabel(QStringLiteral(" "), DevicesContent))
    , AddBtn(new QPushButton(QStringLiteral("Add"), this))
    , CancelBtn(new QPushButton(QStringLiteral("Cancal"), this)) {
    setObjectName(QStringLiteral("AddFrm"));
    // A dialog over its owner, as a plain dialog is.
    setWindowFlags(Qt::Dialog);
    setWindowTitle(QStringLiteral("Add Device to Project"));

    DevicesBox->setObjectName(QStringLiteral("DevicesBox"));
    // The box has a fixed size, so boxInsideHeight is right before the first layout. The vertical
    // bar is always on because BuildTiles subtracts its width from the content width.
    DevicesBox->setFixedSize(Geometry.scaled(TileGeometry::BoxWidth),
                             Geometry.scaled(TileGeometry::BoxHeight));
    DevicesBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DevicesBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DevicesBox->setWidget(DevicesContent);
    // Both the viewport and the content fill with white, so the area around the tiles and the
    // no-devices label stays white.
    DevicesBox->viewport()->setAutoFillBackground(true);
    QPalette white = DevicesBox->viewport()->palette();
    white.setColor(QPalette::Window, Qt::white);
    DevicesBox->viewport()->setPalette(white);
    DevicesContent->setObjectName(QStringLiteral("DevicesContent"));
    DevicesContent->setAutoFillBackground(true);
    DevicesContent->setPalette(white);

    NoDevLbl->setObjectName(QStringLiteral("NoDevLbl"));
    NoDevLbl->setText(QStringLiteral("[NO DEVICES]\nDownload new devices from settings window."));
    NoDevLbl->setAlignment(Qt::AlignCenter);
    SelShp->setObjectName(QStringLiteral("SelShp"));
    SelShp->setAttribute(Qt::WA_TransparentForMouseEvents);
    SelShp->resize(Geometry.scaled(TileGeometry::FrameWidth), Geometry.scaled(TileGeometry::FrameHeight));
    ScrollLbl->setObjectName(QStringLiteral("ScrollLbl"));

    AddBtn->setObjectName(QStringLiteral("AddBtn"));
    AddBtn->setToolTip(
        QStringLiteral("Click to close this dialog box and add selected device to project library."));
    AddBtn->setDefault(true);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setToolTip(QStringLiteral("Click to close this dialog box."));
    // Enter always means Add, even with the focus on Cancel.
    CancelBtn->setAutoDefault(false);
    // accept and reject end the exec() in chooseDevices, which then reads the selection.
    connect(AddBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(AddBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DevicesBox);
    layout->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized, matching the fixed box.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The form sees keys before its controls.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(DevicesBox), DevicesBox->viewport(),
                       static_cast<QWidget*>(AddBtn), static_cast<QWidget*>(CancelBtn)})
        w->installEventFilter(this);
    // The content is watched for clicks on its background between and below the tiles; tile parts
    // are watched one by one as they are made.
    DevicesContent->installEventFilter(this);
    // A tile's definition, icon and widgets are made when it first comes into
    // view: a folder of hundreds of definitions opens as fast as a few.
    connect(DevicesBox->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { showTilesInView(); });

    // Comes last, once the box size and filters are in place, since BuildTiles measures the box.
    BuildTiles();
}

// Deletes every tile label made so far; a QPointer gives null for a part already destroyed, and
// deleting null does nothing.
void TAddFrm::clearTileParts() {
    for (const QPointer<QWidget>& part : TileParts)
        delete part.data();
    TileParts.clear();
}

// Tags the part with its tile index and routes its mouse events to eventFilter; the part is
// recorded so that clearTileParts deletes it on a rebuild.
void TAddFrm::watchMouse(QWidget* part, int index) {
    part->setProperty(TagProperty, index);
    part->installEventFilter(this);
    TileParts.emplace_back(part);
}

// Makes one tile's four labels in the content widget at the tile's y: icon, bold title, info line
// and a word-wrapped description. Positions are absolute; each label is placed below the one
// before it, not by a layout.
void TAddFrm::addTileParts(int index, const DeviceTile& tile) {
    const TileGeometry& g = Geometry;
    const int y = g.tileTop(index);
    const QString n = QString::number(index);

    auto* icon = new QLabel(DevicesContent);
    icon->setObjectName(QStringLiteral("TileIcon") + n);
    icon->setGeometry(g.scaled(TileGeometry::IconLeft), y + g.scaled(TileGeometry::IconTop),
                      g.scaled(TileGeometry::IconSize), g.scaled(TileGeometry::IconSize));
    icon->setAlignment(Qt::AlignCenter);
    // With no icon, the label stays empty and, when a problem was reported, its tooltip explains
    // it.
    if (!tile.icon.isNull())
        icon->setPixmap(QPixmap::fromImage(tile.icon));
    else if (!tile.iconProblem.isEmpty())
        icon->setToolTip(deviceIconMessage(tile.typeName, tile.iconProblem));
    icon->setAccessibleName(tile.PartID);

    auto* title = new QLabel(tile.PartID, DevicesContent);
    title->setObjectName(QStringLiteral("TileTitle") + n);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setToolTip(tile.PartIDFull);
    // adjustSize gives the title its own height, from which the info and the description are
    // placed.
    title->adjustSize();
    title->move(g.scaled(TileGeometry::TextLeft), y + g.scaled(TileGeometry::TitleTop));

    auto* info = new QLabel(tile.infoText(), DevicesContent);
    info->setObjectName(QStringLiteral("TileInfo") + n);
    const int infoHeight = info->sizeHint().height();
    info->setGeometry(g.scaled(TileGeometry::TextLeft), title->y() + title->height(),
                      g.scaled(TileGeometry::TextWidth), infoHeight);

    auto* desc = new QLabel(tile.Description, DevicesContent);
    desc->setObjectName(QStringLiteral("TileDesc") + n);
    desc->setWordWrap(true);
    desc->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    desc->setAutoFillBackground(true);
    // Tooltip colours set the description apart from the white background.
    QPalette tip = desc->palette();
    tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::WindowText, tip.color(QPalette::ToolTipText));
    desc->setPalette(tip);
    // The description takes the icon's height less title, info and gap, and never goes negative:
    // with scaled values 64, 16, 14 and 4 it gets 30.
    const int descHeight = std::max(0, g.scaled(TileGeometry::IconSize) - (title->height() + infoHeight) -
                                           g.scaled(TileGeometry::DescriptionGap));
    desc->setGeometry(g.scaled(TileGeometry::TextLeft), info->y() + infoHeight,
                      g.scaled(TileGeometry::TextWidth), descHeight);

    // Shown explicitly because children added to an already visible widget stay hidden until
    // shown.
    for (QWidget* part : {static_cast<QWidget*>(icon), static_cast<QWidget*>(title),
                          static_cast<QWidget*>(info), static_cast<QWidget*>(desc)}) {
        watchMouse(part, index);
        part->show();
    }
}

// Rebuilds from scratch: old parts go, the folder is rescanned with icons at the scaled icon size,
// and Built is reset so every tile is made again on demand.
void TAddFrm::BuildTiles() {
    clearTileParts();
    SelectedIndex = -1;
    Tiles.scan(DevicesDir, Geometry.scaled(TileGeometry::IconSize));
    Built.assign(std::size_t(Tiles.count()), false);

    // The content width is the box's width less both frame edges and the scroll bar, so tiles
    // never pass under the bar.
    const int frame = 2 * DevicesBox->frameWidth();
    const int viewportHeight = boxInsideHeight();
    const int width = DevicesBox->width() - frame - DevicesBox->verticalScrollBar()->sizeHint().width();
    NoDevLbl->setGeometry(0, 0, width, viewportHeight);
    NoDevLbl->setVisible(Tiles.isEmpty());
    // The content ends where a tile after the last would start; ScrollLbl sits there to pad below
    // the last tile, and the content is at least as tall as the view.
    const int end = Geometry.tileTop(Tiles.count());
    ScrollLbl->move(0, end);
    DevicesContent->resize(width, std::max(viewportHeight, end + ScrollLbl->sizeHint().height()));

    SelShp->setVisible(!Tiles.isEmpty());
    // A non-empty list starts with its first tile selected; an empty list keeps -1 and a hidden
    // frame.
    if (!Tiles.isEmpty())
        SelectedIndex = 0;
    ShowSelection();
    // Needed for the first view, because valueChanged fires only when the scroll value moves.
    showTilesInView();
}

int TAddFrm::boxInsideHeight() const {
    // Known from the box's fixed size before it is first laid out.
    return DevicesBox->height() - 2 * DevicesBox->frameWidth();
}

// E.g. with pitch 80, scroll value 200 and inside height 300: first = max(0, 200/80 - 1) = 1, last
// = 500/80 + 1 = 7, then clamped to count - 1.
void TAddFrm::showTilesInView() {
    if (Tiles.isEmpty())
        return;
    // The tiles in the box's view and one more on either side.
    const int top = DevicesBox->verticalScrollBar()->value();
    const int height = boxInsideHeight();
    const int first = std::max(0, top / Geometry.pitch() - 1);
    const int last = std::min(Tiles.count() - 1, (top + height) / Geometry.pitch() + 1);
    bool added = false;
    for (int k = first; k <= last; ++k) {
        if (Built[std::size_t(k)])
            continue;
        addTileParts(k, Tiles.tile(k));
        Built[std::size_t(k)] = true;
        added = true;
    }
    // New labels stack above the frame, so it is raised again to stay visible over them.
    if (added)
        SelShp->raise();
}

QString TAddFrm::SelectedDevice() const {
    if (SelectedIndex < 0 || SelectedIndex >= Tiles.count())
        return {};
    return Tiles.typeName(SelectedIndex);
}

// Cancel, closing the window or an empty selection give an empty list with no signal; otherwise
// the signal carries the same one-name list that is returned.
QStringList TAddFrm::chooseDevices() {
    if (exec() != QDialog::Accepted)
        return {};
    const QString name = SelectedDevice();
    if (name.isEmpty())
        return {};
    const QStringList names{name};
    emit devicesChosen(names);
    return names;
}

// A selection of -1 puts the frame at the first tile's place.
void TAddFrm::ShowSelection() {
    // Content coordinates: the frame scrolls with the tiles. The box is not
    // scrolled to bring the frame into view.
    SelShp->move(Geometry.scaled(TileGeometry::FrameMargin), Geometry.frameTop(std::max(SelectedIndex, 0)));
}

// The tile list decides which index is kept; the frame follows it.
void TAddFrm::ItemClick(int index) {
    SelectedIndex = Tiles.clampSelection(index);
    ShowSelection();
}

void TAddFrm::DevicesBoxMouseUp(int contentY) {
    // The content's own y already holds the scroll position.
    SelectedIndex = Geometry.rowAt(contentY, Tiles.count());
    ShowSelection();
}

// A double click on a tile or on the background adds the selection; the release before it has
// already selected the tile.
void TAddFrm::DevicesBoxDblClick() {
    accept();
}

// Only Up and Down are consumed, so other keys, Enter and Escape among them, still reach the
// focused control and the dialog.
bool TAddFrm::FormKeyDown(int key) {
    SelectedIndex = Tiles.selectionAfterKey(SelectedIndex, key);
    ShowSelection();
    return key == Qt::Key_Up || key == Qt::Key_Down;
}

// One filter serves the form, the box, its viewport, both buttons, the content and every tile
// part.
bool TAddFrm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        // A letter that the focused control passes on reaches the form once
        // more; handling it again selects the same tile.
        return FormKeyDown(static_cast<QKeyEvent*>(event)->key());
    case QEvent::MouseButtonPress:
        if (watched == DevicesContent || watched->property(TagProperty).isValid())
            return true; // the click happens on release
        break;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A tile part reacts to a click; the background to any button.
        if (const QVariant tag = watched->property(TagProperty); tag.isValid()) {
            // Any button's release on a part is consumed, but only the left button selects.
            if (mouse->button() == Qt::LeftButton)
                ItemClick(tag.toInt());
            return true;
        }
        if (watched == DevicesContent) {
            DevicesBoxMouseUp(mouse->position().toPoint().y());
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (watched == DevicesContent || watched->property(TagProperty).isValid()) {
            DevicesBoxDblClick();
            return true;
        }
        break;
    default:
        break;
    }
    // Anything not consumed above goes to the base tool window's filter.
    return ToolWindow::eventFilter(watched, event);
}
