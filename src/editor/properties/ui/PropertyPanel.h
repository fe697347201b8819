#pragma once

#include <QWidget>

#include <memory>
#include <vector>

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

    PropertyPanel(Project& project, ScriptHost& host, std::shared_ptr<const PropertyTable> table, int subItem,
                  QWidget* parent = nullptr);
    ~PropertyPanel() override;

    int subItem() const { return SubItem; }
    const PropertyTable& table() const { return *Table; }
    // The device shown, -1 before the first show.
    int deviceIndex() const { return Device; }

    // Fills every control from the device's image; typed text not yet
    // committed is dropped.
    void showDevice(int deviceIndex);

    // An edit holds typed text that is not stored yet; the tree keeps its
    // selection meanwhile.
    bool isPropertyChanging() const { return IsPropertyChanging; }

signals:
    // Text for the description memo (empty: clear it).
    void describe(const QString& text);
    void propertyChangingChanged(bool changing);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void commit(PropertyEditor* editor, bool byEnter);
    bool showsLiveDevice() const;
    void fill(PropertyEditor* editor);
    void relayout();
    void setPropertyChanging(bool changing);

    Project& project_;
    ScriptHost& Host;
    std::shared_ptr<const PropertyTable> Table;
    int SubItem;
    int Device = -1;
    const TDeviceItem* Shown = nullptr; // the device object behind Device when shown
    bool Filling = false;               // the panel itself sets the controls: no commit
    bool IsPropertyChanging = false;
    std::vector<PropertyEditor*> Editors;
};
