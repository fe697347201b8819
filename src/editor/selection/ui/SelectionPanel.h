#pragma once

#include "editor/selection/SelectionStep.h"
#include "editor/selection/TypedRunStart.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class GlyphLabel;
class PrefixedMaskEdit;
class Project;
class PropertyPanelStack;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class ScriptHost;
class SelectedItemPanel;
struct TDeviceItem;

// The contents of the properties box: the general fields of the selected
// object, the property panel of a selected sub-item, the push-button row and
// the item panels, filled on every change of the tree selection.
class SelectionPanel : public QWidget {
    Q_OBJECT
public:
    // A command's full display name from its four bytes.
    using CommandText = std::function<QString(quint8 group, quint8 subgroup, quint8 device, quint8 code)>;

    // The property panels evaluate their formulas with `scriptHost`.
    SelectionPanel(Project& project, ScriptHost& scriptHost, QPlainTextEdit& descriptionMemo,
                   CommandText commandText, QWidget* parent = nullptr);
    ~SelectionPanel() override;

    // `ObjectsTreChange`: shows the panels that fit the node (NoNode: none).
    void ObjectsTreChange(NodeId node);
    // `ObjectsTreChanging`: the selection may move unless a property edit
    // holds uncommitted text.
    bool ObjectsTreChanging() const;
    // `ObjectsTreMouseDown` with the right button on a node.
    void ObjectsTreMouseDown(NodeId node);
    // A new object was selected: its name is what the user types next.
    void focusName();
    // The new-project reset: frees the generated property panels and
    // forgets an uncommitted property edit.
    void newProjectReset();
    // These types' definitions were read again: their property panels are
    // built anew and the selection is shown again from them.
    void definitionsReloaded(const QStringList& typeNames);

    // Places an item panel in the box; it is shown for items of `kind`.
    // Null forgets the panel of that kind.
    void setItemPanel(ItemPanelKind kind, SelectedItemPanel* panel);

    bool FillingPropertiesBox() const { return Filling; }
    int SelectedDeviceIndex() const { return View.SelectedDeviceIndex; }
    TDeviceItem* SelectedDevice() const;
    const SelectionView& view() const { return View; }
    PropertyPanelStack* propertyPanels() const { return Stack; }
    void setRightToLeft(bool on);

signals:
    // A note for the status line: the selected name is too long to edit.
    void statusNote(const QString& note);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createGeneralPanel();
    void createButtonPanel();
    void hideAll();
    // The address and ID edits show fixed-width digits; that font is loaded
    // when the panel is first filled, not while the program starts.
    void useFixedFont();
    void fillGeneral();
    void fillPushButton();
    void showButtonCommand();
    void describe(const QString& text);

    void PropNameEdtChange();
    void PropAddressEdtChange();
    void PropIDEdtChange();
    void PropIconCmbChange(int index);
    void ControlButtonCmdDelLblClick();

    Project& Proj;
    QPlainTextEdit& Memo;
    ScriptHost& ActiveScr;
    CommandText CmdText;
    SelectionView View;
    bool Filling = false;
    // What the runs of typing under way in the address and ID fields found.
    std::optional<TypedRunStart> AddressRun;
    std::optional<TypedRunStart> IdRun;
    bool FixedFontSet = false;

    QVBoxLayout* Layout;
    QWidget* GeneralPropsPnl = nullptr;
    QLabel* PropNameLbl = nullptr;
    QLineEdit* PropNameEdt = nullptr;
    QLabel* PropIconLbl = nullptr;
    QComboBox* PropIconCmb = nullptr;
    QLabel* PropAddressLbl = nullptr;
    PrefixedMaskEdit* PropAddressEdt = nullptr;
    QLabel* PropIDLbl = nullptr;
    PrefixedMaskEdit* PropIDEdt = nullptr;
    PropertyPanelStack* Stack = nullptr;
    QWidget* ControlButtonPnl = nullptr;
    QLineEdit* ControlButtonCmdEdt = nullptr;
    GlyphLabel* ControlButtonCmdDelLbl = nullptr;
    std::map<ItemPanelKind, SelectedItemPanel*> ItemPanels;
};
