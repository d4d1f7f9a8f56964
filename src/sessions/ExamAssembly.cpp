/*
 * Fills basGlobals::QArray, whose element 0 holds the number of QIDs that follow it, either
 * section by section from the exam definition or by random draws from one query. BuildExamDefArray
 * splits each "count,GroupID" section with GetEBDetails and passes it to drawSection, which
 * appends new QIDs and sorts only that section's stretch. BuildRandomExam picks a statement, then
 * draws until it reaches its target or the duplicate limit. Both draw rows through drawQid and
 * reject repeats with chosen, and most failures reset QArray to {0}. AssembleExam tries the
 * sections first and falls back to a random exam.
 */
#include "sessions/ExamAssembly.h"

#include "platform/Services.h"
#include "sessions/TestSettings.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/ExamDatabase.h"
#include "storage/ExamSql.h"
#include "storage/ExamValues.h"
#include "storage/ParameterString.h"
#include "storage/VbNumber.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws give up after this many hits on questions already chosen.
constexpr int kSectionDuplicateLimit = 8000;
// The section limit counts repeats across every section of one build, because BuildExamDefArray
// shares one counter. Reaching the random limit ends the loop, and BuildRandomExam still returns
// true with fewer questions.
constexpr int kRandomDuplicateLimit = 4000;

// The classic error numbers of a failed whole-number conversion.
constexpr int kTypeMismatch = 13;
// GetEBDetails logs kOverflow when a conversion overflowed and kTypeMismatch for any other failed
// conversion.
constexpr int kOverflow = 6;

const QString kNoMatch = QStringLiteral("No matching questions were found,");

// Keeps the window busy for one search and ends it on every way out.
class Search {
public:
    // beginSearch runs here and endSearch runs in the destructor, so every return path of a build
    // restores the window; copying is deleted so each beginSearch gets exactly one endSearch.
    explicit Search(ExamAssemblyView &view)
        : m_view(view) {
        m_view.beginSearch();
    }
    ~Search() { m_view.endSearch(); }
    Search(const Search &) = delete;
    Search &operator=(const Search &) = delete;

private:
    ExamAssemblyView &m_view;
};

void critical(const QString &text) {
    platform::msgBox(text, platform::MsgIcon::Critical, platform::MsgButtons::OK,
                     basGlobals::AppTitle);
}

// Rounds to the nearest percent and caps at 100, so part 1 of whole 3 gives 33. Callers only reach
// it inside loops where whole is positive.
int percentOf(int part, int whole) {
    return std::min(100, int(std::lround(100.0 * part / whole)));
}

// One draw: the row Int(random * rows) places from the first.
bool drawQid(ExamSnapshot &rows, int rowCount, qint32 *qid, DbError *error) {
    // For example, a random value of 0.73 with 10 rows floors to 7, so the cursor goes to the
    // first row and then 7 rows on, which is the eighth row.
    const int skip =
        std::clamp(int(std::floor(platform::random().next() * rowCount)), 0, rowCount - 1);
    if (!rows.moveFirst(error) || !rows.move(skip, error))
        return false;
    const QVariant value = rows.value(QStringLiteral("QID"), error);
    if (error && error->isSet())
        return false;
    *qid = DbLong(value);
    return true;
}

// The search starts at index 1 so the count in element 0 is never taken for a QID. With {2, 5, 9},
// a drawn QID of 2 is not a repeat.
bool chosen(const QList<qint32> &qArray, qint32 qid) {
    return std::find(qArray.cbegin() + 1, qArray.cend(), qid) != qArray.cend();
}

// Keeps element 0 equal to the number of QIDs after it.
void append(QList<qint32> &qArray, qint32 qid) {
    qArray.append(qid);
    qArray[0] = qint32(qArray.size() - 1);
}

void logStretch(const QString &title, const QList<qint32> &qArray, int first) {
    LogDebug(title);
    for (int i = first; i < qArray.size(); ++i)
        LogDebug(QStringLiteral("  Array index # ") + QString::number(i) + QStringLiteral("-->") +
                 QString::number(qArray.at(i)));
    LogDebug(QStringLiteral("End of QArray"));
}

// A selection sort over indices first to the end only, so earlier sections keep their order. With
// {3, 40, 12, 7} and first 2, the result is {3, 40, 7, 12}.
void sortStretch(QList<qint32> &qArray, int first) {
    for (int i = first; i < qArray.size(); ++i) {
        int smallest = i;
        for (int j = i + 1; j < qArray.size(); ++j) {
            if (qArray.at(j) < qArray.at(smallest))
                smallest = j;
        }
        std::swap(qArray[i], qArray[smallest]);
    }
}

void notEnoughIn(qint32 groupId) {
    critical(QStringLiteral("Could not find enough questions in category ") +
             QString::number(groupId) + QStringLiteral(". Selecting questions at random."));
}

// Only logs, with no message box. The caller returns the false, and AssembleExam then builds a
// random exam.
bool sectionsFailed(const DbError &error) {
    LogDebug(QStringLiteral("Error in BuildExamDefArray. ") + QString::number(error.number));
    LogDebug(QStringLiteral("ERROR EH_BuildExamDefArray"));
    basGlobals::QArray = {0};
    return false;
}

// Unlike sectionsFailed, this shows the database error number and text to the user.
bool randomFailed(const DbError &error) {
    platform::msgBox(QStringLiteral("Build Simulated Exam: ") + QString::number(error.number) +
                         QStringLiteral("  ") + error.text,
                     platform::MsgIcon::None, platform::MsgButtons::OK, basGlobals::AppTitle);
    basGlobals::QArray = {0};
    return false;
}

// Draws count new questions of one section into QArray.
enum class SectionDraw { Ok, TooFew, DatabaseError };

// TooFew covers two cases: the query has fewer rows than count, or the shared duplicate counter
// reaches its limit. error must not be null, because it is read directly.
SectionDraw drawSection(ExamDatabase &db, ExamAssemblyView &view, int count, qint32 groupId,
                        int *duplicates, DbError *error) {
    const QString sql = ExamSql::SectionQuestions(QString::number(groupId));
    LogDebug(sql);
    ExamSnapshot rows = db.openSnapshot(sql, error);
    if (!rows.isOpen())
        return SectionDraw::DatabaseError;
    const int k = rows.rowCount(error);
    if (error->isSet())
        return SectionDraw::DatabaseError;
    if (k < count)
        return SectionDraw::TooFew;

    QList<qint32> &qArray = basGlobals::QArray;
    // The index where this section's QIDs begin. After two sections totalling 4 QIDs, first is 5.
    const int first = qArray.at(0) + 1;
    int added = 0;
    while (added < count) {
        qint32 qid = 0;
        if (!drawQid(rows, k, &qid, error))
            return SectionDraw::DatabaseError;
        if (chosen(qArray, qid)) {
            // The counter carries over from earlier sections, so a late section can stop after
            // only a few repeats of its own.
            if (++*duplicates == kSectionDuplicateLimit)
                return SectionDraw::TooFew;
            continue;
        }
        append(qArray, qid);
        ++added;
        // Progress restarts from 0 for each section.
        view.setProgress(percentOf(added, count));
    }
    logStretch(QStringLiteral("QArray unsorted"), qArray, first);
    sortStretch(qArray, first);
    logStretch(QStringLiteral("QArray sorted"), qArray, first);
    LogDebug(QStringLiteral("Added ") + QString::number(count) +
             QStringLiteral(" for category # ") + QString::number(groupId));
    return SectionDraw::Ok;
}

} // namespace

// Splits at the first comma, reading the left part as a 16-bit number and the rest as a 32-bit
// number; "5,12" gives count 5 and group 12. *count and *groupId are written only when both parts
// convert.
bool GetEBDetails(const QString &section, int *count, qint32 *groupId) {
    const qsizetype comma = section.indexOf(QLatin1Char(','));
    if (comma < 0)
        return false;
    qint16 number = 0;
    qint32 id = 0;
    vb::Conversion result = vb::toInt16(section.left(comma), &number);
    if (result == vb::Conversion::Ok)
        result = vb::toInt32(section.mid(comma + 1), &id);
    if (result != vb::Conversion::Ok) {
        LogDebug(QStringLiteral("Error in GetEBDetails. ") +
                 QString::number(result == vb::Conversion::Overflow ? kOverflow : kTypeMismatch));
        return false;
    }
    *count = number;
    *groupId = id;
    return true;
}

// Reads the Difficulty field of the first Info row. On any false return, DialogMessage is left as
// it was.
bool ReadDifficultySettings(ExamDatabase &db) {
    DbError error;
    ExamTableCursor info = db.openTable(QStringLiteral("Info"), &error);
    if (!info.isOpen() || info.eof())
        return false;
    const QVariant value = info.value(QStringLiteral("Difficulty"), &error);
    if (error.isSet())
        return false;
    const QString settings = DbScrambledText(value);
    LogDebug(QStringLiteral("DiffSettings are -->") + settings + QStringLiteral("<---"));
    const int levels = GetParamInt(settings, QStringLiteral("NumLevels"));
    // A single level, or a missing or zero NumLevels, is treated as having no difficulty settings.
    if (levels <= 1)
        return false;
    for (int i = 1; i <= levels; ++i) {
        if (GetParam(settings, QStringLiteral("TEXT%1").arg(i)).isEmpty() ||
            GetParam(settings, QStringLiteral("NUMGROUP%1").arg(i)).isEmpty())
            return false;
    }
    basGlobals::DialogMessage = settings;
    return true;
}

bool BuildExamDefArray(ExamDatabase &db, ExamAssemblyView &view) {
    Search search(view);
    const QString definition = basGlobals::ExamInfo.ExamInfoExamDef;
    const int sections = GetParamInt(definition, QStringLiteral("SectionCount"));
    if (sections <= 0) {
        LogDebug(QStringLiteral("Error in BEDA. ") + definition);
        basGlobals::QArray = {0};
        return false;
    }

    // The reset comes before the loop so each section appends after the QIDs of the previous one.
    basGlobals::QArray = {0};
    int duplicates = 0;
    for (int j = 1; j <= sections; ++j) {
        const QString section = GetParam(definition, QStringLiteral("Section%1").arg(j));
        int count = 0;
        qint32 groupId = 0;
        // One malformed section aborts the whole definition.
        if (!GetEBDetails(section, &count, &groupId)) {
            LogDebug(QStringLiteral("Error getting Exam Definition.\r\n") + section);
            basGlobals::QArray = {0};
            return false;
        }
        DbError error;
        switch (drawSection(db, view, count, groupId, &duplicates, &error)) {
        case SectionDraw::Ok:
            break;
        case SectionDraw::TooFew:
            notEnoughIn(groupId);
            basGlobals::QArray = {0};
            return false;
        case SectionDraw::DatabaseError:
            return sectionsFailed(error);
        }
    }

    const QList<qint32> &qArray = basGlobals::QArray;
    LogDebug(QStringLiteral("This many dupes were hit ") + QString::number(duplicates));
    LogDebug(QStringLiteral("Final array"));
    for (int i = 1; i < qArray.size(); ++i)
        LogDebug(QStringLiteral("Index #") + QString::number(i) + QStringLiteral(" -->") +
                 QString::number(qArray.at(i)));
    LogDebug(QStringLiteral("End Final Array"));
    return true;
}

bool BuildRandomExam(ExamDatabase &db, ExamAssemblyView &view, int kind, const QString &groupIds) {
    bool byLevel = false;
    if (kind == kSkillsAssessment) {
        const bool difficulty = ReadDifficultySettings(db);
        if (!difficulty)
            basGlobals::DialogMessage = kQuantityOnly;
        int questions = basGlobals::ExamInfo.ExamInfoExamQuestions;
        int minutes = basGlobals::ExamInfo.ExamInfoExamMinutes;
        view.pickTestSettings(&questions, &minutes);
        // An empty reply from the dialog counts as a cancel: QArray is emptied and false is
        // returned with no message.
        if (basGlobals::DialogMessage.isEmpty()) {
            basGlobals::QArray = {0};
            return false;
        }
        basGlobals::ExamInfo.ExamInfoExamQuestions = qint16(questions);
        basGlobals::ExamInfo.ExamInfoExamMinutes = qint16(minutes);
        // Levels are used only when the exam has difficulty settings; DialogMessage then holds the
        // dialog's reply, which goes to SkillsQuestions.
        byLevel = difficulty;
    } else if (kind != kSimulatedExam) {
        critical(QStringLiteral("Invalid test type"));
    }

    view.processEvents();
    basGlobals::QArray = {0};
    // The search state starts after the dialog has closed and pending events have run.
    Search search(view);

    // Outside values (the chosen levels, the command-line subcategories) reach the statement
    // only when they are lists of whole numbers; anything else matches nothing.
    QString why;
    QString sql;
    if (byLevel)
        sql = ExamSql::SkillsQuestions(basGlobals::DialogMessage, &why);
    else if (!groupIds.isEmpty())
        sql = ExamSql::ExamQuestionsInGroups(groupIds, &why);
    else
        sql = ExamSql::ExamQuestionsAll();
    // An empty statement means the builder rejected its input; the builder's reason is logged, and
    // the user sees only kNoMatch.
    if (sql.isEmpty()) {
        LogDebug(why);
        critical(kNoMatch);
        return false;
    }

    DbError error;
    ExamSnapshot rows = db.openSnapshot(sql, &error);
    if (!rows.isOpen())
        return randomFailed(error);
    if (rows.eof()) {
        critical(kNoMatch);
        return false;
    }
    const int available = rows.rowCount(&error);
    if (error.isSet())
        return randomFailed(error);
    LogDebug(QStringLiteral("Total Number of Questions = ") + QString::number(available));
    platform::random().randomize();

    // Capped by the number of rows, so with 50 asked and 30 available, target is 30.
    const int target = std::min<int>(basGlobals::ExamInfo.ExamInfoExamQuestions, available);
    if (target <= 0) {
        // An exam that asks for no questions would open an empty session.
        LogDebug(QStringLiteral("The exam asks for no questions."));
        critical(kNoMatch);
        return false;
    }
    QList<qint32> &qArray = basGlobals::QArray;
    int duplicates = 0;
    // The loop ends at the target or after 4000 repeats, whichever comes first.
    while (qArray.at(0) < target && duplicates < kRandomDuplicateLimit) {
        qint32 qid = 0;
        if (!drawQid(rows, available, &qid, &error))
            return randomFailed(error);
        if (chosen(qArray, qid)) {
            ++duplicates;
            continue;
        }
        append(qArray, qid);
        view.setProgress(percentOf(qArray.at(0), target));
    }
    LogDebug(QStringLiteral("This many dupes were hit ") + QString::number(duplicates));
    return true;
}

// BuildExamDefArray runs only when SectionCount is positive. If it fails, even after its own
// message, a random exam of the same kind is built with no group restriction.
bool AssembleExam(ExamDatabase &db, ExamAssemblyView &view, int kind) {
    if (GetParamInt(basGlobals::ExamInfo.ExamInfoExamDef, QStringLiteral("SectionCount")) > 0 &&
        BuildExamDefArray(db, view))
        return true;
    return BuildRandomExam(db, view, kind);
}

QString SkillsAssessmentPrompt(int questions, int minutes) {
    return QStringLiteral("To begin the Skills Assessment session of ") +
           QString::number(questions) + QStringLiteral(" questions in ") +
           QString::number(minutes) + QStringLiteral(" minutes, click OK.");
}
