// Effects that are switched on and off by typing a word while a vessel is controlled. All vessels share the switches.

#pragma once

#include <span>

enum eCHEAT {
    CHEAT_FUNNELJETS,
    CHEAT_REDSPRAY,
    CHEAT_MASTFIRES,
    CHEAT_HEAVYSMOKE,
    CHEAT_GREENFIGURE,
    CHEAT_DECKFIRES,
    CHEAT_GREENPULSE,
    CHEAT_FIREPIT,
    CHEAT_FIRECOLUMNS,
};

/// Recognises one word. Wrong keys do no harm; only a pause of a second starts it over.
class CHEATDATA {
public:
    /// `virtualKeys` is borrowed for good.
    CHEATDATA(const int* virtualKeys, int count, const char* shownName);

    /// Takes one key at most.
    void UpdateCheatKeys(float dt);
    int IsCheatActive() const { return active; }
    void Reset() { progress = active = 0; }

private:
    const int* keys;
    int keyCount;
    int progress = 0; // keys typed so far
    int active = 0;
    float keyTimer = 0.0f; // seconds left for the next
    char name[64] = {};
};

/// By eCHEAT.
std::span<CHEATDATA> Cheats();
