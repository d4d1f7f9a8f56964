/*
 * Turns a list of attempts into CSV text and writes it to disk. AttemptsCsv first gathers one
 * column pair per subcategory group met in any attempt and sorts the pairs by name. It then writes
 * the fixed header and one row per attempt in the order the list gives them. WriteAttemptsCsv
 * encodes that text as UTF-8 and saves it through QSaveFile. Score, passing score and minutes
 * cells stay empty for unscored modes.
 */
#include "progress/AttemptsCsv.h"

#include "progress/ProgressFigures.h"

#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <algorithm>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

QString field(const QString &text) {
    QString value = text;
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // The apostrophe is added before any quoting, so for a name like "=SUM" it ends up inside the
    // quotes if the cell needs them.
    if (!value.isEmpty() && formulaStarts.contains(value.front()))
        value.prepend(QLatin1Char('\''));
    // Quoting is needed only when a separator, quote or line break would otherwise split the cell;
    // inner quotes are doubled first, so a"b becomes "a""b".
    if (value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"')) ||
        value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))) {
        value.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        value = QLatin1Char('"') + value + QLatin1Char('"');
    }
    return value;
}

QString number(int value) {
    return QString::number(value);
}

struct Column {
    qint32 groupId = 0;
    QString name;
};

} // namespace

QString AttemptsCsv(const QList<Attempt> &attempts) {
    // Every subcategory met, by name as the newest attempt gives it; a name two subcategories
    // share is told apart by its number.
    QList<Column> columns;
    // Maps a group number to its index in columns; the indexes are rebuilt after sorting.
    QHash<qint32, qsizetype> byGroup;
    for (const Attempt &a : attempts) {
        for (const SubcategoryResult &sub : a.subcategories) {
            auto at = byGroup.find(sub.groupId);
            if (at == byGroup.end()) {
                at = byGroup.insert(sub.groupId, columns.size());
                columns << Column{sub.groupId, {}};
            }
            // Overwritten on every occurrence, so a column takes its name from the last attempt in
            // the list that has the group.
            columns[*at].name = sub.name;
        }
    }
    // Case-insensitive name order, with the group number breaking ties, so column order does not
    // depend on which attempt met a group first.
    std::stable_sort(columns.begin(), columns.end(), [](const Column &a, const Column &b) {
        const int byName = a.name.compare(b.name, Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a.groupId < b.groupId;
    });
    // Sorting moved the columns, so each group's index is pointed at its new place before any row
    // is written.
    for (qsizetype i = 0; i < columns.size(); ++i)
        byGroup[columns[i].groupId] = i;

    QStringList header = {
        QStringLiteral("Date"),         QStringLiteral("Exam file"),      QStringLiteral("Exam"),
        QStringLiteral("Mode"),         QStringLiteral("Questions"),      QStringLiteral("Right"),
        QStringLiteral("Score"),        QStringLiteral("Passing score"),  QStringLiteral("Result"),
        QStringLiteral("Minutes used"), QStringLiteral("Minutes allowed")};
    for (const Column &column : std::as_const(columns)) {
        // Names that differ only in case also count as shared: with groups 7 and 12 both named
        // Safety, the headers read "Safety (7): asked" and "Safety (12): asked".
        bool shared = false;
        for (const Column &other : std::as_const(columns))
            shared = shared || (other.groupId != column.groupId &&
                                other.name.compare(column.name, Qt::CaseInsensitive) == 0);
        const QString name =
            shared ? QStringLiteral("%1 (%2)").arg(column.name).arg(column.groupId) : column.name;
        header << name + QStringLiteral(": asked") << name + QStringLiteral(": right");
    }
    QStringList cells;
    for (const QString &text : std::as_const(header))
        cells << field(text);
    QString csv = cells.join(QLatin1Char(',')) + kLineEnd;

    for (const Attempt &a : attempts) {
        const bool scored = IsScoredMode(a.mode);
        // Numeric cells skip field because digits and a leading minus on a count never need
        // quoting here; text cells all go through it.
        cells = {field(a.when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
                 field(a.examFile),
                 field(a.examName),
                 field(AttemptModeName(a.mode)),
                 number(a.asked),
                 number(a.right),
                 scored ? number(a.score) : QString(),
                 scored ? number(a.passingScore) : QString(),
                 field(ResultText(a)),
                 scored ? MinutesText(a.secondsUsed) : QString(),
                 scored ? MinutesText(a.secondsAllowed) : QString()};
        // Starts as empty strings, two per column, so a subcategory this attempt lacks leaves both
        // its cells blank.
        QStringList perGroup(columns.size() * 2);
        for (const SubcategoryResult &sub : a.subcategories) {
            // Every group of every attempt was entered in byGroup above, so this lookup always
            // finds a column.
            const qsizetype at = byGroup.value(sub.groupId);
            perGroup[at * 2] = number(sub.asked);
            perGroup[at * 2 + 1] = number(sub.right);
        }
        csv += (cells + perGroup).join(QLatin1Char(',')) + kLineEnd;
    }
    return csv;
}

bool WriteAttemptsCsv(const QString &path, const QList<Attempt> &attempts, QString *error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray data = AttemptsCsv(attempts).toUtf8();
    // A short write and a failed commit both end in cancelWriting, so the temporary file is
    // dropped and any file at path is not replaced.
    if (file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

QString SuggestedCsvName(const QString &examFile) {
    const QString base = QFileInfo(examFile).completeBaseName();
    // completeBaseName drops only the last extension, so "a.b.db" gives "a.b progress.csv"; a name
    // like ".db" has an empty base and falls back to "exam progress.csv".
    return (base.isEmpty() ? QStringLiteral("exam") : base) + QStringLiteral(" progress.csv");
}
