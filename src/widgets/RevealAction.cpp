/*
 * Adds a checkable action at the trailing end of a line edit. Toggling it switches the echo mode
 * between masked and plain, and sets the icon and tooltip to match. The icon is an icon-font glyph
 * drawn into a small transparent pixmap. The action is owned by the edit, and the edit starts
 * masked.
 */
#include "widgets/RevealAction.h"

#include "widgets/GlyphLabel.h"

#include <QAction>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

namespace {

// Eye is drawn while the text is masked, EyeSlash while it is shown.
constexpr char16_t Eye = 0xF06E;
constexpr char16_t EyeSlash = 0xF070;

QIcon glyphIcon(char16_t glyph, const QColor& color) {
    constexpr int Size = 16;
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(GlyphLabel::glyphFont(Size - 2));
    painter.setPen(color);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar(glyph)));
    return QIcon(pixmap);
}

} // namespace

QAction* addRevealAction(QLineEdit& edit, const QString& objectName) {
    auto* action = new QAction(&edit);
    action->setObjectName(objectName);
    action->setCheckable(true);
    // A toggle whose checked state says that the text is shown.
    action->setText(QStringLiteral("Show what was typed"));
    // The colour is read once and captured by value, so a later palette change leaves the icons as
    // they were drawn.
    const QColor color = edit.palette().color(QPalette::Text);
    const auto show = [&edit, action, color](bool shown) {
        edit.setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        action->setIcon(glyphIcon(shown ? EyeSlash : Eye, color));
        action->setToolTip(shown ? QStringLiteral("Hide what was typed")
                                 : QStringLiteral("Show what was typed"));
    };
    // This first call masks the edit; the toggled connection only runs on later changes of the
    // check state.
    show(false);
    QObject::connect(action, &QAction::toggled, &edit, show);
    edit.addAction(action, QLineEdit::TrailingPosition);
    return action;
}
