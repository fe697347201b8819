#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class FormulaBudget;
class Project;
class PropertyPanel;
class PropertyTable;
class QVBoxLayout;
class ScriptHost;

// The property panels of every device type of the project, stacked in the
// properties box with at most one shown: the one of the selected sub-item.
// A type's table and panels are built once, when it first joins the library
// (or is first shown), and stay until the new-project reset.
class PropertyPanelStack : public QWidget {
    Q_OBJECT
public:
    PropertyPanelStack(Project& project, ScriptHost& host, QWidget* parent = nullptr);
    ~PropertyPanelStack() override;

    // Builds the panels of a loaded type; nothing when they exist already or
    // the type's definition is not loaded. Their formulas (the ranges in the
    // hints) are evaluated within one formula budget.
    void CreatePropertyControls(const QString& typeName);
    bool hasPropertyControls(const QString& typeName) const;

    // Hides every panel, then shows the one of SubItems entry `subItem` of
    // the device's type, filled from the device's image. False when that
    // entry has no property (nothing is shown). Building the type's panels
    // on its first showing and filling this one share one formula budget.
    bool showDevice(int deviceIndex, int subItem);
    void hidePanels();
    PropertyPanel* shownPanel() const;

    // A property edit holds typed text that is not stored yet.
    bool isPropertyChanging() const;

    // The new-project reset: frees every panel and table and clears the
    // "property is changing" state.
    void reset();
    // Frees the panels of types whose definitions were read again; they are
    // built from the new definitions when next shown.
    void dropPropertyControls(const QStringList& typeNames);

signals:
    // Text for the description memo (empty: clear it).
    void describe(const QString& text);
    void propertyChangingChanged(bool changing);
    // A limit of the program (the budget, a formula's time limit, the
    // helper's end) ended some of a definition's formulas: the text for the
    // status line.
    void formulasCutShort(const QString& message);

private:
    struct TypeControls {
        std::shared_ptr<const PropertyTable> table;
        std::vector<PropertyPanel*> panels;
    };
    void buildControls(const QString& typeName);
    void completeHints(const QString& typeName, const FormulaBudget& budget);
    void freePanels();
    void freePanels(TypeControls& controls);
    static QString key(const QString& typeName) { return typeName.toCaseFolded(); }

    Project& Proj;
    ScriptHost& Host;
    QVBoxLayout* Layout;
    std::map<QString, TypeControls> Types;
};
