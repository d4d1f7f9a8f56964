/*
 * Builds small SQLite exam files with hand-written SQL and reads them back for checks, each time
 * through a throwaway named connection. makeExamDb replaces the file and creates the four tables
 * inside one transaction. It then inserts the groups, each question with its group links, and the
 * single Info row, scrambling the text columns the schema stores scrambled. Optional question
 * columns and Info columns come from the same fixture lists in both the CREATE and the INSERT, so
 * the two stay in step. runSql and queryColumn only open files that already exist, and they report
 * failure as text instead of a return code.
 */
#include "support/ExamFixture.h"

#include "storage/SettingsStore.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>

namespace {

// Only these optional Info columns go through ScrambleText; any other optional Info column is
// stored exactly as given.
const QStringList kScrambledInfo = {QStringLiteral("ExamDef"), QStringLiteral("Difficulty"),
                                    QStringLiteral("NewInfo")};

// A raw connection of its own, removed again when the scope ends.
class RawConnection {
public:
    // A fresh name for each instance means no two fixtures share a Qt connection, and neither does
    // a connection the code under test may hold. The atomic counter keeps names unique across
    // threads. An open failure is not reported here; callers see it through db().isOpen().
    explicit RawConnection(const QString &path) {
        static std::atomic<int> counter{0};
        m_name = QStringLiteral("exam-fixture-%1").arg(++counter);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    ~RawConnection() {
        {
            // The handle lives in this inner scope so it is destroyed before removeDatabase, which
            // would otherwise find the connection still in use.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    // Looks the connection up by name without opening it again, so it returns the one opened in
    // the constructor.
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

// Prepares, binds the values by position in list order, then runs the query. Either failure yields
// the driver message followed by " in " and the SQL, e.g. "no such table: X in SELECT ...". A null
// error pointer just drops the text.
bool exec(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *error) {
    if (!query.prepare(sql)) {
        if (error)
            *error = query.lastError().text() + QStringLiteral(" in ") + sql;
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        if (error)
            *error = query.lastError().text() + QStringLiteral(" in ") + sql;
        return false;
    }
    return true;
}

} // namespace

bool makeExamDb(const QString &path, const ExamFixture &exam, QString *error) {
    // Removing the file first means the tables start empty; on an old file SQLite would open it
    // and CREATE TABLE would fail on the existing tables.
    QFile::remove(path);
    RawConnection conn(path);
    QSqlDatabase db = conn.db();
    if (!db.isOpen()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    // These three flags decide both the table shape built next and the extra columns added to each
    // question row below.
    const bool notes = exam.questionColumns.contains(QStringLiteral("Notes"));
    const bool web = exam.questionColumns.contains(QStringLiteral("Web"));
    const bool bitmap = exam.questionColumns.contains(QStringLiteral("Bitmap"));

    QString questions = QStringLiteral(
        "CREATE TABLE tblQuestions (QID INTEGER PRIMARY KEY, Question TEXT, Answer0 TEXT, "
        "Answer1 TEXT, Answer2 TEXT, Answer3 TEXT, Answer4 TEXT, CorrectAnswer INTEGER, "
        "Explanation TEXT, QTypeID INTEGER, Priority INTEGER, TimesAsked INTEGER DEFAULT 0, "
        "TimesRight INTEGER DEFAULT 0");
    if (notes)
        questions += QStringLiteral(", Notes TEXT");
    if (web)
        questions += QStringLiteral(", Web TEXT");
    if (bitmap)
        questions += QStringLiteral(", Bitmap TEXT");
    questions += QStringLiteral(")");

    QString info = QStringLiteral(
        "CREATE TABLE Info (Name TEXT, PassingScore INTEGER, HEIOU INTEGER, EMITTSEST INTEGER");
    // Only the column names are used here, and every optional Info column is TEXT; the values
    // follow in the INSERT at the end.
    for (const auto &[column, value] : exam.info.optional)
        info += QStringLiteral(", %1 TEXT").arg(column);
    info += QStringLiteral(")");

    // BEGIN comes first so every insert below falls in one transaction; any early return leaves
    // that transaction uncommitted.
    if (!exec(q, QStringLiteral("BEGIN"), {}, error) || !exec(q, questions, {}, error) ||
        !exec(q, QStringLiteral("CREATE TABLE tblGroups (GroupID INTEGER PRIMARY KEY, Name TEXT)"),
              {}, error) ||
        !exec(q,
              QStringLiteral("CREATE TABLE tblMM_QuestionID2GroupID (QID INTEGER NOT NULL, "
                             "GroupID INTEGER NOT NULL, PRIMARY KEY (QID, GroupID))"),
              {}, error) ||
        !exec(q, info, {}, error))
        return false;

    for (const FixtureGroup &g : exam.groups)
        if (!exec(q, QStringLiteral("INSERT INTO tblGroups VALUES (?, ?)"), {g.id, g.name}, error))
            return false;

    for (const FixtureQuestion &question : exam.questions) {
        // An empty question text falls back to a numbered one before scrambling; for example, qid
        // 4 gives "Question 4".
        const QString text = question.question.isEmpty()
                                 ? QStringLiteral("Question %1").arg(question.qid)
                                 : question.question;
        QStringList columns = {QStringLiteral("QID"),         QStringLiteral("Question"),
                               QStringLiteral("Answer0"),     QStringLiteral("Answer1"),
                               QStringLiteral("Answer2"),     QStringLiteral("Answer3"),
                               QStringLiteral("Answer4"),     QStringLiteral("CorrectAnswer"),
                               QStringLiteral("Explanation"), QStringLiteral("QTypeID"),
                               QStringLiteral("Priority"),    QStringLiteral("TimesAsked"),
                               QStringLiteral("TimesRight")};
        QVariantList values = {question.qid, ScrambleText(text)};
        // Five answers are always written. QList::value gives an empty string past the end, so
        // answers {"a","b"} store a, b and three empty strings, each scrambled.
        for (int i = 0; i < 5; ++i)
            values << ScrambleText(question.answers.value(i));
        // This order must match the column list above, because values bind by position.
        values << question.correct << question.explanation << question.type << question.priority
               << question.timesAsked << question.timesRight;
        if (notes) {
            columns << QStringLiteral("Notes");
            // Notes is stored plain, while Web and Bitmap are scrambled.
            values << question.notes;
        }
        if (web) {
            columns << QStringLiteral("Web");
            values << ScrambleText(question.web);
        }
        if (bitmap) {
            columns << QStringLiteral("Bitmap");
            values << ScrambleText(question.bitmap);
        }
        // One placeholder per column; the 13 base columns plus Notes give 14 question marks joined
        // by commas.
        const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(',');
        if (!exec(q,
                  QStringLiteral("INSERT INTO tblQuestions (%1) VALUES (%2)")
                      .arg(columns.join(','), marks),
                  values, error))
            return false;
        // A group listed twice for one question breaks the (QID, GroupID) primary key, and the
        // whole build fails.
        for (int group : question.groups)
            if (!exec(q, QStringLiteral("INSERT INTO tblMM_QuestionID2GroupID VALUES (?, ?)"),
                      {question.qid, group}, error))
                return false;
    }

    QStringList infoColumns = {QStringLiteral("Name"), QStringLiteral("PassingScore"),
                               QStringLiteral("HEIOU"), QStringLiteral("EMITTSEST")};
    QVariantList infoValues = {exam.info.name, exam.info.passingScore, exam.info.heiou,
                               exam.info.emittsest};
    // Optional columns follow in the order given, which is the same order used in CREATE TABLE.
    for (const auto &[column, value] : exam.info.optional) {
        infoColumns << column;
        infoValues << (kScrambledInfo.contains(column) ? ScrambleText(value) : value);
    }
    const QString marks = QStringList(infoColumns.size(), QStringLiteral("?")).join(',');
    if (!exec(q,
              QStringLiteral("INSERT INTO Info (%1) VALUES (%2)").arg(infoColumns.join(','), marks),
              infoValues, error))
        return false;
    // The file's contents are written for good only when this COMMIT succeeds.
    return exec(q, QStringLiteral("COMMIT"), {}, error);
}

// Fields not set in these rows keep the FixtureQuestion defaults: correct answer 1, empty texts,
// and no optional columns.
ExamFixture standardExam() {
    ExamFixture exam;
    exam.groups = {{1, QStringLiteral("C - Routing")},
                   {2, QStringLiteral("C - Switching")},
                   {3, QStringLiteral("E - Final")}};
    // Group 1: questions 1, 2, 3 (web simulation), 5. Group 2: 2, 4, 5. Group 3: 6.
    // TimesRight orders group 1 and 2 apart from ties: 4 (0), 1 (1), 2 (2), 5 (3).
    exam.questions = {
        {.qid = 1, .type = 1, .groups = {1}, .timesRight = 1, .timesAsked = 2, .priority = 1},
        {.qid = 2, .type = 2, .groups = {1, 2}, .timesRight = 2, .timesAsked = 4, .priority = 2},
        {.qid = 3, .type = 3, .groups = {1}, .timesRight = 0, .timesAsked = 1, .priority = 1},
        {.qid = 4, .type = 4, .groups = {2}, .timesRight = 0, .timesAsked = 3, .priority = 3},
        {.qid = 5, .type = 2, .groups = {1, 2}, .timesRight = 3, .timesAsked = 5, .priority = 2},
        {.qid = 6, .type = 5, .groups = {3}, .timesRight = 4, .timesAsked = 6, .priority = 3},
    };
    return exam;
}

// A successful run returns an empty string, since exec leaves error untouched. A missing file is
// reported instead of letting SQLite create an empty one.
QString runSql(const QString &path, const QString &sql) {
    if (!QFile::exists(path))
        return QStringLiteral("no file ") + path;
    RawConnection conn(path);
    QSqlQuery q(conn.db());
    QString error;
    exec(q, sql, {}, &error);
    return error;
}

// Failures come back as a single "<error> ..." entry, so comparing the result with an expected
// list fails and shows the cause.
QStringList queryColumn(const QString &path, const QString &sql) {
    if (!QFile::exists(path))
        return {QStringLiteral("<error> no file ") + path};
    RawConnection conn(path);
    QSqlQuery q(conn.db());
    QStringList values;
    QString error;
    if (!exec(q, sql, {}, &error))
        return {QStringLiteral("<error> ") + error};
    while (q.next())
        values << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
    return values;
}
