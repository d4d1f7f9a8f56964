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

namespace {

// The first line of a file, up to the first byte end (not kept). With maxBytes of 0 or more, no
// more than that many bytes are kept, cut where a character ends, and *cut says so.
std::optional<QByteArray> readLineUpTo(const QString &path, char end, qint64 maxBytes, bool *cut) {
    if (cut)
        *cut = false;
    QFile file(resolvePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read block by block up to the end byte, and one byte past the limit to tell a line of
    // exactly maxBytes from a longer one.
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
        const qsizetype at = block.indexOf(end);
        line += at < 0 ? block : block.left(at);
        ended = at >= 0;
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
    }
    return line;
}

} // namespace

std::optional<QString> readFirstLine(const QString &path, qint64 maxBytes, bool *cut) {
    bool wasCut = false;
    std::optional<QByteArray> line = readLineUpTo(path, '\n', maxBytes, &wasCut);
    if (cut)
        *cut = wasCut;
    if (!line)
        return std::nullopt;
    // A line ends at CR LF or LF; a lone CR stays in the line.
    if (!wasCut && line->endsWith('\r'))
        line->chop(1);
    return decodeText(*line);
}

std::optional<QString> readFirstCrLine(const QString &path, qint64 maxBytes, bool *cut) {
    const std::optional<QByteArray> line = readLineUpTo(path, '\r', maxBytes, cut);
    if (!line)
        return std::nullopt;
    return decodeText(*line);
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
