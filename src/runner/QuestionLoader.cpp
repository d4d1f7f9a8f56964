/*
 * Turns question rows into session records. FillSessionQuestion resets a record but keeps its
 * Points, copies the texts, unscrambles Web and passes the answers to ParseAnswers.
 * LoadSessionQuestions walks qArray and seeks each QID through the QuestionSource. It fills slots
 * one after another, so a dropped row leaves no gap, and then rewrites qArray to the QIDs it kept.
 * LoadOneQuestion fills one given position. After a failed seek, a non-empty errorText() means a
 * database failure and an empty one means a missing QID.
 */
#include "runner/QuestionLoader.h"

#include "platform/Services.h"
#include "runner/AnswerParser.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/SettingsStore.h"
#include "storage/VbNumber.h"

#include <algorithm>
#include <limits>

namespace {

const QString kSubscriptOutOfRange = QStringLiteral("Subscript out of range");

bool setError(QString *error, const QString &text) {
    if (error)
        *error = text;
    return false;
}

void unrecoverable(const QString &reason) {
    platform::msgBox(
        QStringLiteral("An unrecoverable internal error has occurred. (") + reason +
            QStringLiteral(")") + basGlobals::BlankLine + QStringLiteral("Please restart ") +
            basGlobals::AppTitle + QStringLiteral("."),
        platform::MsgIcon::Information, platform::MsgButtons::OK, basGlobals::AppTitle);
}

// The record of a QID the exam does not have: the position keeps its QID and nothing else, so
// no other question's texts are shown in its place.
void markMissing(SessionQuestion &question, qint32 qid) {
    // Points survives the reset because the adaptive exam sets it before loading.
    const qint16 points = question.Points;
    question = SessionQuestion();
    question.QID = qid;
    question.Points = points;
}

} // namespace

bool FillSessionQuestion(SessionQuestion &question, const QuestionRow &row, QString *error) {
    // QTypeID is stored as qint16, so a value such as 40000 is rejected before the record is
    // touched.
    if (row.QTypeID < std::numeric_limits<qint16>::min() ||
        row.QTypeID > std::numeric_limits<qint16>::max())
        return setError(error, QStringLiteral("Overflow"));

    const qint16 points = question.Points;
    question = SessionQuestion();
    question.Points = points;
    question.QID = row.QID;
    question.Question = row.Question;
    question.Explanation = row.Explanation;
    // Absent optional columns leave empty text.
    question.Bitmap = row.HasBitmap ? row.Bitmap : QString();
    question.Notes = row.HasNotes ? row.Notes : QString();
    // Only Web is unscrambled here; Question and Bitmap are copied as stored.
    question.Web = row.HasWeb ? UnscrambleText(row.Web) : QString();
    // Set before parsing, because ParseAnswers picks its path from QTypeID.
    question.QTypeID = qint16(row.QTypeID);
    if (!ParseAnswers(question, row, error))
        return false;
    question.Answered = false;
    question.UserCode = 0;
    question.TimesRight = row.TimesRight;
    question.TimesAsked = row.TimesAsked;
    question.Marked = false;
    return true;
}

const QString kNoReadableQuestion =
    QStringLiteral("None of the questions of this session can be read from the exam file.");

bool LoadSessionQuestions(QList<qint32> &qArray, SessionQuestions &questions,
                          QuestionSource &source, LoadProgress *progress, bool *nothingToAsk) {
    if (nothingToAsk)
        *nothingToAsk = false;
    if (progress)
        progress->setStatus(QStringLiteral("   Loading Questions"));
    // Element 0 holds the count; an empty qArray loads nothing and succeeds.
    const qint32 count = qArray.isEmpty() ? 0 : qArray.at(0);
    // Element 0 is a placeholder until the kept count is written into it after the loop.
    QList<qint32> loaded{0};
    for (qint32 position = 1; position <= count; ++position) {
        // This stops when the count claims more positions than SessionQuestions allows or than
        // qArray holds.
        if (!SessionQuestions::isPosition(position) || position >= qArray.size()) {
            unrecoverable(kSubscriptOutOfRange);
            return false;
        }
        const qint32 qid = qArray.at(position);
        // The slot is the next free one, not position. For QIDs 11, 12 and 13 with 12 damaged,
        // slots 1 and 2 hold 11 and 13, and qArray becomes {2, 11, 13}.
        SessionQuestion &question = questions[int(loaded.size())];
        const std::optional<QuestionRow> row = source.seek(qid);
        if (!row) {
            const QString reason = source.errorText();
            // A reason means the database failed, which ends the whole load.
            if (!reason.isEmpty()) {
                unrecoverable(reason);
                return false;
            }
            platform::msgBox(QStringLiteral("No match for ") + QString::number(qid),
                             platform::MsgIcon::Exclamation, platform::MsgButtons::OK,
                             basGlobals::AppTitle);
            // A missing QID keeps its slot and its place in qArray.
            markMissing(question, qid);
            loaded << qid;
        } else {
            QString error;
            if (FillSessionQuestion(question, *row, &error)) {
                loaded << qid;
            } else {
                // One damaged row costs its question, not the session.
                LogDebug(QStringLiteral("LoadSessionQuestions: QID ") + QString::number(qid) +
                         QStringLiteral(" left out: ") + error);
                // The partly filled slot is cleared; the next kept QID reuses it.
                question = SessionQuestion();
            }
        }
        if (progress) {
            // Position 1 of 3 gives 33.33, rounded to 33; the cap keeps the bar at 100 at most.
            const double percent = vb::roundHalfEven(double(position) / count * 100);
            progress->setProgress(int(std::min(percent, 100.0)));
        }
    }
    loaded[0] = qint32(loaded.size() - 1);
    qArray = loaded;
    if (progress) {
        progress->setStatus(QString());
        progress->setProgress(0);
    }
    // Only a non-empty request that kept nothing lands here; a count of 0 returns true.
    if (count > 0 && loaded.size() == 1) {
        platform::msgBox(kNoReadableQuestion, platform::MsgIcon::Information,
                         platform::MsgButtons::OK, basGlobals::AppTitle);
        if (nothingToAsk)
            *nothingToAsk = true;
        return false;
    }
    return true;
}

bool LoadOneQuestion(qint32 qid, int position, SessionQuestions &questions, QuestionSource &source,
                     QString *message, bool *damagedRow) {
    if (damagedRow)
        *damagedRow = false;
    const QString dbError = QStringLiteral("Error loading question from database - ");
    // The position is checked before anything is read.
    if (!SessionQuestions::isPosition(position))
        return setError(message, dbError + kSubscriptOutOfRange);
    const std::optional<QuestionRow> row = source.seek(qid);
    if (!row) {
        const QString reason = source.errorText();
        if (!reason.isEmpty())
            return setError(message, dbError + reason);
        return setError(message, QStringLiteral("Could not load QID #") + QString::number(qid));
    }
    QString error;
    // The record is filled in place. After an Overflow it is untouched; after a parse failure it
    // has already been reset and holds the new texts.
    if (!FillSessionQuestion(questions[position], *row, &error)) {
        if (damagedRow)
            *damagedRow = true;
        return setError(message, dbError + error);
    }
    return true;
}
