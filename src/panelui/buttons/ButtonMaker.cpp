/*
 * Builds a script button line from a button type's template and the user's choices. make() checks
 * the icon, group and texts, fills in the text variables, expands each role's device macros, then
 * the icon macro, and lists what stays unexpanded. missing() and generateHint() name the choices
 * still lacking. insertIntoGroup() places a finished line before its group's end word. Each
 * refusal is a MadeButton that carries only a problem text, apart from devicesOutdated.
 */
#include "panelui/buttons/ButtonMaker.h"

#include "common/HexText.h"
#include "panelui/buttons/ButtonTemplate.h"
#include "panelui/buttons/ButtonTypeList.h"
#include "panelui/macros/DeviceChoiceList.h"
#include "panelui/script/ButtonLine.h"
#include "panelui/script/RawEditor.h"
#include "panelui/script/RawScript.h"
#include "panelui/script/ScriptLayout.h"

namespace ButtonMaker {

namespace {

const QString IconMacro = QStringLiteral("{ICON}");

// For example, name "TITLE" gives "{STRING_TITLE}".
QString variableMacro(const QString& name) {
    return QStringLiteral("{STRING_") + name + QLatin1Char('}');
}

MadeButton refused(const QString& problem) {
    MadeButton made;
    made.problem = problem;
    return made;
}

} // namespace

bool ready(const ButtonRequest& r, int roleRows, int variableRows) {
    // Only the number of rows decides readiness, so empty names are enough; the names only shape
    // missing()'s wording.
    return missing(r, QStringList(roleRows, QString()), QStringList(variableRows, QString())).isEmpty();
}

QStringList missing(const ButtonRequest& r, const QStringList& roleNames, const QStringList& variableNames) {
    QStringList wanted;
    if (r.icon < 0)
        wanted << QStringLiteral("an icon");
    if (r.group < 0)
        wanted << QStringLiteral("a group");
    if (r.type < 0)
        wanted << QStringLiteral("a button type");
    for (int i = 0; i < roleNames.size(); ++i) {
        // value(i, -1) treats a row with no entry in devices as unchosen, like a negative choice.
        if (r.devices.value(i, -1) < 0)
            wanted << QStringLiteral("a device for ") + roleNames[i];
    }
    for (int i = 0; i < variableNames.size(); ++i) {
        if (r.texts.value(i).isEmpty())
            wanted << QStringLiteral("a text for ") + variableNames[i];
    }
    return wanted;
}

QString generateHint(const QStringList& missing) {
    const QString does = QStringLiteral("Creates the button.");
    if (missing.isEmpty())
        return does;
    // Joined as an English list: ["an icon", "a group", "a button type"] becomes "an icon, a group
    // and a button type"; a single item stays as it is.
    QString list = missing.last();
    if (missing.size() > 1)
        list = missing.mid(0, missing.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + list;
    return does + QStringLiteral(" Still missing: ") + list + QLatin1Char('.');
}

QString fillVariables(QString text, const QStringList& names, const QStringList& texts) {
    for (int i = 0; i < names.size(); ++i)
        text.replace(variableMacro(names[i]), texts.value(i));
    return text;
}

QString fillIcon(QString text, int icon) {
    return text.replace(IconMacro, hexByte(icon));
}

QStringList unexpandedMacros(const QString& line) {
    QStringList found;
    qsizetype at = line.indexOf(QLatin1Char('{'));
    while (at >= 0) {
        const QStringView rest = QStringView(line).mid(at);
        // Only device and string macros are collected, and each only once: "{STRING_A} {STRING_A}"
        // gives one entry. An unclosed macro runs to the end of the line.
        if (rest.startsWith(u"{DEVICE_") || rest.startsWith(u"{STRING_")) {
            const qsizetype close = line.indexOf(QLatin1Char('}'), at);
            const QString macro = close < 0 ? line.mid(at) : line.mid(at, close - at + 1);
            if (!found.contains(macro))
                found.append(macro);
        }
        // The next search starts just after this brace, not after its closing one.
        at = line.indexOf(QLatin1Char('{'), at + 1);
    }
    return found;
}

MadeButton make(const Project& project, const DeviceChoiceList& choices, const QStringList& definitions,
                const ButtonRequest& request) {
    const std::optional<QString> found = ButtonTypes::readTemplate(definitions, request.type);
    if (!found)
        return refused(ButtonTypes::InvalidData);
    const QString& templ = *found;
    // Only the roles and variables that have a row are filled in.
    const QStringList allRoles = ButtonTemplate::roles(templ);
    const QStringList allVariables = ButtonTemplate::variables(templ);
    // The roles and variables cut off here are returned in rolesBeyondRows and variablesBeyondRows
    // rather than refusing the button.
    const QStringList roles = allRoles.mid(0, ButtonTemplate::MaxRoles);
    const QStringList variables = allVariables.mid(0, ButtonTemplate::MaxVariables);
    // These are range checks, not just sign checks: an icon at or past IconCount, or a group past
    // the ButtonGroups table, is refused too.
    if (request.icon < 0 || request.icon >= RawEditor::IconCount || request.group < 0 ||
        request.group >= int(ScriptLayout::ButtonGroups.size()))
        return refused(QStringLiteral("Choose an icon and a button group."));

    // A variable may stand in the fields, where "," and ":" separate.
    const QString fields = templ.left(templ.indexOf(QLatin1Char(':')));
    // With no ':' in the template, indexOf gives -1 and left() returns the whole template, so
    // every variable counts as in the fields. Every text is checked before any is filled in.
    for (int i = 0; i < variables.size(); ++i) {
        const bool inFields = fields.contains(variableMacro(variables[i]));
        const QString problem = buttonTextProblem(variables[i], request.texts.value(i), inFields);
        if (!problem.isEmpty())
            return refused(problem);
    }
    MadeButton made;
    made.line = fillVariables(templ, variables, request.texts);

    for (int i = 0; i < roles.size(); ++i) {
        const int choice = request.devices.value(i, -1);
        // A role with no valid choice stops the whole button, with a message naming the role.
        if (!choices.isIndex(choice))
            return refused(QStringLiteral("Choose a device for \"%1\".").arg(roles[i]));
        MacroDevice device;
        QString problem = choices.macroDevice(project, choice, device);
        if (!problem.isEmpty()) {
            MadeButton gone = refused(problem);
            // A choice the list cannot resolve against the project also sets devicesOutdated.
            gone.devicesOutdated = true;
            return gone;
        }
        // Each role expands into the same line in turn, so a later role works on the line the
        // earlier ones left.
        problem = ExpandDeviceMacros(project, device, roles[i], made.line);
        if (!problem.isEmpty())
            return refused(problem);
    }
    made.line = fillIcon(made.line, request.icon);
    made.group = request.group;
    made.rolesBeyondRows = allRoles.mid(roles.size());
    made.variablesBeyondRows = allVariables.mid(variables.size());
    // Macros still left, such as those of roles beyond the rows, are returned for the caller to
    // report; they do not refuse the button.
    made.unexpanded = unexpandedMacros(made.line);
    return made;
}

int insertIntoGroup(RawScript& script, int group, const QString& line) {
    const QString start = QLatin1String(ScriptLayout::ButtonGroups[group].startWord);
    const QString end = ScriptLayout::endWord(start);
    int at = script.indexOfIgnoringCase(end);
    if (at < 0) {
        script.append(start);
        script.append(end);
        at = script.count() - 1;
    }
    script.insert(at, line);
    return at;
}

} // namespace ButtonMaker
