#pragma once

#include "workspace/ui/ToolWindow.h"

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Warning": the event commands that did not fit into their device's EEPROM,
// one per line, shown after a compilation that left some out.
class Workspace;

class TLowEEFrm : public ToolWindow {
    Q_OBJECT
public:
    explicit TLowEEFrm(Workspace& workspace, QWidget* parent = nullptr);

    void setLines(const QStringList& lines);
    QStringList lines() const;
    // The list follows the reading direction of the event command lists.
    void setReadingDirection(Qt::LayoutDirection direction);

    // Played every time the dialog appears; replaceable so that tests can
    // count it.
    std::function<void()> Sound;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* Img;
    QLabel* Lbl;
    QPushButton* Btn;
    QPlainTextEdit* Mem;
};
