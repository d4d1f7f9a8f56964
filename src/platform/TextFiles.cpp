#include "platform/TextFiles.h"

#include "platform/FileNames.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

namespace platform {

QString decodeText(const QByteArray &bytes) {
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(data);
}

std::optional<QString> readFirstLine(const QString &path, qint64 maxBytes, bool *cut) {
    if (cut)
        *cut = false;
    QFile file(resolvePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read block by block up to the first line feed, and one byte past the limit to tell a line
    // of exactly maxBytes from a longer one.
    constexpr qint64 kBlock = 64 * 1024;
    QByteArray line;
    bool ended = false;
    while (!ended) {
        const qint64 room = maxBytes < 0 ? kBlock : std::min(kBlock, maxBytes + 1 - line.size());
        if (room <= 0)
            break;
        const QByteArray block = file.read(room);
        if (block.isEmpty())
            break;
        const qsizetype end = block.indexOf('\n');
        line += end < 0 ? block : block.left(end);
        ended = end >= 0;
    }
    if (maxBytes >= 0 && line.size() > maxBytes) {
        line.truncate(maxBytes);
        // Drop a character whose bytes the limit split.
        qsizetype start = line.size();
        while (start > 0 && (static_cast<unsigned char>(line.at(start - 1)) & 0xC0) == 0x80 &&
               line.size() - start < 3)
            --start;
        if (start > 0) {
            const auto lead = static_cast<unsigned char>(line.at(start - 1));
            const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (line.size() - (start - 1) < length)
                line.truncate(start - 1);
        }
        if (cut)
            *cut = true;
        return decodeText(line);
    }
    // A line ends at CR LF or LF. A lone CR, which only a line-input of old would stop at,
    // stays in the line: the settings reader turns what it finds there into blanks.
    if (line.endsWith('\r'))
        line.chop(1);
    return decodeText(line);
}

bool writeFileWhole(const QString &path, const QByteArray &bytes, QString *error) {
    QSaveFile file(path);
    // Unbuffered, so that each write reports what really reached the file.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        qint64 done = 0;
        while (done < bytes.size()) {
            const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
            if (written <= 0)
                break;
            done += written;
        }
        if (done == bytes.size() && file.commit())
            return true;
    }
    if (error) {
        *error = file.errorString();
        if (file.error() == QFileDevice::NoError || error->isEmpty())
            *error = QStringLiteral("the file could not be written whole");
    }
    file.cancelWriting();
    return false;
}

} // namespace platform
