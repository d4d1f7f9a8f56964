#pragma once

// Readies the program folder before anything reads it (see platform::prepareProgramFolder).
// A copy of the installed content that could not be finished is told to the user; the next
// start finishes it.
void PrepareProgramFolder();
