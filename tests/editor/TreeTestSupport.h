#pragma once

#include "common/EditorPrompts.h"
#include "editor/project/Project.h"
#include "editor/tree/ObjectCommands.h"

#include <QStringList>

#include <ostream>

// Answers the model's questions from a script and records what it was told.
class ScriptedPrompts : public EditorPrompts {
public:
    bool answer = true;
    QStringList asked;
    QStringList warnings;
    QStringList errors;

    bool ask(const QString& question) override {
        asked << question;
        return answer;
    }
    void warn(const QString& text) override { warnings << text; }
    void error(const QString& text) override { errors << text; }
};

// Loads a definition written in the test, one line per string.
inline bool loadDefinition(Project& project, const QString& type, const QStringList& lines) {
    return project.store().LoadDeviceIniFromBytes(type, lines.join(QLatin1Char('\n')).toUtf8());
}

// A device of `type` (from the project's devices folder) in a new group and
// subgroup, made as the user makes one; its device index, -1 when it failed.
inline int addDeviceInNewSubgroup(Project& project, const QString& type) {
    ScriptedPrompts prompts;
    ObjectCommands commands(project, prompts);
    const NodeId subgroup = commands.newSubgroup(commands.newGroup());
    if (!commands.addToLibrary(type))
        return -1;
    return commands.use(project.library().indexOf(type), subgroup);
}
