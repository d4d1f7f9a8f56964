#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The file that marks a copy of the installed content into the user's folder as unfinished;
// while it is there, every start goes on copying what is missing.
extern const QString kUnfinishedCopyMarker;

struct ProgramFolderCopy {
    QStringList copied; // names relative to the program folder, copied by this start
    QString error;      // empty when the program folder is complete
};

// Makes the program folder of the environment service ready. A portable program folder (the
// executable's own) is used as it is. The user's data folder is created and filled with the
// installed content on the first start, and a copy that was cut short is finished on the next;
// a file the user already has, in any letter case, is never replaced. Copies are writable by
// the user even when the installation is not.
ProgramFolderCopy prepareProgramFolder();

} // namespace platform
