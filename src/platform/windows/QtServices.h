#pragma once

#include "platform/Services.h"

#include <QString>

namespace platform {

class QtMessageBox final : public MessageBoxService {
public:
    MsgAnswer ask(const MessageRequest &request) override;
};

class QtFileDialog final : public FileDialogService {
public:
    std::optional<QString> getOpenFileName(const FileOpenRequest &request) override;
    std::optional<QString> getSaveFileName(const FileSaveRequest &request) override;
};

class QtFontDialog final : public FontDialogService {
public:
    std::optional<FontChoice> chooseFont(const FontChoice &initial, const QString &title) override;
};

// Opens targets with the desktop's associated program; starts programs detached.
class DesktopShell final : public ShellService {
public:
    int openTarget(const QString &target, const QString &workingDir) override;
    qint64 startProgram(const QString &commandLine, QString *error,
                        const QString &workingDir = QString()) override;
};

// "Description|pattern|Description|pattern" as a Qt name filter list.
QString qtFileFilter(const QString &classicFilter);

// Installs the real services that need a screen; the others have real fallbacks already.
void installGuiServices();

} // namespace platform
