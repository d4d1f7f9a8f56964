#include "startup/ProgramFolderSetup.h"

#include "platform/ProgramFolderCopy.h"
#include "platform/Services.h"

#include <QDir>

void PrepareProgramFolder() {
    const platform::ProgramFolderCopy copy = platform::prepareProgramFolder();
    if (copy.error.isEmpty())
        return;
    // The settings live in the folder being prepared, so the program's own name is the caption.
    platform::msgBox(
        QStringLiteral("Tesmora could not copy all of its exams and files into your exam "
                       "folder %1.\r\n\r\n%2\r\n\r\nThe copy is finished the next time Tesmora "
                       "starts.")
            .arg(QDir::toNativeSeparators(platform::programFolder()), copy.error),
        platform::MsgIcon::Exclamation, platform::MsgButtons::OK, QStringLiteral("Tesmora"));
}
