#include "editor/properties/ui/PropertyPanel.h"

#include "editor/project/Project.h"
#include "editor/properties/PropertyTable.h"
#include "editor/properties/ui/PropertyEditor.h"
#include "editor/script/FormulaBudget.h"
#include "editor/script/RunExpression.h"

#include <QResizeEvent>

PropertyPanel::PropertyPanel(Project& project, ScriptHost& host, std::shared_ptr<const PropertyTable> table,
                             int subItem, QWidget* parent)
    : QWidget(parent)
    , Proj(project)
    , Host(host)
    , Table(std::move(table))
    , SubItem(subItem) {
    const PropertyGroup* group = Table->group(subItem);
    setObjectName(QStringLiteral("Dev") + Table->typeName() + QStringLiteral("Props") +
                  (group ? group->ident : QStringLiteral("G")) + QStringLiteral("Pnl"));
    if (group) {
        for (const int i : group->fields) {
            if (Editors.size() % RowsPerBlock == 0)
                Blocks.push_back(new QWidget(this));
            const PropertyField& field = Table->fields()[i];
            const QString hint = field.hintNeedsFormulas() ? field.texts().Desc : field.hint(Host);
            PropertyEditor* editor = makePropertyEditor(field, Table->typeName(), hint, Blocks.back());
            connect(editor, &PropertyEditor::commitRequested, this, &PropertyPanel::commit);
            connect(editor, &PropertyEditor::focusLeft, this, [this](PropertyEditor* e) {
                // Leaving an edit stores it only when something was typed.
                if (IsPropertyChanging)
                    commit(e, false);
            });
            connect(editor, &PropertyEditor::typing, this, [this] {
                if (!Filling)
                    setPropertyChanging(true);
            });
            connect(editor, &PropertyEditor::hintRequested, this, &PropertyPanel::describe);
            connect(editor, &PropertyEditor::hintCleared, this, [this] { emit describe(QString()); });
            Editors.push_back(editor);
        }
    }
    relayout();
}

PropertyPanel::~PropertyPanel() {
    // The editors go first, so that no focus change of a dying control
    // reaches a half-destroyed panel.
    for (PropertyEditor* editor : Editors) {
        editor->disconnect();
        delete editor;
    }
}

void PropertyPanel::showDevice(int deviceIndex) {
    Device = deviceIndex;
    Shown = Proj.isDeviceIndex(Device) ? &Proj.device(Device) : nullptr;
    for (PropertyEditor* editor : Editors)
        fill(editor);
    setPropertyChanging(false);
}

void PropertyPanel::completeHints(const FormulaBudget& budget) {
    for (; HintsDone < Editors.size(); ++HintsDone) {
        if (budget.cutShort())
            return;
        PropertyEditor* editor = Editors[HintsDone];
        if (!editor->field().hintNeedsFormulas())
            continue;
        const QString hint = editor->field().hint(Host);
        if (budget.cutShort())
            return; // tried again, from here, at the next showing
        editor->setHint(hint);
    }
}

void PropertyPanel::fill(PropertyEditor* editor) {
    Filling = true;
    std::optional<PropertyValue> value;
    if (Proj.isDeviceIndex(Device))
        value = editor->field().decode(Proj.device(Device).EEPROM, Host);
    if (value)
        editor->show(*value);
    else
        editor->clear();
    Filling = false;
}

void PropertyPanel::commit(PropertyEditor* editor, bool byEnter) {
    setPropertyChanging(false);
    if (Filling || !showsLiveDevice())
        return;
    const FormulaBudget budget(Host);
    const PropertyField& field = editor->field();
    QString note;
    FormulaCut cut = FormulaCut::None;
    const auto write = field.encode(editor->value(), Proj.device(Device).EEPROM, Host,
                                    editor->isEdit() ? &note : nullptr, &cut);
    if (cut != FormulaCut::None) {
        // The value to store is unknown: a guess would be written into the
        // device as if the user had chosen it. The image keeps its bytes.
        Filling = true;
        editor->showAgain();
        Filling = false;
        emit formulasCutShort(budget.notStoredMessage(Table->typeName(), cut));
        return;
    }
    if (write) {
        writeField(Proj, Device, *write);
        // Show what is stored now (clamped, converted, cut to length).
        fill(editor);
        if (!note.isEmpty())
            emit describe(note);
        else if (byEnter)
            emit describe(editor->hint());
        else if (field.kind() == PropertyField::Kind::Number)
            emit describe(QString());
    }
    if (budget.cut() != FormulaCut::None)
        emit formulasCutShort(budget.cutShortMessage(Table->typeName()));
}

bool PropertyPanel::showsLiveDevice() const {
    // A device list that changed under the panel (a removed device shifts
    // the indexes) must not get the value meant for another device, nor
    // another type's layout.
    return Proj.isDeviceIndex(Device) && &Proj.device(Device) == Shown &&
           Shown->DeviceType.compare(Table->typeName(), Qt::CaseInsensitive) == 0;
}

void PropertyPanel::setPropertyChanging(bool changing) {
    if (IsPropertyChanging == changing)
        return;
    IsPropertyChanging = changing;
    emit propertyChangingChanged(changing);
}

void PropertyPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        relayout();
}

void PropertyPanel::relayout() {
    // Rows are RowHeight apart from FirstRowTop; a check box row is shorter
    // and moves every later row of the panel up. Each block spans its rows.
    int shift = FirstRowTop;
    int bottom = 0;
    for (size_t b = 0; b < Blocks.size(); ++b) {
        const size_t first = b * RowsPerBlock;
        const size_t end = std::min(Editors.size(), first + RowsPerBlock);
        // The first block starts at the panel's top, so that its rows keep
        // the panel's own coordinates.
        const int blockTop = b == 0 ? 0 : int(first) * RowHeight + shift;
        int blockBottom = blockTop;
        for (size_t r = first; r < end; ++r) {
            const int top = int(r) * RowHeight + shift;
            blockBottom = std::max(blockBottom, blockTop + Editors[r]->place(top - blockTop, width()));
            shift += Editors[r]->rowShift();
        }
        Blocks[b]->setGeometry(0, blockTop, width(), blockBottom - blockTop + 1);
        bottom = std::max(bottom, blockBottom);
    }
    setFixedHeight(Editors.empty() ? 0 : bottom + 1 + Margin);
}
