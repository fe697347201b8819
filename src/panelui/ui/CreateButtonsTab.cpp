/*
 * Builds the "Create Buttons" tab and keeps its Generate button in step with the choices. Choosing
 * a type runs ShowSchemeFields, which reads the type's template from the maker's definitions and
 * shows one device row per role and one text row per variable, up to the fixed maxima. Any change
 * to any choice runs ButtonSchemeCmbChange, which enables the button only when
 * ButtonMaker::missing and the template check find nothing lacking. A click has the maker make and
 * insert the line, then shows a notice for NoticeTime. SchemeDevLst, SchemeVarLst and SchemeValid
 * are the state these steps share.
 */
#include "panelui/ui/CreateButtonsTab.h"

#include "common/EditorPrompts.h"
#include "panelui/buttons/ButtonTypeList.h"
#include "panelui/maker/UiMaker.h"
#include "panelui/script/ScriptLayout.h"
#include "panelui/ui/ButtonIcons.h"
#include "workspace/ui/ToolWindow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Sets the width of the icon grid; with 105 icons it has (105 + 9) / 10 = 11 rows.
constexpr int IconColumns = 10;

// A choice whose list drops down as a grid of its own size, below the
// choice (a combo box sizes its list by rows otherwise).
class GridCombo : public QComboBox {
public:
    using QComboBox::QComboBox;

    // The base class opens the popup first, so only its geometry is replaced here. The popup takes
    // its own size hint, which is the grid's fixed size. It is placed just under the combo, moved
    // above it when it would pass the bottom of the screen's free area, and shifted left so its
    // right edge stays on that screen.
    void showPopup() override {
        QComboBox::showPopup();
        QWidget* popup = view()->parentWidget();
        QRect place(mapToGlobal(QPoint(0, height())), popup->sizeHint());
        if (const QScreen* s = screen()) {
            const QRect free = s->availableGeometry();
            if (place.bottom() > free.bottom())
                place.moveBottom(mapToGlobal(QPoint(0, 0)).y());
            // Keeps the left edge where it is unless that would push the right edge past the free
            // area.
            place.moveLeft(std::min(place.left(), free.right() - place.width()));
        }
        popup->setGeometry(place);
    }
};

// For example, a role "Light" labels its row "Light:".
QString rowLabel(const QString& name) {
    return name + QLatin1Char(':');
}

// For example, the names a and b give "a", "b" with each name in double quotes; the callers only
// pass lists that are not empty.
QString quotedList(const QStringList& names) {
    return QLatin1Char('"') + names.join(QStringLiteral("\", \"")) + QLatin1Char('"');
}

// Names the macros still in a made line, and the roles and variables of the
// type that have no row, whose macros stay for that reason.
QString unexpandedWarning(const MadeButton& made) {
    // The macros are listed one per line. The sentence about roles or variables without a row is
    // added only when there are some, and the advice about letter case always closes the message.
    QString text = QStringLiteral("The button line still holds macros that were not expanded:\n%1\n"
                                  "It is inserted as it is.")
                       .arg(made.unexpanded.join(QLatin1Char('\n')));
    QStringList beyond;
    if (!made.rolesBeyondRows.isEmpty())
        beyond << QStringLiteral("roles %1").arg(quotedList(made.rolesBeyondRows));
    if (!made.variablesBeyondRows.isEmpty())
        beyond << QStringLiteral("variables %1").arg(quotedList(made.variablesBeyondRows));
    if (!beyond.isEmpty())
        text +=
            QStringLiteral("\nThe button type has more roles or variables than there are rows; these have "
                           "none: %1.")
                .arg(beyond.join(QStringLiteral(", ")));
    return text +
           QStringLiteral("\nCheck the letter case of the roles in the button type and what the chosen "
                          "devices define.");
}

} // namespace

// The prompts start as the ones given and can be swapped later through setPrompts. Every control
// is a child of the tab.
CreateButtonsTab::CreateButtonsTab(UiMaker& maker, ToolWindow& window, EditorPrompts& prompts,
                                   QAbstractItemModel& choices, QWidget* parent)
    : QWidget(parent)
    , Maker(maker)
    , Window(window)
    , Prompts(&prompts)
    , ButtonIconCmb(new GridCombo(this))
    , ButtonGroupCmb(new QComboBox(this))
    , ButtonSchemeCmb(new QComboBox(this))
    , ButtonMakeBtn(new QPushButton(QStringLiteral("Generate Button"), this))
    , IntentLbl(new QLabel(QStringLiteral("Button created successfully. "), this))
    , IntentTim(new QTimer(this)) {
    setObjectName(QStringLiteral("ButtonTab"));
    // Every control gets its object name. Only a non-empty hint also sets the tooltip and the
    // window's hover hint.
    auto hinted = [&window](QWidget* control, const char* name, const QString& hint) {
        control->setObjectName(QLatin1String(name));
        if (hint.isEmpty())
            return;
        control->setToolTip(hint);
        window.hintOnHover(control, hint);
    };
    hinted(ButtonIconCmb, "ButtonIconCmb", QStringLiteral("Specifies the button icon."));
    hinted(ButtonGroupCmb, "ButtonGroupCmb", QStringLiteral("Specifies the button group."));
    hinted(ButtonSchemeCmb, "ButtonSchemeCmb", QString());
    // Its hint (set below with the button's state) says what is missing.
    ButtonMakeBtn->setObjectName(QStringLiteral("ButtonMakeBtn"));

    // Entry i shows icon i, without a caption; a screen reader names it.
    ButtonIconCmb->setIconSize(QSize(ButtonIcons::Size, ButtonIcons::Size));
    // Entry i holds icon i, so the combo's current index is the icon index that request sends.
    for (int i = 0; i < ButtonIcons::count(); ++i) {
        ButtonIconCmb->addItem(ButtonIcons::icon(i), QString());
        ButtonIconCmb->setItemData(i, QStringLiteral("Icon %1").arg(i), Qt::AccessibleTextRole);
    }
    // The icons drop down as a grid, ten to a row, all of them at once.
    auto* grid = new QListView(ButtonIconCmb);
    grid->setViewMode(QListView::IconMode);
    grid->setFlow(QListView::LeftToRight);
    grid->setWrapping(true);
    grid->setMovement(QListView::Static);
    grid->setUniformItemSizes(true);
    grid->setIconSize(QSize(ButtonIcons::Size, ButtonIcons::Size));
    const int cell = ButtonIcons::Size + 8;
    grid->setGridSize(QSize(cell, cell));
    ButtonIconCmb->setView(grid);
    // Rounds up, so a partly filled last row still gets a whole row of cells.
    const int gridRows = (ButtonIcons::count() + IconColumns - 1) / IconColumns;
    // Allows for the view's frame on both sides, plus 4 spare pixels.
    const int frame = 2 * grid->frameWidth() + 4;
    // A fixed size large enough for every cell, so the grid never scrolls; showPopup sizes the
    // popup from this.
    grid->setFixedSize(IconColumns * cell + frame, gridRows * cell + frame);
    ButtonIconCmb->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (const ScriptLayout::ButtonGroup& group : ScriptLayout::ButtonGroups)
        ButtonGroupCmb->addItem(QLatin1String(group.name));
    ButtonSchemeCmb->setMinimumContentsLength(32);
    ButtonSchemeCmb->setMaxVisibleItems(20);
    // Nothing is chosen at first.
    for (QComboBox* combo : {ButtonIconCmb, ButtonGroupCmb, ButtonSchemeCmb})
        combo->setCurrentIndex(-1);

    // The '&' in each label gives it an Alt shortcut, and the buddy sends that shortcut's focus to
    // the combo.
    auto* choice = new QFormLayout;
    const struct {
        const char* label;
        QComboBox* combo;
    } rows[] = {{"&Icon:", ButtonIconCmb}, {"&Group:", ButtonGroupCmb}, {"&Type:", ButtonSchemeCmb}};
    for (const auto& r : rows) {
        auto* label = new QLabel(QLatin1String(r.label), this);
        label->setBuddy(r.combo);
        choice->addRow(label, r.combo);
    }

    auto* devices = new QGridLayout;
    // Rows are made once for the most roles a type may have and stay hidden until ShowSchemeFields
    // shows as many as the chosen type needs. They all use the shared choices model, so a rebuilt
    // list reaches every row.
    for (int i = 0; i < ButtonTemplate::MaxRoles; ++i) {
        BtnDevLbl[i] = new QLabel(QStringLiteral("Device %1:").arg(i), this);
        BtnDevLbl[i]->setObjectName(QStringLiteral("BtnDevLbl%1").arg(i));
        BtnDevCmb[i] = new QComboBox(this);
        BtnDevCmb[i]->setObjectName(QStringLiteral("BtnDevCmb%1").arg(i));
        BtnDevCmb[i]->setModel(&choices);
        BtnDevCmb[i]->setCurrentIndex(-1);
        BtnDevCmb[i]->setMinimumContentsLength(30);
        BtnDevCmb[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        BtnDevLbl[i]->setBuddy(BtnDevCmb[i]);
        devices->addWidget(BtnDevLbl[i], i, 0);
        devices->addWidget(BtnDevCmb[i], i, 1);
        // Choosing or clearing a device re-checks what is still missing.
        connect(BtnDevCmb[i], &QComboBox::currentIndexChanged, this,
                &CreateButtonsTab::ButtonSchemeCmbChange);
    }
    auto* variables = new QGridLayout;
    for (int i = 0; i < ButtonTemplate::MaxVariables; ++i) {
        BtnVarLbl[i] = new QLabel(QStringLiteral("Variable %1:").arg(i), this);
        BtnVarLbl[i]->setObjectName(QStringLiteral("BtnVarLbl%1").arg(i));
        BtnVarEdt[i] = new QLineEdit(this);
        BtnVarEdt[i]->setObjectName(QStringLiteral("BtnVarEdt%1").arg(i));
        BtnVarLbl[i]->setBuddy(BtnVarEdt[i]);
        variables->addWidget(BtnVarLbl[i], i, 0);
        variables->addWidget(BtnVarEdt[i], i, 1);
        // Every keystroke in a variable re-checks what is still missing.
        connect(BtnVarEdt[i], &QLineEdit::textChanged, this, &CreateButtonsTab::ButtonSchemeCmbChange);
    }
    // The device names are long: their choices take the width there is.
    devices->setColumnStretch(1, 1);
    variables->setColumnStretch(1, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(choice);
    top->addStretch();
    auto* rowsBox = new QHBoxLayout;
    // The device column gets three parts of the width and the variable column two.
    rowsBox->addLayout(devices, 3);
    rowsBox->addSpacing(12);
    rowsBox->addLayout(variables, 2);
    auto* make = new QHBoxLayout;
    make->addStretch();
    make->addWidget(ButtonMakeBtn);

    IntentLbl->setObjectName(QStringLiteral("IntentLbl"));
    IntentLbl->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));
    IntentLbl->setAlignment(Qt::AlignCenter);
    // The notice comes and goes without moving the rows above it.
    QSizePolicy keep = IntentLbl->sizePolicy();
    // A hidden notice keeps its space in the layout.
    keep.setRetainSizeWhenHidden(true);
    IntentLbl->setSizePolicy(keep);
    IntentLbl->hide();
    IntentTim->setObjectName(QStringLiteral("IntentTim"));
    // The timer acts as a one-shot: IntentTimTimer stops it at its first timeout, and each click
    // starts it again.
    IntentTim->setInterval(NoticeTime);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(rowsBox);
    layout->addStretch();
    layout->addLayout(make);
    layout->addWidget(IntentLbl);

    connect(ButtonIconCmb, &QComboBox::currentIndexChanged, this, &CreateButtonsTab::ButtonSchemeCmbChange);
    connect(ButtonGroupCmb, &QComboBox::currentIndexChanged, this, &CreateButtonsTab::ButtonSchemeCmbChange);
    // The rows must be rebuilt before the check, because the check reads the new type's role and
    // variable lists.
    connect(ButtonSchemeCmb, &QComboBox::currentIndexChanged, this, [this] {
        ShowSchemeFields();
        ButtonSchemeCmbChange();
    });
    connect(ButtonMakeBtn, &QPushButton::clicked, this, &CreateButtonsTab::ButtonMakeBtnClick);
    connect(IntentTim, &QTimer::timeout, this, &CreateButtonsTab::IntentTimTimer);
    // Hides all rows and sets the button's state and hint for the empty choices.
    ShowSchemeFields();
    ButtonSchemeCmbChange();
}

// Signals are blocked while the list is refilled, so that clear, addItems and the reset do not
// each run ShowSchemeFields on a half-built list. It runs once, after the block. A type's index is
// its position in names(lines), and readTemplate takes that index against the same lines.
void CreateButtonsTab::DefineTabHide() {
    {
        const QSignalBlocker block(ButtonSchemeCmb);
        ButtonSchemeCmb->clear();
        ButtonSchemeCmb->addItems(ButtonTypes::names(Maker.definitions().lines()));
        ButtonSchemeCmb->setCurrentIndex(-1);
    }
    ShowSchemeFields();
    ButtonSchemeCmbChange();
}

// Blocked signals stop each reset from running the check; it runs once at the end.
void CreateButtonsTab::deviceChoicesRebuilt() {
    for (QComboBox* combo : BtnDevCmb) {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(-1);
    }
    ButtonSchemeCmbChange();
}

// Roles past the number of rows get no row; the maker reports them back in rolesBeyondRows.
int CreateButtonsTab::shownRoles() const {
    return std::min(int(SchemeDevLst.size()), ButtonTemplate::MaxRoles);
}

int CreateButtonsTab::shownVariables() const {
    return std::min(int(SchemeVarLst.size()), ButtonTemplate::MaxVariables);
}

// An unchosen combo gives -1. devices and texts hold only the shown rows, in the order of the
// type's roles and variables.
ButtonRequest CreateButtonsTab::request() const {
    ButtonRequest r;
    r.icon = ButtonIconCmb->currentIndex();
    r.group = ButtonGroupCmb->currentIndex();
    r.type = ButtonSchemeCmb->currentIndex();
    for (int i = 0; i < shownRoles(); ++i)
        r.devices.append(BtnDevCmb[i]->currentIndex());
    for (int i = 0; i < shownVariables(); ++i)
        r.texts.append(BtnVarEdt[i]->text());
    return r;
}

void CreateButtonsTab::ButtonSchemeCmbChange() {
    // Only the names of the shown rows are passed, so roles and variables that have no row are
    // never asked for.
    QStringList wanted = ButtonMaker::missing(request(), SchemeDevLst.mid(0, shownRoles()),
                                              SchemeVarLst.mid(0, shownVariables()));
    // A type is chosen, but its definition could not be read.
    if (ButtonSchemeCmb->currentIndex() >= 0 && !SchemeValid)
        wanted << QStringLiteral("a button type whose definition can be read");
    ButtonMakeBtn->setEnabled(wanted.isEmpty());
    const QString hint = ButtonMaker::generateHint(wanted);
    ButtonMakeBtn->setToolTip(hint);
    Window.hintOnHover(ButtonMakeBtn, hint);
}

// Hides every row and clears the shared state first. A type that cannot be read then leaves no
// rows and SchemeValid false, and ButtonSchemeCmbChange turns that into a missing item.
void CreateButtonsTab::ShowSchemeFields() {
    for (int i = 0; i < ButtonTemplate::MaxRoles; ++i) {
        BtnDevLbl[i]->hide();
        BtnDevCmb[i]->hide();
    }
    for (int i = 0; i < ButtonTemplate::MaxVariables; ++i) {
        BtnVarLbl[i]->hide();
        BtnVarEdt[i]->hide();
    }
    SchemeValid = false;
    SchemeDevLst.clear();
    SchemeVarLst.clear();
    const int type = ButtonSchemeCmb->currentIndex();
    if (type < 0)
        return;
    const std::optional<QString> templ = ButtonTypes::readTemplate(Maker.definitions().lines(), type);
    if (!templ) {
        Prompts->error(ButtonTypes::InvalidData);
        return;
    }
    SchemeValid = true;
    SchemeDevLst = ButtonTemplate::roles(*templ);
    SchemeVarLst = ButtonTemplate::variables(*templ);
    // Each new row starts empty. The blockers keep these resets from running the check row by row;
    // the callers run it afterwards.
    for (int i = 0; i < shownRoles(); ++i) {
        BtnDevLbl[i]->setText(rowLabel(SchemeDevLst[i]));
        const QSignalBlocker block(BtnDevCmb[i]);
        BtnDevCmb[i]->setCurrentIndex(-1);
        BtnDevLbl[i]->show();
        BtnDevCmb[i]->show();
    }
    for (int i = 0; i < shownVariables(); ++i) {
        BtnVarLbl[i]->setText(rowLabel(SchemeVarLst[i]));
        const QSignalBlocker block(BtnVarEdt[i]);
        BtnVarEdt[i]->clear();
        BtnVarLbl[i]->show();
        BtnVarEdt[i]->show();
    }
}

// On failure only the error is shown; devicesOutdated asks the window to make the device list
// again. Unexpanded macros give a warning but the line is still inserted. All choices stay set for
// the next button.
void CreateButtonsTab::ButtonMakeBtnClick() {
    const MadeButton made = Maker.makeButton(request());
    if (!made.ok()) {
        Prompts->error(made.problem);
        if (made.devicesOutdated)
            emit choicesOutdated();
        return;
    }
    if (!made.unexpanded.isEmpty())
        Prompts->warn(unexpandedWarning(made));
    Maker.insertButton(made);
    // A second click while the notice is shown restarts its two seconds.
    IntentLbl->show();
    IntentTim->start();
}

void CreateButtonsTab::IntentTimTimer() {
    IntentLbl->hide();
    IntentTim->stop();
}
