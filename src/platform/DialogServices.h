#pragma once

#include <QString>
#include <optional>

namespace platform {

// A file-open request. The filter uses the classic "Description|pattern|Description|pattern"
// form that exam data and the program's texts are written in.
struct FileOpenRequest {
    QString title;
    QString filter;
    int filterIndex = 1;
    QString initialDir;
    QString fileName;
};

// A file-save request: where and under which name to offer saving, the classic filter, and
// the extension a name typed without one gets ("csv").
struct FileSaveRequest {
    QString title;
    QString filter;
    QString initialDir;
    QString fileName;
    QString defaultSuffix;
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The chosen file's full path, or nothing when the user cancelled.
    virtual std::optional<QString> getOpenFileName(const FileOpenRequest &request) = 0;
    // The file to write, or nothing when the user cancelled. Choosing an existing file has
    // been confirmed by the user.
    virtual std::optional<QString> getSaveFileName(const FileSaveRequest &request) = 0;
};

struct FontChoice {
    QString name;
    double size = 8.25;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontChoice &) const = default;
};

class FontDialogService {
public:
    virtual ~FontDialogService() = default;
    // The chosen font, or nothing when the user cancelled. Screen fonts only.
    virtual std::optional<FontChoice> chooseFont(const FontChoice &initial,
                                                 const QString &title) = 0;
};

} // namespace platform
