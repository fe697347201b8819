#pragma once

#include "editor/properties/PropertyField.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QWidget;

// The controls of one property inside a property panel: a check box, a row of
// drop-down lists, or an edit, each kind with its label where it has one.
// Editors only show values and report the user's actions; the panel decides
// what is stored.
class PropertyEditor : public QObject {
    Q_OBJECT
public:
    // Horizontal layout of a panel row.
    static constexpr int Margin = 8;
    static constexpr int ControlLeft = 128;
    static constexpr int LabelWidth = ControlLeft - 2 * Margin + 4;

    PropertyEditor(const PropertyField& field, const QString& hint, QObject* parent);

    const PropertyField& field() const { return Field; }
    // What the description memo shows while a control of this property has
    // the focus: the description, its range, or why it is unavailable.
    const QString& hint() const { return Hint; }
    // A hint worked out later (a range shown through formulas).
    virtual void setHint(const QString& hint) { Hint = hint; }

    void show(const PropertyValue& value);
    // Shows nothing: the property is unavailable or the device has no value.
    void clear();
    // Shows again what was shown last (show or clear): what the user
    // changed since is dropped.
    void showAgain();
    virtual PropertyValue value() const = 0;
    virtual bool isEdit() const { return false; }

    // Places the controls in the row whose top is `top`; returns the lowest
    // pixel they reach.
    virtual int place(int top, int panelWidth) = 0;
    // How far the rows below this one move (a check box row is shorter).
    virtual int rowShift() const { return 0; }

signals:
    // The user changed the value; `byEnter`: by Enter in an edit.
    void commitRequested(PropertyEditor* editor, bool byEnter);
    // An edit lost the focus (it commits when it holds typed text).
    void focusLeft(PropertyEditor* editor);
    void typing();
    void hintRequested(const QString& hint);
    void hintCleared();

protected:
    // The kind's own showing, for show and clear.
    virtual void display(const PropertyValue& value) = 0;
    virtual void displayNothing() = 0;
    // Reports focus changes of one of the editor's controls.
    void watchFocus(QWidget* control, bool clearsHintOnExit);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const PropertyField& Field;
    QString Hint;
    QList<QObject*> ClearOnExit;
    std::optional<PropertyValue> Shown; // what show or clear showed last
};

// The editor for a property's kind, its controls created in `panel`.
// `typeName` goes into the control names; `hint` is the field's hint.
PropertyEditor* makePropertyEditor(const PropertyField& field, const QString& typeName, const QString& hint,
                                   QWidget* panel);
