#pragma once

class fMain;

// The main window's "Import Questions..." command: choose a question file, read it (with a
// progress bar for long files), show the summary, write the exam into the program folder and
// open it the way "Change Exam" opens a chosen exam.
void ImportQuestions(fMain *main);
