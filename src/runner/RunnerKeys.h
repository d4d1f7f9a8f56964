#pragma once

#include "runner/SessionType.h"

#include <QString>

// The question window's key table. The window sees every key before its controls and asks
// here what a key means for the question shown.
enum class RunnerKeyAction {
    None,          // the key goes on to the control
    Swallow,       // the key is dropped
    Next,          // the character "8": Next, when Next is enabled
    ToggleAnswer,  // A-E on a multiple-answer question: toggle that box
    ChooseAnswer,  // A-E on a single-answer question: select only that answer
    PlaceAllItems, // A on a drag-and-drop question, under the rules of ShowCorrect: every
                   // item into its own slot
    ShowCorrect,   // X, F4, F9 (on release) under the cheat rules
    Finish,        // Esc: Finish is the window's cancel button
};

struct RunnerKeyState {
    qint16 questionType = 0;
    SessionType sessionType = SessionType::Study;
    bool cheatSetting = false; // the setting "Cheat" reads "TRUE"
    bool secretcheat = false;
};

struct RunnerKey {
    RunnerKeyAction action = RunnerKeyAction::None;
    int answer = -1; // 0 = A ... 4 = E, for the answer actions
};

// A key press: key is the Qt key code, text the character it types. Keys held with Ctrl or
// Alt are the menus' and never reach here.
RunnerKey RunnerKeyPress(int key, const QString &text, const RunnerKeyState &state);
// A key release (X, F4 and F9 act when the key comes up).
RunnerKey RunnerKeyRelease(int key, const RunnerKeyState &state);
// Whether the cheat rules let a key show the correct answer of the question shown.
bool CorrectAnswerKeyAllowed(int key, const RunnerKeyState &state);
