#pragma once

// The runner behaviours and the font the options dialog switches, as stored in the settings.
struct RunnerOptions {
    bool cheatKey = false;    // "CHEAT" = "TRUE"
    bool showResults = false; // "Prompt" = "TRUE"
    bool noEffects = false;   // "NOEFFECTS" = "Y"
};

RunnerOptions ReadRunnerOptions();
void WriteCheatKey(bool on);
void WriteShowResults(bool on);
void WriteNoEffects(bool on);
// "Restore Defaults": Prompt, CHEAT, the four font keys and NOEFFECTS, in that order.
void RestoreDefaultOptions();
