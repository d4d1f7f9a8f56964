#pragma once

class fMain;

// Creates the question window for the session described by basGlobals::WindowMessage and
// basGlobals::QArray and shows it. secretCheat starts it with the answers revealed on demand
// (flash cards). False when no window could be opened.
bool OpenQuestionWindow(fMain *mainWindow, bool secretCheat);
