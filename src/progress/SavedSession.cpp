/*
 * Converts a SavedSession to and from compact JSON text, and checks a stored session against the
 * exam as it is now. SavedSessionText writes every field. ReadSavedSession parses the text through
 * a Reader that keeps the first missing or wrong value, bounds each number, checks how the fields
 * fit together, and refuses a newer format. RestoreSessionQuestions and RestoreAdaptive then
 * compare the saved questions and adaptive settings with the exam's current ones and put the
 * user's answers back. The remaining functions word the resume, discard and cannot-resume prompts.
 */
#include "progress/SavedSession.h"

#include "runner/QuestionLoader.h"
#include "runner/QuestionTypes.h"
#include "runner/SessionClock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QJsonArray fiveOf(const SessionQuestion::Five &texts) {
    QJsonArray array;
    for (const QString &text : texts)
        array << text;
    return array;
}

// Writes each value as a JSON number through qint64, whatever its integer type.
template <class T> QJsonArray numbersOf(const QList<T> &values) {
    QJsonArray array;
    for (T value : values)
        array << qint64(value);
    return array;
}

// These keys are the ones readQuestion requires. Renaming a key on one side only makes sessions
// written with the other name unreadable.
QJsonObject questionObject(const SessionQuestion &q) {
    return QJsonObject{
        {QStringLiteral("qid"), q.QID},
        {QStringLiteral("type"), q.QTypeID},
        {QStringLiteral("answers"), fiveOf(q.Answers)},
        {QStringLiteral("correct"), q.CorrectCode},
        {QStringLiteral("answered"), q.Answered},
        {QStringLiteral("userCode"), q.UserCode},
        {QStringLiteral("marked"), q.Marked},
        {QStringLiteral("points"), q.Points},
        {QStringLiteral("dragItems"), fiveOf(q.DragItems)},
        {QStringLiteral("pairItems"), fiveOf(q.PairItems)},
        {QStringLiteral("pairTargets"), fiveOf(q.PairTargets)},
        {QStringLiteral("placed"), fiveOf(q.PlacedItems)},
        {QStringLiteral("hotSpotPicture"), q.HotSpotPicture},
        {QStringLiteral("hotSpotRegions"), q.HotSpotRegions},
        {QStringLiteral("hotSpotChosen"), q.HotSpotChosen},
    };
}

// Levels are written as [value, points] pairs and pool entries as [qid, priority] pairs.
// readAdaptive reads both back as two-number arrays, in the same order.
QJsonObject adaptiveObject(const SavedAdaptive &a) {
    const AdaptiveSettings &s = a.settings;
    QJsonArray levels;
    for (const AdaptiveLevel &level : s.levels)
        levels << QJsonArray{level.value, level.points};
    QJsonArray subcategories;
    for (const AdaptiveSubcategory &sub : a.subcategories) {
        QJsonArray pool;
        for (const AdaptivePoolEntry &entry : sub.pool)
            pool << QJsonArray{entry.qid, entry.priority};
        subcategories << QJsonObject{{QStringLiteral("groupId"), sub.groupId},
                                     {QStringLiteral("level"), sub.levelIndex},
                                     {QStringLiteral("pool"), pool}};
    }
    return QJsonObject{
        {QStringLiteral("settings"),
         QJsonObject{{QStringLiteral("startLevel"), s.startLevel},
                     {QStringLiteral("subcategoryCount"), s.subcategoryCount},
                     {QStringLiteral("groupIds"), numbersOf(s.groupIds)},
                     {QStringLiteral("maxQuestions"), s.maxQuestions},
                     {QStringLiteral("minutes"), s.minutes},
                     {QStringLiteral("passingScore"), s.passingScore},
                     {QStringLiteral("levelCount"), s.levelCount},
                     {QStringLiteral("levels"), levels}}},
        {QStringLiteral("subcategories"), subcategories},
        {QStringLiteral("asked"), numbersOf(a.asked)},
        {QStringLiteral("questionNumber"), a.questionNumber},
        {QStringLiteral("score"), a.score},
        {QStringLiteral("ordinal"), a.ordinal},
    };
}

// Reads values of the expected kinds; the first value that is missing or of another kind
// stops the reading and names itself.
class Reader {
public:
    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    qint64 number(const QJsonObject &o, const QString &key, qint64 low, qint64 high) {
        const QJsonValue v = o.value(key);
        // A missing or non-number value is caught by isDouble, and a fraction or a value outside
        // low..high also fails. On failure the result is low, so callers that narrow it still get
        // an in-range value. With bounds 1..40, both 2.5 and 41 fail and give 1.
        const double d = v.toDouble(std::numeric_limits<double>::quiet_NaN());
        if (!v.isDouble() || d != std::floor(d) || d < double(low) || d > double(high)) {
            fail(key);
            return low;
        }
        return qint64(d);
    }
    bool flag(const QJsonObject &o, const QString &key) {
        const QJsonValue v = o.value(key);
        if (!v.isBool())
            fail(key);
        // Reading goes on after a wrong kind, with toBool giving false. Only the first error of a
        // pass is reported.
        return v.toBool();
    }
    QString text(const QJsonObject &o, const QString &key) {
        const QJsonValue v = o.value(key);
        if (!v.isString())
            fail(key);
        return v.toString();
    }
    QJsonObject object(const QJsonObject &o, const QString &key) {
        const QJsonValue v = o.value(key);
        if (!v.isObject())
            fail(key);
        return v.toObject();
    }
    QJsonArray array(const QJsonObject &o, const QString &key) {
        const QJsonValue v = o.value(key);
        if (!v.isArray())
            fail(key);
        return v.toArray();
    }
    SessionQuestion::Five five(const QJsonObject &o, const QString &key) {
        SessionQuestion::Five texts;
        const QJsonArray a = array(o, key);
        // Exactly five entries are needed. A non-string entry fails the key, but the other entries
        // are still copied.
        if (a.size() != 5) {
            fail(key);
            return texts;
        }
        for (qsizetype i = 0; i < 5; ++i) {
            if (!a.at(i).isString())
                fail(key);
            texts[std::size_t(i)] = a.at(i).toString();
        }
        return texts;
    }
    QList<qint32> qids(const QJsonObject &o, const QString &key) {
        QList<qint32> values;
        for (const QJsonValue &v : array(o, key)) {
            // Each entry must be a whole number from 0 to the qint32 maximum.
            const double d = v.toDouble(-1);
            if (!v.isDouble() || d != std::floor(d) || d < 0 ||
                d > std::numeric_limits<qint32>::max())
                fail(key);
            values << qint32(d);
        }
        return values;
    }
    void fail(const QString &what) {
        // Only the first failure is kept, so the message names the earliest wrong value in reading
        // order.
        if (m_error.isEmpty())
            m_error = QStringLiteral("its value \"%1\" is missing or wrong").arg(what);
    }
    // Used for rules that join several values. The message is taken as given, and again only when
    // nothing has failed before.
    void check(bool condition, const QString &what) {
        if (!condition && m_error.isEmpty())
            m_error = what;
    }

private:
    QString m_error;
};

constexpr qint64 kInt16Low = std::numeric_limits<qint16>::min();
constexpr qint64 kInt16High = std::numeric_limits<qint16>::max();
constexpr qint64 kInt32High = std::numeric_limits<qint32>::max();

SessionQuestion readQuestion(Reader &r, const QJsonObject &o) {
    SessionQuestion q;
    // Codes and points are bounded to the qint16 range, so the casts cannot wrap. The QID must be
    // a non-negative qint32.
    q.QID = qint32(r.number(o, QStringLiteral("qid"), 0, kInt32High));
    q.QTypeID = qint16(r.number(o, QStringLiteral("type"), kInt16Low, kInt16High));
    q.Answers = r.five(o, QStringLiteral("answers"));
    q.CorrectCode = qint16(r.number(o, QStringLiteral("correct"), kInt16Low, kInt16High));
    q.Answered = r.flag(o, QStringLiteral("answered"));
    q.UserCode = qint16(r.number(o, QStringLiteral("userCode"), kInt16Low, kInt16High));
    q.Marked = r.flag(o, QStringLiteral("marked"));
    q.Points = qint16(r.number(o, QStringLiteral("points"), kInt16Low, kInt16High));
    q.DragItems = r.five(o, QStringLiteral("dragItems"));
    q.PairItems = r.five(o, QStringLiteral("pairItems"));
    q.PairTargets = r.five(o, QStringLiteral("pairTargets"));
    q.PlacedItems = r.five(o, QStringLiteral("placed"));
    q.HotSpotPicture = r.text(o, QStringLiteral("hotSpotPicture"));
    q.HotSpotRegions = r.text(o, QStringLiteral("hotSpotRegions"));
    q.HotSpotChosen = r.text(o, QStringLiteral("hotSpotChosen"));
    return q;
}

SavedAdaptive readAdaptive(Reader &r, const QJsonObject &o) {
    SavedAdaptive a;
    const QJsonObject so = r.object(o, QStringLiteral("settings"));
    AdaptiveSettings &s = a.settings;
    s.startLevel = qint16(r.number(so, QStringLiteral("startLevel"), kInt16Low, kInt16High));
    s.subcategoryCount =
        qint16(r.number(so, QStringLiteral("subcategoryCount"), kInt16Low, kInt16High));
    for (qint32 id : r.qids(so, QStringLiteral("groupIds")))
        s.groupIds << qint16(std::min<qint32>(id, qint32(kInt16High)));
    s.maxQuestions = qint16(r.number(so, QStringLiteral("maxQuestions"), kInt16Low, kInt16High));
    s.minutes = qint16(r.number(so, QStringLiteral("minutes"), kInt16Low, kInt16High));
    s.passingScore = qint16(r.number(so, QStringLiteral("passingScore"), kInt16Low, kInt16High));
    s.levelCount = qint16(r.number(so, QStringLiteral("levelCount"), kInt16Low, kInt16High));
    // Levels are read before the subcategories because each subcategory's level must lie in
    // 1..levels.size(). With no levels that range is empty, and every level fails.
    for (const QJsonValue &v : r.array(so, QStringLiteral("levels"))) {
        const QJsonArray pair = v.toArray();
        r.check(pair.size() == 2 && pair.at(0).isDouble() && pair.at(1).isDouble(),
                QStringLiteral("its adaptive levels are wrong"));
        // A wrong pair is recorded but still appended, with toInt giving 0 for a non-number.
        s.levels << AdaptiveLevel{qint16(pair.at(0).toInt()), qint16(pair.at(1).toInt())};
    }
    for (const QJsonValue &v : r.array(o, QStringLiteral("subcategories"))) {
        const QJsonObject sub = v.toObject();
        AdaptiveSubcategory entry;
        entry.groupId = qint16(r.number(sub, QStringLiteral("groupId"), kInt16Low, kInt16High));
        entry.levelIndex = int(r.number(sub, QStringLiteral("level"), 1, s.levels.size()));
        for (const QJsonValue &p : r.array(sub, QStringLiteral("pool"))) {
            const QJsonArray pair = p.toArray();
            r.check(pair.size() == 2 && pair.at(0).isDouble() && pair.at(1).isDouble(),
                    QStringLiteral("its adaptive pools are wrong"));
            entry.pool << AdaptivePoolEntry{pair.at(0).toInt(), qint16(pair.at(1).toInt())};
        }
        a.subcategories << entry;
    }
    a.asked = r.qids(o, QStringLiteral("asked"));
    a.questionNumber =
        int(r.number(o, QStringLiteral("questionNumber"), 1, AdaptiveExam::kMaxQuestions));
    a.score = int(r.number(o, QStringLiteral("score"), -kInt32High, kInt32High));
    // The ordinal must lie in 1..the number of subcategories, so it is read after them. An empty
    // list makes it fail.
    a.ordinal = int(r.number(o, QStringLiteral("ordinal"), 1, a.subcategories.size()));
    // There must be one subcategory per chosen group id, and one asked QID per question so far:
    // questionNumber 5 needs five entries in asked.
    r.check(!a.subcategories.isEmpty() && a.subcategories.size() == s.groupIds.size(),
            QStringLiteral("its adaptive subcategories do not match its settings"));
    r.check(a.asked.size() == a.questionNumber,
            QStringLiteral("its adaptive questions do not match its question number"));
    return a;
}

QString timeOf(const QDateTime &savedAt) {
    return HistoryTimeText(savedAt);
}

// The sorted texts of a question's answers, and of its right ones, for comparing two answer
// orders of the same question.
QStringList sortedAnswers(const SessionQuestion &q, bool rightOnly) {
    QStringList texts;
    for (int p = 0; p < 5; ++p) {
        // CorrectCode holds one bit per answer position, so 5 (bits 0 and 2) keeps answers 0 and
        // 2. Sorting makes the comparison ignore the order the answers were shuffled into.
        if (!rightOnly || (q.CorrectCode & (1 << p)))
            texts << q.Answers[std::size_t(p)];
    }
    texts.sort();
    return texts;
}

QStringList sortedFive(const SessionQuestion::Five &five) {
    QStringList texts(five.begin(), five.end());
    texts.sort();
    return texts;
}

bool sameQuestion(const SessionQuestion &saved, const SessionQuestion &now) {
    if (saved.QTypeID != now.QTypeID)
        return false;
    switch (saved.QTypeID) {
    case QType::DragAndDrop:
        // Drag and drop needs the same pair items and targets in the same places, and the same
        // drag items in any order. It then falls through to the answer check.
        if (saved.PairItems != now.PairItems || saved.PairTargets != now.PairTargets ||
            sortedFive(saved.DragItems) != sortedFive(now.DragItems))
            return false;
        [[fallthrough]];
    case QType::MultipleAnswers:
    case QType::SingleAnswer:
        return sortedAnswers(saved, false) == sortedAnswers(now, false) &&
               sortedAnswers(saved, true) == sortedAnswers(now, true);
    case QType::HotSpot:
        // A hot spot must keep its picture, its regions and its first answer.
        return saved.HotSpotPicture == now.HotSpotPicture &&
               saved.HotSpotRegions == now.HotSpotRegions && saved.Answers[0] == now.Answers[0];
    case QType::FillInBlank:
    case QType::Essay:
        // Only answers 0 and 2 decide whether a fill-in-blank or essay question is unchanged.
        return saved.Answers[0] == now.Answers[0] && saved.Answers[2] == now.Answers[2];
    default:
        // Any other type counts as unchanged once the type matches.
        return true;
    }
}

} // namespace

QByteArray SavedSessionText(const SavedSession &s) {
    QJsonArray questions;
    for (const SessionQuestion &q : s.questions)
        questions << questionObject(q);
    // The time is written in UTC ISO form. ReadSavedSession requires every key written here.
    QJsonObject root{
        {QStringLiteral("format"), SavedSession::kFormat},
        {QStringLiteral("mode"), AttemptModeCode(s.mode)},
        {QStringLiteral("examFile"), s.examFile},
        {QStringLiteral("examName"), s.examName},
        {QStringLiteral("savedAt"), s.savedAt.toUTC().toString(Qt::ISODate)},
        {QStringLiteral("count"), s.count},
        {QStringLiteral("total"), s.total},
        {QStringLiteral("position"), s.position},
        {QStringLiteral("secondsLeft"), s.secondsLeft},
        {QStringLiteral("secondsAllowed"), s.secondsAllowed},
        {QStringLiteral("breakTaken"), s.breakTaken},
        {QStringLiteral("secretCheat"), s.secretCheat},
        {QStringLiteral("askedList"), numbersOf(s.askedList)},
        {QStringLiteral("rightList"), numbersOf(s.rightList)},
        {QStringLiteral("questions"), questions},
    };
    // The adaptive part is written only for sessions that carry one. The reader requires it
    // exactly when the mode is an adaptive exam.
    if (s.adaptive)
        root.insert(QStringLiteral("adaptive"), adaptiveObject(*s.adaptive));
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<SavedSession> ReadSavedSession(const QByteArray &text, QString *error) {
    // Stores the reason in *error when error is given, and returns no session.
    const auto failed = [error](const QString &why) -> std::optional<SavedSession> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parse);
    // Text that does not parse, or parses to something other than an object, is refused before any
    // field is read.
    if (parse.error != QJsonParseError::NoError || !document.isObject())
        return failed(QStringLiteral("it is not readable"));
    const QJsonObject root = document.object();
    Reader r;
    // The format is read alone first. A newer session is then reported as newer, rather than by
    // whichever of its fields this reader does not expect.
    const qint64 format = r.number(root, QStringLiteral("format"), 1, kInt32High);
    if (!r.ok())
        return failed(r.error());
    if (format > SavedSession::kFormat)
        return failed(QStringLiteral("it was saved by a newer version of the program"));

    SavedSession s;
    const std::optional<AttemptMode> mode =
        AttemptModeFromCode(r.text(root, QStringLiteral("mode")));
    // An unknown or unscored mode is recorded as the error. Reading continues with SimulatedExam
    // so that s.mode still holds a real mode.
    r.check(mode && IsScoredMode(*mode), QStringLiteral("its mode is not an exam"));
    s.mode = mode.value_or(AttemptMode::SimulatedExam);
    s.examFile = r.text(root, QStringLiteral("examFile"));
    s.examName = r.text(root, QStringLiteral("examName"));
    // A time that does not parse gives an invalid QDateTime, which the next check catches.
    s.savedAt = QDateTime::fromString(r.text(root, QStringLiteral("savedAt")), Qt::ISODate).toUTC();
    r.check(s.savedAt.isValid(), QStringLiteral("its time is not readable"));
    // Read in this order because each bound comes from the one before: count in 1..kMaxPosition,
    // total at least count, and position in 1..count. With count 40, a position of 41 fails.
    s.count = int(r.number(root, QStringLiteral("count"), 1, SessionQuestions::kMaxPosition));
    s.total = int(r.number(root, QStringLiteral("total"), s.count, SessionQuestions::kMaxPosition));
    s.position = int(r.number(root, QStringLiteral("position"), 1, s.count));
    s.secondsLeft = qint32(r.number(root, QStringLiteral("secondsLeft"), 0, kInt32High));
    s.secondsAllowed = qint32(r.number(root, QStringLiteral("secondsAllowed"), 0, kInt32High));
    s.breakTaken = r.flag(root, QStringLiteral("breakTaken"));
    s.secretCheat = r.flag(root, QStringLiteral("secretCheat"));
    s.askedList = r.qids(root, QStringLiteral("askedList"));
    s.rightList = r.qids(root, QStringLiteral("rightList"));
    for (const QJsonValue &v : r.array(root, QStringLiteral("questions"))) {
        // A non-object entry is reported here. readQuestion then runs on an empty object, but its
        // failures come after this message and are not kept.
        r.check(v.isObject(), QStringLiteral("its questions are not readable"));
        s.questions << readQuestion(r, v.toObject());
    }
    r.check(
        s.questions.size() == s.count,
        QStringLiteral("it holds %1 questions instead of %2").arg(s.questions.size()).arg(s.count));
    const bool adaptiveMode = s.mode == AttemptMode::AdaptiveExam;
    r.check(root.contains(QStringLiteral("adaptive")) == adaptiveMode,
            QStringLiteral("its adaptive exam part does not match its mode"));
    // The adaptive part is read only when everything before it is right. Its questionNumber must
    // equal count, so its asked list holds one QID per saved question.
    if (adaptiveMode && r.ok()) {
        s.adaptive = readAdaptive(r, r.object(root, QStringLiteral("adaptive")));
        r.check(s.adaptive->questionNumber == s.count,
                QStringLiteral("its adaptive question number does not match its questions"));
    }
    if (!r.ok())
        return failed(r.error());
    return s;
}

StoredSession StoredSessionOf(const SavedSession &session) {
    // The JSON text becomes the state. The exam, time and mode code are copied beside it so the
    // stored session can be listed without parsing.
    return StoredSession{session.examFile, session.examName, session.savedAt,
                         AttemptModeCode(session.mode), SavedSessionText(session)};
}

QString ResumeQuestionText(const SavedSession &s) {
    // Uses "an" only for adaptive exams. The three text arguments fill %1 to %3 in one call, then
    // each numeric arg fills the next lowest placeholder, %4 to %6.
    const QString article =
        s.mode == AttemptMode::AdaptiveExam ? QStringLiteral("an") : QStringLiteral("a");
    return QStringLiteral("You left %1 %2 of this exam on %3 at question %4 of %5 with %6 left. "
                          "Resume it?")
        .arg(article, AttemptModeWords(s.mode), timeOf(s.savedAt))
        .arg(s.position)
        .arg(s.total)
        .arg(SessionClock::text(s.secondsLeft));
}

QString DiscardQuestionText(const SavedSession &s) {
    return QStringLiteral("Discard the %1 you left on %2? It cannot be resumed afterwards.")
        .arg(AttemptModeWords(s.mode), timeOf(s.savedAt));
}

QString CannotResumeText(const StoredSession &stored, const QString &why) {
    const std::optional<AttemptMode> mode = AttemptModeFromCode(stored.mode);
    // Built from the stored fields alone, because the state may be unreadable. An unknown mode
    // code gives "exam", and an invalid time drops the " on ..." part. This function only words
    // the message; it does not discard anything.
    const QString what = mode ? AttemptModeWords(*mode) : QStringLiteral("exam");
    const QString when =
        stored.savedAt.isValid() ? QStringLiteral(" on ") + timeOf(stored.savedAt) : QString();
    return QStringLiteral("The %1 you left%2 cannot be resumed: %3. It has been discarded.")
        .arg(what, when, why);
}

SessionFit RestoreSessionQuestions(const SavedSession &session, QuestionSource &source,
                                   SessionQuestions &questions, QString *reason) {
    // Positions count from 1 into questions and from 0 into session.questions. The function
    // returns at the first mismatch, and positions before it have already been replaced by then.
    for (int position = 1; position <= session.count; ++position) {
        const SessionQuestion &saved = session.questions.at(position - 1);
        SessionQuestion &record = questions[position];
        const QString which = QStringLiteral("question %1 (QID %2)").arg(position).arg(saved.QID);
        if (saved.QTypeID == 0) {
            // A question the exam lacked already when the session began: it stays empty.
            record = SessionQuestion();
            record.QID = saved.QID;
            record.Marked = saved.Marked;
            record.Points = saved.Points;
            continue;
        }
        // No row and no error text means the question was removed, giving DoesNotFit. A row that
        // could not be read gives ReadError, with the source's own text as the reason.
        const std::optional<QuestionRow> row = source.seek(saved.QID);
        if (!row) {
            const QString readError = source.errorText();
            *reason = readError.isEmpty() ? which + QStringLiteral(" is no longer in the exam")
                                          : readError;
            return readError.isEmpty() ? SessionFit::DoesNotFit : SessionFit::ReadError;
        }
        SessionQuestion now;
        // The question is filled afresh from the exam's current row, and sameQuestion must find it
        // unchanged from the saved one.
        if (!FillSessionQuestion(now, *row) || !sameQuestion(saved, now)) {
            *reason = which + QStringLiteral(" has been changed");
            return SessionFit::DoesNotFit;
        }
        // Starts from the current question, then puts back the answer order, correct code and drag
        // items the session used. Web simulations are the exception and keep their current ones.
        // The user's placements, answers, mark and points are restored for every type.
        record = now;
        if (saved.QTypeID != QType::WebSimulation) {
            record.Answers = saved.Answers;
            record.CorrectCode = saved.CorrectCode;
            record.DragItems = saved.DragItems;
        }
        record.PlacedItems = saved.PlacedItems;
        record.HotSpotChosen = saved.HotSpotChosen;
        record.Answered = saved.Answered;
        record.UserCode = saved.UserCode;
        record.Marked = saved.Marked;
        record.Points = saved.Points;
    }
    return SessionFit::Fits;
}

SessionFit RestoreAdaptive(SavedAdaptive &adaptive, const QString &extended,
                           const QSet<qint32> &existing, QString *reason) {
    AdaptiveSettings now;
    QString error;
    // The exam's extended text is parsed again and must give settings equal to the saved ones. A
    // parse failure counts as a change.
    if (!ReadAdaptiveSettings(extended, &now, nullptr, &error) || !(now == adaptive.settings)) {
        *reason = QStringLiteral("the exam's adaptive exam settings have changed");
        return SessionFit::DoesNotFit;
    }
    // Pool entries whose QID is not in existing are dropped, so questions taken out of the exam
    // are not offered. A pool can end up empty and the session still fits.
    for (AdaptiveSubcategory &sub : adaptive.subcategories) {
        sub.pool.removeIf(
            [&existing](const AdaptivePoolEntry &entry) { return !existing.contains(entry.qid); });
    }
    return SessionFit::Fits;
}
