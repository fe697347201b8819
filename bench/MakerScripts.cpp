/*
 * Builds raw scripts of three shapes, each sized as quarters of the raw script's bound, and times
 * the step the benchmark measures. makerScript makes the text and its line count. makerScriptFile
 * writes that text to a temporary file at most once per process, so the fresh task can read the
 * same file back. openMakerOnRawTab shows the maker on its Raw Script tab, and showBareEditor
 * shows a plain edit as the floor. Both count lines through shownLines, so their figures compare.
 */
#include "MakerScripts.h"

#include "common/WholeFile.h"
#include "editor/project/ProjectTextBounds.h"
#include "panelui/script/RawScript.h"
#include "panelui/script/ScriptLayout.h"
#include "panelui/ui/FCUIFrm.h"
#include "panelui/ui/RawScriptTab.h"
#include "workspace/Workspace.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextBlock>

#include <map>

QString makerScript(ScriptShape shape, int quarters, int* lines) {
    const TextBound& bound = RawUiScriptBound;
    QString text = ScriptLayout::DefaultAbout + RawScript::LineBreak + ScriptLayout::DefaultGroups +
                   RawScript::LineBreak;
    int count = 2;
    // Divides before multiplying: with a Length of 1000 and 3 quarters the target is 250 * 3 = 750
    // characters.
    const qsizetype length = bound.Length / 4 * quarters;
    switch (shape) {
    case ScriptShape::Buttons:
        // Stops only once the text reaches the length, so the last button line may run past it and
        // is cut below. The number in each line wraps at 200, written as two upper-case hex
        // digits.
        for (int b = 0; text.size() < length; ++b, ++count) {
            const QString n = QString::number(b % 200, 16).rightJustified(2, QLatin1Char('0')).toUpper();
            text += QStringLiteral(
                        "6162,0A0B%1,,0C0D%1,,,,,0E0F%1;0E0F%1:Button %2|0C0D%185-CPSS 01,02|0c0d%1-PAGE")
                        .arg(n)
                        .arg(b) +
                    RawScript::LineBreak;
        }
        break;
    case ScriptShape::Short:
        for (; count < bound.Lines / 4 * quarters; ++count)
            text += QStringLiteral("ab") + RawScript::LineBreak;
        break;
    case ScriptShape::Long:
        // Adds a line only while it and two more characters still fit within the length.
        for (; text.size() + bound.LineLength + 2 <= length; ++count)
            text += QString(bound.LineLength, QLatin1Char('a')) + RawScript::LineBreak;
        break;
    }
    if (quarters > 0 && text.size() > length) {
        // The last line is cut to the length; it stays a line.
        text.truncate(length);
        // A cut inside the line break would leave a lone carriage return; turning it into an
        // ordinary character keeps the last line one line.
        if (text.endsWith(QLatin1Char('\r')))
            text.back() = QLatin1Char('x');
    }
    // A cut last line stays a line; a break after the last line starts none.
    if (lines)
        *lines = count;
    return text;
}

QString makerScriptFile(ScriptShape shape, int quarters) {
    // Only written files are cached, per shape and quarters, for the life of the process; a failed
    // check or write returns empty and is tried again on the next call.
    static std::map<std::pair<int, int>, QString> files;
    const auto key = std::make_pair(int(shape), quarters);
    if (const auto it = files.find(key); it != files.end())
        return it->second;
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    // The process id in the name keeps concurrent processes from sharing a file.
    const QString file = QDir(dir).filePath(QStringLiteral("ovira-bench-script-%1-%2-%3.txt")
                                                .arg(int(shape))
                                                .arg(quarters)
                                                .arg(QCoreApplication::applicationPid()));
    const QString text = makerScript(shape, quarters, nullptr);
    if (!RawUiScriptBound.holds(text) || !writeWholeFile(file, text.toUtf8()).isEmpty())
        return {};
    files.emplace(key, file);
    return file;
}

namespace {

// The editor's lines as the user sees them: without the empty one after a
// final break.
int shownLines(const QPlainTextEdit& edit) {
    const QTextDocument* doc = edit.document();
    // A last block of length 1 holds only its separator, which is the empty line after a final
    // break; a single block is always counted.
    return doc->blockCount() - (doc->lastBlock().length() == 1 && doc->blockCount() > 1 ? 1 : 0);
}

} // namespace

int openMakerOnRawTab(Workspace& workspace) {
    TFCUIFrm maker(workspace);
    maker.show();
    QApplication::processEvents();
    maker.pages()->setCurrentWidget(maker.rawTab());
    QApplication::processEvents(); // laid out and painted, as the user sees it
    const auto* edit = maker.findChild<QPlainTextEdit*>(QStringLiteral("RawMem"));
    // -1 when the editor is missing or not visible.
    const int lines = edit && edit->isVisible() ? shownLines(*edit) : -1;
    maker.hide();
    return lines;
}

int showBareEditor(const QString& editorText) {
    QPlainTextEdit edit;
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    edit.resize(600, 400);
    edit.setPlainText(editorText);
    edit.show();
    QApplication::processEvents();
    const int lines = edit.isVisible() ? shownLines(edit) : -1;
    edit.hide();
    return lines;
}
