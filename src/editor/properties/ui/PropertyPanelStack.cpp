/*
 * Keeps, per case-folded type name, one shared PropertyTable and the panels of those SubItems
 * entries that have properties. All panels go into one vertical layout above a trailing stretch,
 * start hidden, and pass their signals on through the stack's own. Each entry point that evaluates
 * formulas opens one FormulaBudget, builds the type if needed, fills values before hints, and
 * reports a cut once at the end. Freeing disconnects every panel from the stack before deleting
 * it, and the "property is changing" state is compared before and after so the change is signalled
 * once.
 */
#include "editor/properties/ui/PropertyPanelStack.h"

#include "editor/project/Project.h"
#include "editor/properties/PropertyTable.h"
#include "editor/properties/ui/PropertyPanel.h"
#include "editor/script/FormulaBudget.h"

#include <QVBoxLayout>

#include <algorithm>

PropertyPanelStack::PropertyPanelStack(Project& project, ScriptHost& host, QWidget* parent)
    : QWidget(parent)
    , Proj(project)
    , Host(host)
    , Layout(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("PropertyPanelStack"));
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    // The stretch stays the layout's last item: panels are inserted before it and so stay packed
    // at the top.
    Layout->addStretch(1);
}

PropertyPanelStack::~PropertyPanelStack() {
    freePanels();
}

void PropertyPanelStack::CreatePropertyControls(const QString& typeName) {
    // Opened before building, so hints worked out while panels are built and in completeHints draw
    // on the same budget.
    const FormulaBudget budget(Host);
    buildControls(typeName);
    completeHints(typeName, budget);
    if (budget.cut() != FormulaCut::None)
        emit formulasCutShort(budget.cutShortMessage(typeName));
}

void PropertyPanelStack::buildControls(const QString& typeName) {
    // The map key is case-folded, so type names differing only in case share one entry and are
    // built once.
    if (hasPropertyControls(typeName) || !Proj.store().isLoaded(typeName))
        return;
    TypeControls controls;
    controls.table = std::make_shared<const PropertyTable>(PropertyTable::read(Proj.store(), typeName));
    for (int g = 0; g < int(controls.table->groups().size()); ++g) {
        // Entries without properties get no panel, so a panel's place in the vector need not equal
        // its SubItems index.
        if (!controls.table->group(g))
            continue;
        auto* panel = new PropertyPanel(Proj, Host, controls.table, g, this);
        panel->hide();
        Layout->insertWidget(Layout->count() - 1, panel);
        connect(panel, &PropertyPanel::describe, this, &PropertyPanelStack::describe);
        connect(panel, &PropertyPanel::propertyChangingChanged, this,
                &PropertyPanelStack::propertyChangingChanged);
        connect(panel, &PropertyPanel::formulasCutShort, this, &PropertyPanelStack::formulasCutShort);
        controls.panels.push_back(panel);
    }
    Types.emplace(key(typeName), std::move(controls));
}

void PropertyPanelStack::completeHints(const QString& typeName, const FormulaBudget& budget) {
    const auto it = Types.find(key(typeName));
    if (it == Types.end())
        return;
    for (PropertyPanel* panel : it->second.panels)
        panel->completeHints(budget);
}

bool PropertyPanelStack::hasPropertyControls(const QString& typeName) const {
    return Types.count(key(typeName)) != 0;
}

bool PropertyPanelStack::showDevice(int deviceIndex, int subItem) {
    hidePanels();
    if (!Proj.isDeviceIndex(deviceIndex))
        return false;
    const QString& type = Proj.device(deviceIndex).DeviceType;
    const FormulaBudget budget(Host);
    buildControls(type);
    const auto it = Types.find(key(type));
    if (it == Types.end())
        return false;
    // Searched by subItem(), not indexed: with properties only in entries 0 and 2, the panels are
    // [0, 2] and entry 2 sits at position 1.
    const auto panel = std::find_if(it->second.panels.begin(), it->second.panels.end(),
                                    [subItem](const PropertyPanel* p) { return p->subItem() == subItem; });
    // The values first: they are what the user came for, the ranges in the
    // hints come after them within the same budget.
    if (panel != it->second.panels.end()) {
        (*panel)->showDevice(deviceIndex);
        (*panel)->show();
    }
    // Each panel resumes from its first unfinished hint, so hints cut short at an earlier showing
    // are retried here.
    completeHints(type, budget);
    if (budget.cut() != FormulaCut::None)
        emit formulasCutShort(budget.cutShortMessage(type));
    return panel != it->second.panels.end();
}

void PropertyPanelStack::hidePanels() {
    for (const auto& [name, controls] : Types) {
        for (PropertyPanel* panel : controls.panels)
            panel->hide();
    }
}

PropertyPanel* PropertyPanelStack::shownPanel() const {
    // Only showDevice shows a panel, one at a time, so the first visible one found is the shown
    // panel.
    for (const auto& [name, controls] : Types) {
        for (PropertyPanel* panel : controls.panels) {
            if (!panel->isHidden())
                return panel;
        }
    }
    return nullptr;
}

bool PropertyPanelStack::isPropertyChanging() const {
    for (const auto& [name, controls] : Types) {
        for (const PropertyPanel* panel : controls.panels) {
            if (panel->isPropertyChanging())
                return true;
        }
    }
    return false;
}

void PropertyPanelStack::reset() {
    // Read before freeing, since the deleted panels can no longer be asked.
    const bool wasChanging = isPropertyChanging();
    freePanels();
    if (wasChanging)
        emit propertyChangingChanged(false);
}

void PropertyPanelStack::dropPropertyControls(const QStringList& typeNames) {
    const bool wasChanging = isPropertyChanging();
    for (const QString& type : typeNames) {
        const auto it = Types.find(key(type));
        if (it == Types.end())
            continue;
        freePanels(it->second);
        Types.erase(it);
    }
    // Signals only when the state really went from changing to not changing; a remaining type may
    // still hold typed text.
    if (wasChanging && !isPropertyChanging())
        emit propertyChangingChanged(false);
}

void PropertyPanelStack::freePanels(TypeControls& controls) {
    for (PropertyPanel* panel : controls.panels) {
        // Cutting the connections first keeps the panel's destruction, which deletes its editors,
        // from emitting into the stack.
        panel->disconnect(this);
        delete panel;
    }
    controls.panels.clear();
}

void PropertyPanelStack::freePanels() {
    for (auto& [name, controls] : Types)
        freePanels(controls);
    Types.clear();
}
