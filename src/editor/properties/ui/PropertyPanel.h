#pragma once

#include <QWidget>

#include <memory>
#include <vector>

class FormulaBudget;
class Project;
struct TDeviceItem;
class PropertyEditor;
class PropertyTable;
class ScriptHost;

// The property controls of one device type for one of its sub-items (one
// SubItems entry of the definition), laid out in rows. It shows the values of
// one device of that type and stores what the user enters into that
// device's image, marking the bytes as user data and the project modified.
class PropertyPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int RowHeight = 30;
    static constexpr int FirstRowTop = 8;
    static constexpr int Margin = 8;
    // The controls of this many rows share one block widget: a control that
    // is moved or shown is painted after a look at each of its siblings, so
    // thousands of controls side by side would cost the square of their
    // number.
    static constexpr int RowsPerBlock = 64;

    PropertyPanel(Project& project, ScriptHost& host, std::shared_ptr<const PropertyTable> table, int subItem,
                  QWidget* parent = nullptr);
    ~PropertyPanel() override;

    int subItem() const { return SubItem; }
    const PropertyTable& table() const { return *Table; }
    // The device shown, -1 before the first show.
    int deviceIndex() const { return Device; }

    // Fills every control from the device's image; typed text not yet
    // committed is dropped. The caller opens the formula budget.
    void showDevice(int deviceIndex);

    // Works out the hints whose ranges are shown through formulas; the
    // controls are built with the description alone. Where the budget runs
    // out, the rest keep the description and are worked out at a later
    // showing.
    void completeHints(const FormulaBudget& budget);

    // An edit holds typed text that is not stored yet; the tree keeps its
    // selection meanwhile.
    bool isPropertyChanging() const { return IsPropertyChanging; }

signals:
    // Text for the description memo (empty: clear it).
    void describe(const QString& text);
    void propertyChangingChanged(bool changing);
    // A limit of the program ended a formula while showing or storing a
    // property (a value whose conversion it ended is not stored): the
    // status text.
    void formulasCutShort(const QString& message);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void commit(PropertyEditor* editor, bool byEnter);
    bool showsLiveDevice() const;
    void fill(PropertyEditor* editor);
    void relayout();
    void setPropertyChanging(bool changing);

    Project& Proj;
    ScriptHost& Host;
    std::shared_ptr<const PropertyTable> Table;
    int SubItem;
    int Device = -1;
    const TDeviceItem* Shown = nullptr; // the device object behind Device when shown
    bool Filling = false;               // the panel itself sets the controls: no commit
    bool IsPropertyChanging = false;
    size_t HintsDone = 0; // editors whose hints are complete, from the first
    std::vector<PropertyEditor*> Editors;
    std::vector<QWidget*> Blocks; // children of the panel, RowsPerBlock rows each
};
