#pragma once

#include <QDialog>
#include <QKeySequence>
#include <QString>

#include <functional>
#include <type_traits>
#include <vector>

class TAboutFrm;
class TAddFrm;
class TAndroidUIDFrm;
class TCloneFrm;
class TFCUIFrm;
class TLowEEFrm;
class TMainFrm;
class TMonitorFrm;
class TOptionsFrm;
class TProgramFrm;
class TQCalcFrm;
class TRelayMFrm;
class TSendFrm;
class TSettingsFrm;
class ToolWindow;
class Workspace;

// One window the main window opens: the window's object name, the item of
// the Tools menu that opens it (its object name, caption, long text and
// shortcut; none for a window the main window opens itself), whether it runs
// modally, and how it is made. Each is made once, on first use, owned by the
// main window.
struct WindowRow {
    using Make = std::function<QDialog*(Workspace&, QWidget* parent)>;
    // How the window is joined to the main window once made (signals that
    // reach the main window itself); nothing for most.
    using Join = std::function<void(QDialog&, TMainFrm&)>;
    // The window as a tool window (its hints go to the status line); null
    // for a plain dialog.
    using AsTool = ToolWindow* (*)(QDialog&);

    // Each with a default, so a row names only what it has.
    QString objectName{};
    QString menuItem{};
    QString caption{};
    QString hint{};
    QKeySequence shortcut{};
    bool modal = false;
    Make make{};
    Join join{};
    AsTool asTool = nullptr;
};

// A row whose window is a `T`: its factory can make nothing else, so the main
// window hands it out as a `T` without a check at run time.
template <typename T> struct WindowOf : WindowRow {
    // Defined where the rows are written, with every window's class at hand.
    WindowOf(WindowRow row, std::function<T*(Workspace&, QWidget*)> makeIt,
             std::function<void(T&, TMainFrm&)> joinIt = {});
};

// The program's windows, one row each. The Tools menu lists `tools()` in
// this order, with the code generator (not a window) after the monitor.
struct WindowTable {
    WindowOf<TMonitorFrm> monitor;
    WindowOf<TQCalcFrm> calculator;
    WindowOf<TFCUIFrm> maker;
    WindowOf<TRelayMFrm> relays;
    WindowOf<TAndroidUIDFrm> uid;
    WindowOf<TAddFrm> add;
    WindowOf<TSettingsFrm> settings;
    WindowOf<TLowEEFrm> lowEE;
    WindowOf<TAboutFrm> about;
    WindowOf<TOptionsFrm> options;
    WindowOf<TProgramFrm> program;
    WindowOf<TSendFrm> send;
    WindowOf<TCloneFrm> clone;

    // The rows of the Tools menu, in its order.
    std::vector<const WindowRow*> tools() const { return {&monitor, &calculator, &maker, &relays, &uid}; }
    // Every row.
    std::vector<const WindowRow*> rows() const {
        return {&monitor, &calculator, &maker,   &relays,  &uid,  &add,  &settings,
                &lowEE,   &about,      &options, &program, &send, &clone};
    }
};

const WindowTable& windowTable();
