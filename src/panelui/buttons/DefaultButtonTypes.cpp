#include "panelui/buttons/DefaultButtonTypes.h"

#include "panelui/script/RawScript.h"

#include <QFile>

// The text is built into this library; a static library must register its
// resources itself, from outside any namespace.
static void registerDefaultButtonTypes() {
    Q_INIT_RESOURCE(DefaultButtonTypes);
}

QStringList defaultButtonTypes() {
    registerDefaultButtonTypes();
    QFile file(QStringLiteral(":/buttontypes/FCUI_Def.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return RawScript::fromText(QString::fromLatin1(file.readAll())).lines();
}
