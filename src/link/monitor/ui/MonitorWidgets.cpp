#include "link/monitor/ui/MonitorWidgets.h"

#include "editor/mainwindow/ui/MessageBoxPrompts.h"

#include "link/session/ui/AccessKeyEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace MonitorWidgets {

QLabel* labelFor(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

ConnectionFields connectionFields(const QString& defaultKey, QWidget* parent) {
    ConnectionFields f{};
    f.IPEdt = new QLineEdit(parent);
    f.IPEdt->setObjectName(QStringLiteral("IPEdt"));
    f.IPLbl = labelFor(QStringLiteral("IP Address:"), f.IPEdt, parent);
    f.KeyEdt = new AccessKeyEdit(parent);
    f.KeyEdt->setObjectName(QStringLiteral("KeyEdt"));
    f.KeyEdt->setText(defaultKey);
    f.KeyLbl = labelFor(QStringLiteral("tvnt Access Key:"), f.KeyEdt, parent);
    return f;
}

void ConnectionFields::addTo(QGridLayout& grid, int row) const {
    grid.addWidget(IPLbl, row, 0);
    grid.addWidget(IPEdt, row, 1);
    grid.addWidget(KeyLbl, row, 2);
    grid.addWidget(KeyEdt, row, 3);
}

void ErrorBox::show(QWidget* window, const QString& message) const {
    if (Replaced)
        Replaced(message);
    else
        MessageBoxPrompts(window).error(message);
}

} // namespace MonitorWidgets
