#include "link/session/ui/AccessKeyEdit.h"

#include "editor/mainwindow/ui/GlyphLabel.h"

#include <QAction>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr char16_t Eye = 0xF06E;
constexpr char16_t EyeSlash = 0xF070;

QIcon glyphIcon(char16_t glyph, const QColor& colour) {
    constexpr int Size = 16;
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(GlyphLabel::glyphFont(Size - 2));
    painter.setPen(colour);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar(glyph)));
    return QIcon(pixmap);
}

} // namespace

AccessKeyEdit::AccessKeyEdit(QWidget* parent)
    : QLineEdit(parent) {
    setMaxLength(8);
    setEchoMode(QLineEdit::Password);
    ShowKeyAct = addAction(glyphIcon(Eye, palette().color(QPalette::Text)), QLineEdit::TrailingPosition);
    ShowKeyAct->setObjectName(QStringLiteral("ShowKeyAct"));
    ShowKeyAct->setCheckable(true);
    ShowKeyAct->setText(QStringLiteral("Show the access key"));
    ShowKeyAct->setToolTip(ShowKeyAct->text());
    connect(ShowKeyAct, &QAction::toggled, this, [this](bool shown) {
        setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        ShowKeyAct->setIcon(glyphIcon(shown ? EyeSlash : Eye, palette().color(QPalette::Text)));
        ShowKeyAct->setText(shown ? QStringLiteral("Hide the access key")
                                  : QStringLiteral("Show the access key"));
        ShowKeyAct->setToolTip(ShowKeyAct->text());
    });
}
