#pragma once

#include <QString>

// The key under which the program registers its location at every start.
extern const QString kAppPathsKey;

// Registers the program's location: the key's default value is the program's full path (in the
// executable's folder, which an installation keeps apart from the program folder), its "Path"
// value the program folder. Failures are only logged.
void SetAppPath();
