// The raw script is outside input: any project file brings one, and the user
// may type anything into it. Whatever the text, its lines read back the same,
// every line parses as a button line without fault, the editor's commands
// never touch the about and groups lines, and rewriting the Remote1 block
// keeps every line outside the block.
#include "panelui/hardware/RemoteEvents.h"
#include "panelui/script/ButtonLine.h"
#include "panelui/script/RawEditor.h"
#include "panelui/script/RawScript.h"
#include "panelui/script/ScriptLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int MostLines = 64; // enough to reach every rule, few enough to stay fast

void checkButtonLine(const QString& line) {
    const ButtonLine b = parseButtonLine(line);
    if (b.isButton && b.fields.size() != ButtonLine::FieldCount)
        std::abort();
    if (!line.startsWith(b.displayPart) || b.title.contains(QLatin1Char('|')))
        std::abort();
    if (b.listenRules.size() + size_t(b.pageCommands.size()) != size_t(b.segments.size()))
        std::abort();
}

void checkEditor(const RawScript& script) {
    const int lines = std::min(script.count() + 1, MostLines);
    for (int caret = 0; caret <= lines; ++caret) {
        const RawButtonStates s = RawEditor::UpdateRawButtons(script, caret);
        if (s.iconIndex >= RawEditor::IconCount || ((s.moveUp || s.moveDown) && !s.deleteLine))
            std::abort();
        for (int command = 0; command < 4; ++command) {
            RawScript changed = script;
            const int result = command == 0   ? RawEditor::moveUp(changed, caret)
                               : command == 1 ? RawEditor::moveDown(changed, caret)
                               : command == 2 ? RawEditor::deleteLine(changed, caret)
                                              : RawEditor::insertPage(changed, caret);
            if (result < 0 && !(changed == script))
                std::abort();
            for (int header = 0; header < ScriptLayout::FirstBodyLine && header < script.count(); ++header) {
                if (changed.line(header) != script.line(header))
                    std::abort();
            }
        }
    }
}

bool isBlank(const QString& line) {
    for (const QChar c : line) {
        if (c.unicode() > 0x20)
            return false;
    }
    return true;
}

void checkRemoteBlock(const RawScript& script, const QStringList& memo) {
    RawScript rewritten = script;
    RemoteEvents::rewrite(rewritten, memo);
    const RemoteEvents::Block before = RemoteEvents::findBlock(script);
    if (before.start < 0) {
        // Nothing was there: the script gains the block at its end, or nothing.
        if (rewritten.lines().mid(0, script.count()) != script.lines())
            std::abort();
    } else {
        // Every line before and after the block stays, also when it lacked its end.
        const int after = before.closed ? before.end + 1 : before.end;
        const QStringList tail = script.lines().mid(after);
        if (rewritten.lines().mid(0, before.start) != script.lines().mid(0, before.start) ||
            rewritten.lines().mid(rewritten.count() - int(tail.size())) != tail)
            std::abort();
    }
    // The block reads back as the memo's lines that are not blank, unless
    // one of them is itself a block word (an empty memo removes the block,
    // and a later one may then be found).
    QStringList kept;
    bool blockWord = false;
    for (const QString& line : memo) {
        blockWord = blockWord || ScriptLayout::isBlockWord(line);
        if (!isBlank(line))
            kept.append(line);
    }
    if (!blockWord && !kept.isEmpty() && RemoteEvents::read(rewritten) != kept)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // The first part is the script, what follows a form feed the memo.
    const qsizetype split = text.indexOf(QChar(0x0C));
    const RawScript script = RawScript::fromText(split < 0 ? text : text.left(split));
    const QStringList memo = split < 0 ? QStringList() : RawScript::fromText(text.mid(split + 1)).lines();

    if (!(RawScript::fromText(script.text()) == script))
        std::abort();
    for (const QString& line : script.lines().mid(0, MostLines))
        checkButtonLine(line);
    if (script.count() <= MostLines) {
        checkEditor(script);
        checkRemoteBlock(script, memo);
    }
    return 0;
}
