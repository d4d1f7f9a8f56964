/*
 * Reads one question row by QID. The primary-key index is set, the cursor seeks for equality, and
 * each column is copied through RowReader. The Notes, Web and Bitmap columns are read only when
 * the cursor has them. RowReader keeps the first DbError and stops reading after it, so one
 * failing column makes seek return nothing with that error's text. m_error is cleared at every
 * seek, so an empty errorText() marks a QID that is simply not there.
 */
#include "runner/ExamQuestionSource.h"

#include "storage/ExamTableCursor.h"
#include "storage/ExamValues.h"

namespace {

const QString kPrimaryKey = QStringLiteral("PrimaryKey");

// Reads the columns of the current row; the first failure ends the reading.
class RowReader {
public:
    explicit RowReader(const ExamTableCursor &cursor)
        : m_cursor(cursor) {}

    QString text(const QString &column) { return DbText(read(column)); }
    qint32 number(const QString &column) { return DbLong(read(column)); }
    bool failed() const { return m_error.isSet(); }
    const DbError &error() const { return m_error; }

private:
    QVariant read(const QString &column) {
        // After the first failure, later columns are not read and the first error stays in
        // m_error.
        if (failed())
            return QVariant();
        return m_cursor.value(column, &m_error);
    }

    const ExamTableCursor &m_cursor;
    DbError m_error;
};

} // namespace

ExamQuestionSource::ExamQuestionSource(ExamTableCursor &questions)
    : m_cursor(questions) {}

std::optional<QuestionRow> ExamQuestionSource::seek(qint32 qid) {
    // Cleared first so that a plain no-match reports an empty error text.
    m_error.clear();
    DbError error;
    if (!m_cursor.setIndex(kPrimaryKey, &error) ||
        !m_cursor.seek(QStringLiteral("="), qid, &error)) {
        // A database error with a number but no text still gives a non-empty reason, so callers
        // treat it as a failure rather than a missing QID. For example, number 7 with empty text
        // gives "Error 7".
        m_error = error.text.isEmpty() ? QStringLiteral("Error %1").arg(error.number) : error.text;
        return std::nullopt;
    }
    // No match is not a failure: the result is nothing and m_error stays empty.
    if (m_cursor.noMatch())
        return std::nullopt;

    RowReader reader(m_cursor);
    QuestionRow row;
    row.QID = reader.number(QStringLiteral("QID"));
    row.Question = reader.text(QStringLiteral("Question"));
    for (int k = 0; k < 5; ++k)
        row.Answer[std::size_t(k)] = reader.text(QStringLiteral("Answer%1").arg(k));
    row.CorrectAnswer = reader.number(QStringLiteral("CorrectAnswer"));
    row.Explanation = reader.text(QStringLiteral("Explanation"));
    row.QTypeID = reader.number(QStringLiteral("QTypeID"));
    row.Priority = reader.number(QStringLiteral("Priority"));
    row.TimesAsked = reader.number(QStringLiteral("TimesAsked"));
    row.TimesRight = reader.number(QStringLiteral("TimesRight"));
    // Presence is asked of the cursor directly, so an exam without the column is not a read
    // failure.
    row.HasNotes = m_cursor.hasColumn(QStringLiteral("Notes"));
    if (row.HasNotes)
        row.Notes = reader.text(QStringLiteral("Notes"));
    row.HasWeb = m_cursor.hasColumn(QStringLiteral("Web"));
    if (row.HasWeb)
        row.Web = reader.text(QStringLiteral("Web"));
    row.HasBitmap = m_cursor.hasColumn(QStringLiteral("Bitmap"));
    if (row.HasBitmap)
        row.Bitmap = reader.text(QStringLiteral("Bitmap"));
    // A partly read row is discarded rather than returned.
    if (reader.failed()) {
        m_error = reader.error().text;
        return std::nullopt;
    }
    return row;
}
