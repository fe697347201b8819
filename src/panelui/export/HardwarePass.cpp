/*
 * Writes the export entries of the hardware modules whose tile codes are on the groups line. Each
 * module is found by the prefix of its line, and the text after its ":" is the address that the
 * command codes are appended to. Named commands go to the execute list as "Name:commands", state
 * rules go to the listen list with the any-sender prefix, and the remote block's events go to the
 * output. run fixes the order of the entries, and the amplifier must run before the music player,
 * whose combined get-state entry reads SpeakersGet.
 */
#include "panelui/export/HardwarePass.h"

#include "panelui/export/PageCommands.h"
#include "panelui/hardware/RemoteEvents.h"
#include "panelui/macros/DeviceMacros.h"
#include "panelui/script/ScriptLayout.h"
#include "panelui/script/ScriptView.h"

#include <optional>

using namespace ScriptLayout;

namespace {

class HardwareWalk {
public:
    HardwareWalk(const ScriptView& script, const Project& project, UidFormat format, UidLists& lists)
        : Script(script)
        , Project_(project)
        , Format(format)
        , Groups(script.line(GroupsLine))
        , Lists(lists) {}

    // Each test is a case-sensitive substring search of the groups line. When a tile code is
    // absent, its modules are skipped even if their lines exist.
    void run() {
        if (has("Msc")) {
            amplifier();
            musicPlayer();
        }
        if (has("WF1"))
            wifi();
        if (has("RC1")) {
            remoteControls();
            remoteBlock();
        }
        if (has("Scn")) {
            // With a scenario line whose text after ":" is "X", the entry is
            // "ActivateScenario:X28<ScenarioToActivate>"; the angle-bracketed name is written as
            // it stands.
            if (const auto a = module(">ScenarioEditor:"))
                execute(u"ActivateScenario", *a + "28<ScenarioToActivate>");
        }
        if (has("Phn"))
            gsm();
    }

private:
    bool has(const char* tileCode) const { return Groups.contains(QLatin1String(tileCode)); }

    // The text after the first ":" of the module's line, when the module
    // has a line at index 2 or later.
    std::optional<QString> module(const char* prefix) {
        const int line = Script.FindRawLine(QLatin1String(prefix));
        // Any index below FirstBodyLine, a negative one included, counts as no module.
        if (line < FirstBodyLine)
            return std::nullopt;
        const QStringView text = Script.lines()[line];
        // The module's line goes to the macro scan with its index, as the group pass does for
        // button lines.
        Lists.macros.scan(line, text);
        return text.mid(text.indexOf(QLatin1Char(':')) + 1).toString();
    }

    void execute(QStringView name, const QString& commands) {
        Lists.execute += name;
        Lists.execute += QLatin1Char(':');
        Lists.execute.append(commands);
    }
    void listen(const QString& rule) {
        Lists.listen += UidLists::AnySender;
        Lists.listen.append(rule);
    }

    // s1 "|" s2 "|" s3: switch, get state, and the state's listen rule.
    void amplifier() {
        const auto a = module(">AmplifierRelay:");
        if (!a)
            return;
        // "A|B|C" gives A, B and C. "A" alone leaves s2 and s3 empty. "A|B" gives s2 "B" and an
        // empty s3. A third bar stays inside s3.
        const qsizetype first = a->indexOf(QLatin1Char('|'));
        const qsizetype second = first < 0 ? -1 : a->indexOf(QLatin1Char('|'), first + 1);
        const QString s1 = first < 0 ? *a : a->left(first);
        const QString s2 = first < 0 ? QString() : a->mid(first + 1, second < 0 ? -1 : second - first - 1);
        const QString s3 = second < 0 ? QString() : a->mid(second + 1);
        execute(u"SpeakersSwitchOnOffAuto", s1 + PageCommandPause);
        // Kept for musicPlayer. When the amplifier line has no second part, it holds only the
        // pause.
        SpeakersGet = s2 + PageCommandPause;
        execute(u"SpeakersGetState", SpeakersGet);
        // The rule's place is page 0 and the name playSpeakers, with no button number.
        appendListenRule(Lists.listen, s3, u"0,playSpeakers,", UidLists::AnySender);
    }

    void musicPlayer() {
        const auto found = module(">MusicPlayer:");
        if (!found)
            return;
        const QString& a = *found;
        // Both get-state commands end in the pause, and they are reused by the later entries that
        // change a value and then read it back.
        const QString getList = a + "1e" + PageCommandPause;
        const QString getVolume = a + "20" + PageCommandPause;
        execute(u"MPlayerPlay", a + "14");
        execute(u"MPlayerPause", a + "15");
        execute(u"MPlayerStop", a + "16");
        execute(u"MPlayerPrevious", a + "17");
        execute(u"MPlayerNext", a + "18");
        execute(u"MPlayerPreviousList", a + "19");
        execute(u"MPlayerNextList", a + "1a");
        execute(u"MPlayerGetVolume", getVolume);
        execute(u"MPlayerSetVolume", a + "21<MusicVolume>");
        execute(u"MPlayerGetListNumber", getList);
        execute(u"MPlayerSetListNumber", a + "1f<PlayListToSet>");
        execute(u"MPlayerGetState", getList + '-' + getVolume);
        // Without an amplifier its part is empty and two "-" meet.
        execute(u"MPlayerGetAllState", getList + '-' + SpeakersGet + '-' + getVolume);
        execute(u"MPlayerVolumeUpAndGet", a + "1c" + PageCommandPause + '-' + getVolume);
        execute(u"MPlayerVolumeDownAndGet", a + "1b" + PageCommandPause + '-' + getVolume);
        execute(u"MPlayerPreviousListAndGet", a + "19" + PageCommandPause + '-' + getList);
        execute(u"MPlayerNextListAndGet", a + "1a" + PageCommandPause + '-' + getList);
        listen(a + "9e-SPLN [0]");
        listen(a + "a0-SVBP [0]");
    }

    // A WiFi or GSM line: "ADDR|ID", or the address alone, whose device ID
    // is then the active copy's ID of the device at that address.
    struct Addressed {
        QString address;
        QString id;
    };
    std::optional<Addressed> addressedModule(const char* prefix) {
        const auto a = module(prefix);
        if (!a)
            return std::nullopt;
        const qsizetype bar = a->indexOf(QLatin1Char('|'));
        // Only the first "|" splits, so "ADDR|ID|X" gives the id "ID|X".
        if (bar >= 0)
            return Addressed{a->left(bar), a->mid(bar + 1)};
        return Addressed{*a, deviceIdAt(Project_, *a)};
    }

    void wifi() {
        const auto m = addressedModule(">WiFiModule:");
        if (!m)
            return;
        const QString& addr = m->address;
        // The info entry sends two commands to the same address, each followed by the pause and
        // joined by "-".
        execute(u"WiFiGetInfo", addr + "7a" + PageCommandPause + '-' + addr + "79" + PageCommandPause);
        execute(u"WiFiRestart", addr + "04");
        execute(u"WiFiResetPasswords", addr + "7b" + m->id);
        listen(addr + "f9-RWMA [0],[1],[2],[3],[4],[5],[6]");
        listen(addr + "fa-RWIA [0],[1],[2],[3],[4]");
    }

    void gsm() {
        const auto m = addressedModule(">GSMModule:");
        if (!m)
            return;
        const QString& addr = m->address;
        execute(u"GSMGetInfo", addr + "3e" + PageCommandPause + '-' + addr + "24" + PageCommandPause);
        execute(u"GSMRestart", addr + "04");
        execute(u"GSMStopCalling", addr + "21");
        // The ID sits between the command code and the activity placeholder.
        execute(u"GSMSetActivity", addr + "41" + m->id + "<GSMActivityByte>");
        listen(addr + "a4-RGIn ");
        listen(addr + "be-RGAc ");
    }

    void remote(const char* prefix, char page) {
        const auto a = module(prefix);
        if (!a)
            return;
        const QString get = *a + "28" + PageCommandPause;
        // The page character is part of the entry names, so the panel's two remotes get entries
        // ending in P0 and P1. The get command is written twice, joined by "-".
        Lists.execute.append(QStringLiteral("GetRemote1ButtonsP") + page + ':' + get + '-' + get);
        Lists.execute.append(QStringLiteral("SetRemote1ButtonsP") + page + ':' + *a +
                             "1e<RC1ButtonIndex><RC1EventIndex>");
        listen(*a + "a8-SR1B " + page);
    }

    // The second-remote phone format takes the second remote's line for its
    // only remote; the panel has both.
    void remoteControls() {
        // Every format other than the second-remote one reads ">RemoteControl1:" for page 0.
        const bool second = Format == UidFormat::VelmoraSecondRemote;
        remote(second ? ">RemoteControl1+:" : ">RemoteControl1:", '0');
        if (Format == UidFormat::Lumeno44)
            remote(">RemoteControl1+:", '1');
    }

    // The panel gets the whole block with its pages, the first-remote phone
    // format the events before the first "PAGE", the second-remote one the
    // events after it. A block without its "EndRemote1" ends where the next
    // block begins and is closed all the same.
    void remoteBlock() {
        const RemoteEvents::Block block = RemoteEvents::findBlock(Script, FirstBodyLine);
        if (block.start < 0)
            return;
        Lists.output.append(RemoteStart);
        // A trace for the lines Start, e1, PAGE, e2, PAGE, e3, End: the panel writes e1 PAGE e2
        // PAGE e3, the first-remote format writes e1, and the second-remote format writes e2 PAGE
        // e3.
        bool copying = Format != UidFormat::VelmoraSecondRemote;
        for (int i = block.start + 1; i < block.end; ++i) {
            const QStringView line = Script.lines()[i];
            const bool page = isWord(line, PageWord);
            if (page && Format == UidFormat::VelmoraFirstRemote)
                break;
            if (page && !copying) {
                copying = true;
                continue;
            }
            if (copying)
                Lists.output.append(page ? PageWord : line);
        }
        Lists.output.append(RemoteEnd);
    }

    const ScriptView& Script;
    const Project& Project_;
    const UidFormat Format;
    // A view into the script's groups line, valid only while the script lives.
    const QStringView Groups;
    UidLists& Lists;
    QString SpeakersGet; // the amplifier's get-state commands, for the player
};

} // namespace

void hardwarePass(const ScriptView& script, const Project& project, UidFormat format, UidLists& lists) {
    // Each call makes its own walk, so SpeakersGet starts empty for every export.
    HardwareWalk(script, project, format, lists).run();
}
