/*
 * Builds a fixed-size warning dialog: a warning icon, a wrapped explanation, a read-only text box
 * holding one entry per line, and an OK button that accepts the dialog. Callers fill the box with
 * setLines and can read it back with lines(), since the text box is the only store of the list.
 * setReadingDirection changes how the box lays out its text. Each time the dialog is shown it
 * centres itself and plays Sound.
 */
#include "editor/chains/ui/LowEEFrm.h"

#include "widgets/CentreOnScreen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextOption>
#include <QVBoxLayout>

TLowEEFrm::TLowEEFrm(Workspace& workspace, QWidget* parent)
    : ToolWindow(workspace, parent)
    , Sound([] { QApplication::beep(); })
    , Img(new QLabel(this))
    , Lbl(new QLabel(
          QStringLiteral("Low EEPROM error. Below commands can not be saved to device because there is "
                         "not enough space into deivce EEPROM. Note that this commands can not be saved "
                         "to project file too."),
          this))
    , Btn(new QPushButton(QStringLiteral("OK"), this))
    , Mem(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("LowEEFrm"));
    setWindowFlags(DialogFrame);
    setWindowTitle(QStringLiteral("Warning"));
    Img->setObjectName(QStringLiteral("Img"));
    Img->setFixedSize(32, 32);
    Img->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    Lbl->setObjectName(QStringLiteral("Lbl"));
    Lbl->setWordWrap(true);
    Lbl->setBuddy(Mem);
    Btn->setObjectName(QStringLiteral("Btn"));
    Btn->setDefault(true);
    Mem->setObjectName(QStringLiteral("Mem"));
    Mem->setReadOnly(true);
    // Lines are not wrapped, so each entry stays on one line, and both scroll bars stay on so
    // their appearance never changes the box's size.
    Mem->setLineWrapMode(QPlainTextEdit::NoWrap);
    Mem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Mem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Mem->setMinimumSize(460, 160);

    auto* top = new QHBoxLayout;
    top->addWidget(Img, 0, Qt::AlignTop);
    top->addWidget(Lbl, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Btn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addLayout(top);
    layout->addWidget(Mem, 1);
    layout->addLayout(bottom);
    // With a fixed size constraint the dialog takes its layout's size hint and cannot be resized;
    // the box's 460 by 160 minimum sets its smallest extent.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // OK closes the dialog as accepted; this is the dialog's only button.
    connect(Btn, &QPushButton::clicked, this, &QDialog::accept);
}

void TLowEEFrm::setLines(const QStringList& lines) {
    Mem->setPlainText(lines.join(QLatin1Char('\n')));
}

QStringList TLowEEFrm::lines() const {
    const QString text = Mem->toPlainText();
    // Splitting empty text would give one empty entry, so empty text reads back as no lines;
    // setLines with an empty list, or with a single empty line, both read back as an empty list.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TLowEEFrm::setReadingDirection(Qt::LayoutDirection direction) {
    Mem->setLayoutDirection(direction);
    // The widget's layout direction only mirrors the widget; the text's direction and its
    // alignment come from the document's default text option, so that option is copied, changed
    // and set back.
    QTextOption option = Mem->document()->defaultTextOption();
    option.setTextDirection(direction);
    option.setAlignment(direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    Mem->document()->setDefaultTextOption(option);
}

void TLowEEFrm::showEvent(QShowEvent* event) {
    // The base handler runs first, so ToolWindow's own handling of the show is kept before the
    // dialog centres itself and sounds.
    ToolWindow::showEvent(event);
    centreOnScreen(*this);
    // Sound may have been emptied, and calling an empty std::function would throw, so it is
    // checked first.
    if (Sound)
        Sound();
}
