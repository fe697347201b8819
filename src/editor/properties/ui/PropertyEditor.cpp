#include "editor/properties/ui/PropertyEditor.h"

#include "common/WrapText.h"
#include "editor/properties/PanelLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <vector>

namespace {

// Pop-up hints are wrapped to this width in pixels.
constexpr int PopupHintWidth = 300;

QString popupHint(const QString& text, const QWidget* panel) {
    const QFontMetrics metrics(panel->font());
    return WrapText(text, PopupHintWidth,
                    [&metrics](const QString& line) { return metrics.horizontalAdvance(line); })
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString controlName(const QString& typeName, int index, const char* suffix) {
    return QStringLiteral("Dev") + typeName + QStringLiteral("Prop") + QString::number(index) +
           QLatin1String(suffix);
}

// The description for the pop-ups of check boxes and labels; an unavailable
// property tells why.
QString popupText(const PropertyField& field, const QString& hint) {
    return field.isAvailable() ? field.texts().Desc : hint;
}

// A caption of this many characters is wider than a label's room (each
// character takes a pixel at least): a label shows no more of it, and a
// longer caption is measured by its start alone. Most are wider already
// after the first few characters.
constexpr qsizetype MeasuredCharacters = PropertyEditor::ControlLeft;
constexpr qsizetype FirstMeasuredCharacters = 32;

// A control that shows a caption of the definition. Showing thousands of
// them must not lay out every caption in full nor wrap every description:
// the control's size is measured once on the start of its text (the height
// of one line does not depend on its length), again only when its font or
// style changes, and its pop-up is wrapped when it is first asked for.
// Screen readers get the whole caption and the pop-up's text at once.
template <typename Base> class CaptionControl : public Base {
public:
    // The control shows the caption's first `shownLength` characters.
    // `captionInPopup`: a caption cut where the room ends heads the pop-up.
    CaptionControl(const QString& caption, qsizetype shownLength, const QString& popup, bool captionInPopup,
                   QWidget* panel)
        : Base(caption.left(shownLength), panel)
        , Caption(caption)
        , Popup(popup)
        , CaptionInPopup(captionInPopup) {
        if (Caption.size() > shownLength)
            this->setAccessibleName(Caption);
        this->setStatusTip(Popup);
        this->setAccessibleDescription(Popup);
    }

    // The size the shown text would take, its width measured on its start
    // as far as the room of a label needs.
    QSize naturalSize() {
        if (Natural.isValid())
            return Natural;
        const QString shown = this->text();
        for (const qsizetype length : {FirstMeasuredCharacters, MeasuredCharacters}) {
            if (shown.size() <= length) {
                Natural = this->sizeHint();
                break;
            }
            this->setText(shown.left(length));
            Natural = this->sizeHint();
            this->setText(shown);
            if (Natural.width() > PropertyEditor::LabelWidth)
                break;
        }
        return Natural;
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip && !PopupMade) {
            PopupMade = true;
            const bool cut =
                Caption.size() > this->text().size() || naturalSize().width() > PropertyEditor::LabelWidth;
            const QString caption = CaptionInPopup && cut ? Caption : QString();
            const QString popup = popupHint(Popup, this);
            this->setToolTip(caption.isEmpty() || popup.isEmpty() ? caption + popup
                                                                  : caption + QLatin1Char('\n') + popup);
        } else if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            Natural = QSize();
            PopupMade = false;
        }
        return Base::event(event);
    }

private:
    QString Caption;
    QString Popup;
    bool CaptionInPopup;
    QSize Natural;
    bool PopupMade = false;
};

// The caption left of an edit or a row of lists. The room ends where the
// controls begin; a longer caption is cut there, and its pop-up then shows
// the whole caption above the description.
class RowLabel : public CaptionControl<QLabel> {
public:
    RowLabel(const PropertyField& field, const QString& typeName, const QString& hint, QWidget* panel,
             QWidget* buddy)
        : CaptionControl(field.texts().Name + QLatin1Char(':'), MeasuredCharacters, popupText(field, hint),
                         true, panel) {
        // The caption as the definition writes it, never read as markup.
        setTextFormat(Qt::PlainText);
        setObjectName(controlName(typeName, field.index(), "Lbl"));
        setBuddy(buddy);
    }
    int place(int top) {
        const QSize natural = naturalSize();
        setGeometry(PropertyEditor::Margin, top + 3, std::min(natural.width(), PropertyEditor::LabelWidth),
                    natural.height());
        return geometry().bottom();
    }
};

class CheckEditor : public PropertyEditor {
public:
    CheckEditor(const PropertyField& field, const QString& typeName, const QString& hint, QWidget* panel)
        : PropertyEditor(field, hint, panel)
        , Box(new CaptionControl<QCheckBox>(field.texts().Name, field.texts().Name.size(),
                                            popupText(field, hint), false, panel)) {
        Box->setObjectName(controlName(typeName, field.index(), "Chk"));
        Box->setEnabled(field.isAvailable());
        connect(Box, &QCheckBox::clicked, this, [this] { emit commitRequested(this, false); });
        watchFocus(Box, true);
    }
    void display(const PropertyValue& value) override { Box->setChecked(value.checked); }
    void displayNothing() override { Box->setChecked(false); }
    PropertyValue value() const override {
        PropertyValue v;
        v.checked = Box->isChecked();
        return v;
    }
    int place(int top, int panelWidth) override {
        Box->setGeometry(Margin, top, std::max(0, panelWidth - 2 * Margin), Box->naturalSize().height());
        return Box->geometry().bottom();
    }
    int rowShift() const override { return -4; }

private:
    CaptionControl<QCheckBox>* Box;
};

class ComboSetEditor : public PropertyEditor {
public:
    ComboSetEditor(const PropertyField& field, const QString& typeName, const QString& hint, QWidget* panel)
        : PropertyEditor(field, hint, panel) {
        // An unavailable set still gets one (disabled) list, so its row shows.
        const size_t count = std::max<size_t>(1, field.groups().size());
        for (size_t j = 0; j < count; ++j) {
            auto* combo = new QComboBox(panel);
            combo->setObjectName(controlName(typeName, field.index(), "Cmb") + QString::number(j));
            combo->setEditable(false);
            combo->setStatusTip(hint);
            combo->setEnabled(field.isAvailable());
            // Only the first list has the label as its buddy: the others say
            // which part of the property they are.
            combo->setAccessibleName(
                count > 1 ? QStringLiteral("%1 (%2 of %3)").arg(field.texts().Name).arg(j + 1).arg(count)
                          : field.texts().Name);
            if (j < field.groups().size())
                combo->addItems(field.groups()[j].items);
            connect(combo, &QComboBox::currentIndexChanged, this,
                    [this] { emit commitRequested(this, false); });
            watchFocus(combo, true);
            Combos.push_back(combo);
        }
        Label = new RowLabel(field, typeName, hint, panel, Combos.front());
    }
    void display(const PropertyValue& value) override {
        for (size_t j = 0; j < Combos.size(); ++j)
            Combos[j]->setCurrentIndex(j < value.choices.size() ? value.choices[j] : -1);
    }
    void displayNothing() override {
        for (QComboBox* combo : Combos)
            combo->setCurrentIndex(-1);
    }
    PropertyValue value() const override {
        PropertyValue v;
        for (const QComboBox* combo : Combos)
            v.choices.push_back(combo->currentIndex());
        return v;
    }
    int place(int top, int panelWidth) override {
        const int c = int(Combos.size());
        int bottom = Label->place(top);
        for (int j = 0; j < c; ++j) {
            const PanelLayout::Span span = PanelLayout::comboInRow(panelWidth, c, j);
            Combos[j]->setGeometry(span.left, top, std::max(0, span.width), Combos[j]->sizeHint().height());
            bottom = std::max(bottom, Combos[j]->geometry().bottom());
        }
        return bottom;
    }

private:
    std::vector<QComboBox*> Combos;
    RowLabel* Label = nullptr;
};

class EditEditor : public PropertyEditor {
public:
    EditEditor(const PropertyField& field, const QString& typeName, const QString& hint, QWidget* panel)
        : PropertyEditor(field, hint, panel)
        , Edit(new QLineEdit(panel)) {
        Edit->setObjectName(controlName(typeName, field.index(), "Edt"));
        Edit->setEnabled(field.isAvailable());
        Edit->setStatusTip(hint);
        if (field.maxLength() > 0)
            Edit->setMaxLength(field.maxLength());
        Label = new RowLabel(field, typeName, hint, panel, Edit);
        connect(Edit, &QLineEdit::textEdited, this, &PropertyEditor::typing);
        watchFocus(Edit, false);
    }
    void display(const PropertyValue& value) override { Edit->setText(value.text); }
    void displayNothing() override { Edit->clear(); }
    PropertyValue value() const override {
        PropertyValue v;
        v.text = Edit->text();
        return v;
    }
    bool isEdit() const override { return true; }
    void setHint(const QString& hint) override {
        PropertyEditor::setHint(hint);
        Edit->setStatusTip(hint);
    }
    int place(int top, int panelWidth) override {
        Edit->setGeometry(ControlLeft, top, std::max(0, PanelLayout::stretchedWidth(panelWidth, ControlLeft)),
                          Edit->sizeHint().height());
        return std::max(Label->place(top), Edit->geometry().bottom());
    }

private:
    QLineEdit* Edit;
    RowLabel* Label = nullptr;
};

} // namespace

PropertyEditor::PropertyEditor(const PropertyField& field, const QString& hint, QObject* parent)
    : QObject(parent)
    , Field(field)
    , Hint(hint) {}

void PropertyEditor::show(const PropertyValue& value) {
    Shown = value;
    display(value);
}

void PropertyEditor::clear() {
    Shown.reset();
    displayNothing();
}

void PropertyEditor::showAgain() {
    if (Shown)
        display(*Shown);
    else
        displayNothing();
}

void PropertyEditor::watchFocus(QWidget* control, bool clearsHintOnExit) {
    control->installEventFilter(this);
    if (clearsHintOnExit)
        ClearOnExit.append(control);
}

bool PropertyEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && isEdit()) {
        // Enter stores the edit and goes no further (no default button).
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit commitRequested(this, true);
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        emit hintRequested(Hint);
    } else if (event->type() == QEvent::FocusOut) {
        if (ClearOnExit.contains(watched))
            emit hintCleared();
        else
            emit focusLeft(this);
    }
    return QObject::eventFilter(watched, event);
}

PropertyEditor* makePropertyEditor(const PropertyField& field, const QString& typeName, const QString& hint,
                                   QWidget* panel) {
    switch (field.kind()) {
    case PropertyField::Kind::Check:
        return new CheckEditor(field, typeName, hint, panel);
    case PropertyField::Kind::ComboSet:
        return new ComboSetEditor(field, typeName, hint, panel);
    case PropertyField::Kind::Text8:
    case PropertyField::Kind::Text16:
    case PropertyField::Kind::Number:
        break;
    }
    return new EditEditor(field, typeName, hint, panel);
}
