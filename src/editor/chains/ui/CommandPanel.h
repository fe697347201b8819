#pragma once

#include "editor/chains/CommandInfo.h"
#include "editor/names/CommandNamer.h"
#include "editor/selection/ui/SelectedItemPanel.h"

#include <QWidget>

class GlyphLabel;
class Project;
class QLabel;

// The command panel of the properties box (`CommandPnl`): the parameter
// description of a command, broadcast or public variable of a device and
// the execute button. Showing a command or broadcast sets the project's
// `CurrentCmd2Exec`; a variable keeps it; an item that the definition does
// not have clears the panel and it.
class CommandPanel : public QWidget, public SelectedItemPanel {
    Q_OBJECT
public:
    explicit CommandPanel(Project& project, QWidget* parent = nullptr);

    void setCommandNamer(CommandNamer namer) { Namer = std::move(namer); }
    // Opens the send command dialog; until one is set the execute button is
    // unavailable.
    void setExecuteHandler(std::function<void()> handler);

    // Shows the device's command, broadcast or variable `index`; false (and
    // nothing shown) when the device or the item does not exist.
    bool showItem(int device, CommandInfo::Kind kind, int index);
    // The same for a tree node's text (the first item with that Name).
    bool showItemNamed(int device, CommandInfo::Kind kind, const QString& name);

    // The selection panel's hook: a command, broadcast or variable node.
    QWidget* widget() override { return this; }
    void showItem(const SelectionView& view) override;

    QString parameterText() const;

signals:
    // The text for the description memo.
    void descriptionChanged(const QString& text);
    // A glyph button's long hint for the status line.
    void hintChanged(const QString& text);

private:
    void CommandExecLblClick();

    Project& Proj;
    CommandNamer Namer;
    std::function<void()> Execute;
    QLabel* CommandInfoLbl = nullptr;
    GlyphLabel* CommandExecLbl = nullptr;
};
