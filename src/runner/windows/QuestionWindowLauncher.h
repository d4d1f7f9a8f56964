#pragma once

class fMain;

// Creates the question window for the session described by basGlobals::WindowMessage and
// basGlobals::QArray and shows it. secretCheat starts it with the answers revealed on demand
// (flash cards); skillsAssessment tells a skills assessment from a simulated exam in the
// progress history. False when no window could be opened.
bool OpenQuestionWindow(fMain *mainWindow, bool secretCheat, bool skillsAssessment = false);
