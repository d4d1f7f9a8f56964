/*
 * Reads text from exam files. Both readers open the file through resolvePath, keep only the bytes
 * before the first line end and hand them to decodeText. decodeText strips a leading UTF-8 byte
 * order mark and falls back to Latin-1 when the bytes are not valid UTF-8.
 */
#include "platform/TextFiles.h"

#include "platform/FileNames.h"

#include <QFile>
#include <QStringDecoder>

namespace platform {

QString decodeText(const QByteArray &bytes) {
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    // Latin-1 maps every byte to one character, so this fallback cannot fail.
    return QString::fromLatin1(data);
}

std::optional<QString> readFirstLine(const QString &path) {
    QFile file(resolvePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray all = file.readAll();
    // A line ends at CR LF or LF; a lone CR stays in the line.
    qsizetype end = all.indexOf('\n');
    QByteArray line = end < 0 ? all : all.left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    return decodeText(line);
}

std::optional<QString> readFirstCrLine(const QString &path) {
    QFile file(resolvePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray all = file.readAll();
    // Unlike readFirstLine, a line feed before the first CR stays in the result. A file without
    // any CR comes back whole.
    const qsizetype end = all.indexOf('\r');
    return decodeText(end < 0 ? all : all.left(end));
}

} // namespace platform
