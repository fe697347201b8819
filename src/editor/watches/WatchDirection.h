#pragma once

#include <QString>

// The direction glyph of the watch list's selected row: whether the watch
// waits for a main command or for a command's response. One glyph for the
// whole list; its state belongs to no row and is not stored.
namespace WatchDirection {

inline constexpr char16_t CommandGlyph = 0xF0A4;
inline constexpr char16_t ResponseGlyph = 0xF075;

// The hint it starts with differs in letter case from the one it returns
// to; both texts are the program's own.
inline const QString StartHint =
    QStringLiteral("Convert to Response|This watch waits for main command click to change it.");
inline const QString ToResponseHint =
    QStringLiteral("Convert to response|This watch waits for main command click to change it.");
inline const QString ToCommandHint =
    QStringLiteral("Convert to command|This watch waits for command response click to change it.");

struct State {
    char16_t glyph;
    QString hint;
};

// `TMainFrm.WatchCRLblClick`: any glyph but the command glyph turns into
// it; the command glyph turns into the response glyph.
inline State next(char16_t current) {
    if (current != CommandGlyph)
        return {CommandGlyph, ToResponseHint};
    return {ResponseGlyph, ToCommandHint};
}

} // namespace WatchDirection
