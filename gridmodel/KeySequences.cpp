/*
 * Recognises typed words by polling the keyboard, and flips a switch for each. Cheats hands out
 * one table for the whole program, which has to keep the order of eCHEAT. Repeated calls of
 * UpdateCheatKeys carry a word forward key by key, and its last key toggles the switch.
 */
#include "gridmodel/KeySequences.h"

#include "debugwriter/Report.h"
#include "framework/Format.h"
#include "host/FixedText.h"

namespace {

/// The virtual keys of capital letters and the space bar are their ASCII codes.
template <std::size_t size>
struct Word {
    constexpr Word(const char (&text)[size]) { std::copy_n(text, size - 1, keys); }
    int keys[size - 1] = {};
};

// The word is a template argument, so its keys last as long as the program and can be borrowed.
template <Word word>
CHEATDATA Sequence(const char* shownName)
{
    return {word.keys, std::size(word.keys), shownName};
}

CHEATDATA cheats[] = {
    Sequence<"EMBERY">("embery"),       Sequence<"PELITROVA">("pelitrova"), Sequence<"WICKLET">("wicklet"),
    Sequence<"TOMAVELLI">("tomavelli"), Sequence<"Q U O N">("q u o n"),     Sequence<"CASKET">("casket"),
    Sequence<"TOXIGAS">("toxicgas"),    Sequence<"PYREPIT">("pyrepit"),     Sequence<"LUMEN">("lumen")};

} // namespace

std::span<CHEATDATA> Cheats()
{
    return cheats;
}

CHEATDATA::CHEATDATA(const int* virtualKeys, int count, const char* shownName) : keys(virtualKeys), keyCount(count)
{
    CopyText(name, shownName);
}

void CHEATDATA::UpdateCheatKeys(float dt)
{
    // At 0 the timer is idle; only running out clears the progress.
    if (keyTimer > 0.0f && (keyTimer -= dt) <= 0.0f)
        progress = 0;
    if (GetAsyncKeyState(keys[progress]) == 0)
        return;
    keyTimer = 1.0f;
    if (++progress < keyCount)
        return;

    progress = 0;
    active = !active;
    Report(
        FormatToBuffer(active ? "you have just activated '%s' cheat!" : "you have just deactivated '%s' cheat!", name));
}
