/*
 * Builds the fixed list of question file formats and the helpers that find a format by id or by
 * content, list their ids, make the import file filter, and spell labels, category paths and
 * weights for readers and writers. Text formats are adapted to the common Format shape by wrapping
 * plain function pointers. The list is a function-local static built once and returned by
 * reference, so pointers that findFormat and guessFormat return stay valid for the life of the
 * program.
 */
#include "exchange/ExchangeFormat.h"

#include "exchange/AikenFormat.h"
#include "exchange/ExchangeText.h"
#include "exchange/GiftFormat.h"
#include "exchange/MoodleXmlFormat.h"
#include "exchange/QtiFormat.h"
#include "exchange/QtiWriter.h"

namespace exchange {

namespace {

// The text formats read one file and guess from its beginning.
using TextGuess = int (*)(const QByteArray &head);
using TextRead = bool (*)(const QByteArray &data, Document *document, ReadError *error,
                          const Progress &progress);
using Write = QByteArray (*)(const Document &document, QStringList *notes);

// Wraps a text format: guess sees only the first 64 KiB (65536 bytes) of the data, and neither
// function gets the source's path.
Format textFormat(const QString &id, const QString &title, const QStringList &patterns,
                  TextGuess guess, TextRead read, Write write) {
    Format format{id, title, patterns, nullptr, nullptr, nullptr};
    format.guess = [guess](const Source &source) {
        return guess(source.data.left(64 * 1024));
    };
    format.read = [read](const Source &source, Document *document, ReadError *error,
                         const Progress &progress) {
        return read(source.data, document, error, progress);
    };
    // A null writer leaves write empty, which formatIds(true) reads as a format that cannot be
    // written; Aiken passes null here.
    if (write)
        format.write = write;
    return format;
}

// QTI reads packages (zip) and items that name pictures beside them; it writes QTI 2.1
// packages, hot-spot questions included.
Format qtiFormat() {
    Format format{QStringLiteral("qti21"),
                  QStringLiteral("IMS QTI"),
                  {QStringLiteral("*.zip"), QStringLiteral("*.xml")},
                  &guessQti,
                  &readQti,
                  &writeQti21};
    format.hotSpots = true;
    return format;
}

} // namespace

const QList<Format> &formats() {
    // A new format is one more entry here.
    static const QList<Format> list = {
        textFormat(QStringLiteral("gift"), QStringLiteral("GIFT"),
                   {QStringLiteral("*.gift"), QStringLiteral("*.txt")}, &guessGift, &readGift,
                   &writeGift),
        textFormat(QStringLiteral("aiken"), QStringLiteral("Aiken"), {QStringLiteral("*.txt")},
                   &guessAiken, &readAiken, nullptr),
        textFormat(QStringLiteral("moodlexml"), QStringLiteral("Moodle XML"),
                   {QStringLiteral("*.xml")}, &guessMoodleXml, &readMoodleXml, &writeMoodleXml),
        qtiFormat(),
    };
    return list;
}

const Format *findFormat(const QString &id) {
    for (const Format &format : formats()) {
        if (format.id.compare(id, Qt::CaseInsensitive) == 0)
            return &format;
    }
    return nullptr;
}

// Asks every format that has a guess. The strict ">" keeps the earlier format on a tie, and a best
// score of 0 leaves the result null: scores 40, 0, 40, 10 choose the first format.
const Format *guessFormat(const Source &source) {
    const Format *best = nullptr;
    int bestScore = 0;
    for (const Format &format : formats()) {
        const int score = format.guess ? format.guess(source) : 0;
        if (score > bestScore) {
            best = &format;
            bestScore = score;
        }
    }
    return best;
}

// Keeps list order; with writable true, only formats whose write is set are listed, which here
// gives "gift|moodlexml|qti21".
QString formatIds(bool writable) {
    QStringList ids;
    for (const Format &format : formats()) {
        if (!writable || format.write)
            ids << format.id;
    }
    return ids.join(QLatin1Char('|'));
}

// With this list: "Question files|*.gift;*.txt;*.xml;*.zip|GIFT|*.gift;*.txt|Aiken|*.txt|Moodle
// XML|*.xml|IMS QTI|*.zip;*.xml|All files|*". The first entry names each pattern once, in the
// order first seen.
QString importFileFilter() {
    QStringList all;
    QStringList entries;
    for (const Format &format : formats()) {
        for (const QString &pattern : format.patterns) {
            if (!all.contains(pattern))
                all << pattern;
        }
        entries << format.title << format.patterns.join(QLatin1Char(';'));
    }
    return (QStringList{QStringLiteral("Question files"), all.join(QLatin1Char(';'))} + entries +
            QStringList{QStringLiteral("All files"), QStringLiteral("*")})
        .join(QLatin1Char('|'));
}

QString questionLabel(const Question &question) {
    const QString name = oneLine(question.name);
    if (!name.isEmpty())
        return name;
    const QString text = oneLine(withoutPictures(question.text));
    // Long texts are cut to 57 characters plus "...", so a label is at most 60 characters.
    return text.size() > 60 ? text.left(57) + QStringLiteral("...") : text;
}

QStringList categoryPath(const QString &text) {
    QString path = text.trimmed();
    bool context = false;
    if (path.startsWith(QLatin1Char('$'))) {
        const qsizetype end = path.indexOf(QLatin1Char('$'), 1);
        if (end > 0) {
            path = path.mid(end + 1);
            context = true;
            if (path.startsWith(QLatin1Char('/')))
                path = path.mid(1);
        }
    }
    // Splits at a single "/" and turns "//" into a "/" inside the name: "top/A//B/C" gives "top",
    // "A/B", "C"; empty levels are dropped below.
    QStringList levels{QString()};
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path.at(i) != QLatin1Char('/')) {
            levels.last() += path.at(i);
        } else if (i + 1 < path.size() && path.at(i + 1) == QLatin1Char('/')) {
            levels.last() += QLatin1Char('/');
            ++i;
        } else {
            levels << QString();
        }
    }
    QStringList result;
    for (const QString &level : std::as_const(levels)) {
        const QString name = oneLine(cleanText(level));
        if (!name.isEmpty())
            result << name;
    }
    // "top" is dropped only after a context, so "$course$/top/A" gives ["A"] while "top/A" keeps
    // ["top", "A"].
    if (context && !result.isEmpty() && result.first() == QLatin1String("top"))
        result.removeFirst();
    return result;
}

// 33.333333 gives "33.33333"; 100 gives "100.00000", trimmed to "100"; -0.000001 rounds to
// "-0.00000", trims to "-0" and is returned as "0".
QString formatWeight(double value) {
    QString text = QString::number(value, 'f', 5);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString categoryPathText(const QStringList &path) {
    QStringList levels{QStringLiteral("$course$"), QStringLiteral("top")};
    // Doubling each "/" lets categoryPath read it back: ["A/B", "C"] gives "$course$/top/A//B/C".
    for (QString level : path)
        levels << level.replace(QLatin1Char('/'), QStringLiteral("//"));
    return levels.join(QLatin1Char('/'));
}

} // namespace exchange
