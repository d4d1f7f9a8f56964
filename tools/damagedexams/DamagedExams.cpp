/*
 * Writes damaged copies of sample exam files, which are SQLite databases, so readers can be tried
 * on broken input. For each sample, WriteDamagedExams reads its bytes, collects the column names
 * of its four tables into a Schema through a Connection, and gets from damages() the list of
 * Damage entries that schema allows. Each entry yields its own copy, folder/base-NNN-name.rec:
 * byte damages change the sample's bytes before writing, and SQL damages run on the written copy
 * through a new Connection. Every random choice comes from seeds drawn from one generator seeded
 * with options.seed, so the same options and samples give the same files.
 */
#include "DamagedExams.h"

#include "storage/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>
#include <functional>

namespace {

// Byte damages work in blocks of this size: the page damages zero or overwrite 4096 bytes at a
// multiple of it.
constexpr qsizetype kPage = 4096;
// The huge texts are built in SQL from kHugeText / 3 = 3495253 zero bytes, hex-encoded to pairs of
// '00', each replaced by the three characters 'Ab ', giving 10485759 characters, just under 10
// MiB.
constexpr qsizetype kHugeText = 10 * 1024 * 1024;

// One damage: its name and what it does, either to the file's bytes or through SQL.
struct Damage {
    QString name;
    std::function<bool(QByteArray &)> bytes;
    QStringList sql;
};

// Makes an SQL string literal by doubling single quotes: it's becomes 'it''s'.
QString quoted(const QString &text) {
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

// Runs text through ScrambleText and quotes the result as an SQL literal.
QString scrambled(const QString &text) {
    return quoted(ScrambleText(text));
}

// The columns of each table of a good exam, as the file has them.
struct Schema {
    QStringList questions;
    QStringList groups;
    QStringList links;
    QStringList info;
};

// Each instance owns a QSQLITE connection under a unique name, damagedexams-1, damagedexams-2 and
// so on, taken from an atomic counter, so two open at once never clash; it cannot be copied, since
// the destructor removes the named connection.
class Connection {
public:
    explicit Connection(const QString &path)
        : m_name(QStringLiteral("damagedexams-%1").arg(++s_count)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        m_open = db.open();
    }
    ~Connection() {
        {
            // The handle lives only in this inner scope, so no QSqlDatabase copy is still alive
            // when removeDatabase runs below.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool isOpen() const { return m_open; }
    // Looks the connection up without opening it again.
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }
    // Column names in table order; an empty list when the table does not exist.
    QStringList columns(const QString &table) const {
        QStringList names;
        const QSqlRecord record = db().record(table);
        for (int i = 0; i < record.count(); ++i)
            names << record.fieldName(i);
        return names;
    }
    // Runs the statements one by one without a transaction, so those before a failure stay
    // applied; on failure error, which must not be null, gets the first 200 characters of the
    // statement and the driver's message.
    bool run(const QStringList &statements, QString *error) {
        QSqlQuery query(db());
        for (const QString &sql : statements) {
            if (!query.exec(sql)) {
                *error = sql.left(200) + QStringLiteral(": ") + query.lastError().text();
                return false;
            }
            // Releases the finished statement before the query object is reused for the next one.
            query.finish();
        }
        return true;
    }

private:
    static inline std::atomic<int> s_count{0};
    QString m_name;
    bool m_open = false;
};

// Statements that rebuild a table without its keys and constraints, so that anything can go in.
QStringList withoutConstraints(const QString &table) {
    // CREATE TABLE AS copies columns and rows but no key or constraint; the copy is named loose,
    // so the sample must not already hold a table of that name.
    return {QStringLiteral("CREATE TABLE loose AS SELECT * FROM %1").arg(table),
            QStringLiteral("DROP TABLE %1").arg(table),
            QStringLiteral("ALTER TABLE loose RENAME TO %1").arg(table)};
}

// Sets every listed column to NULL in every row, after the table is rebuilt so NOT NULL and key
// constraints cannot refuse it; {QID} gives UPDATE tblQuestions SET QID = NULL.
QStringList nullsIn(const QString &table, const QStringList &columns) {
    QStringList sets;
    for (const QString &column : columns)
        sets << column + QStringLiteral(" = NULL");
    return withoutConstraints(table) +
           QStringList{
               QStringLiteral("UPDATE %1 SET %2").arg(table, sets.join(QStringLiteral(", ")))};
}

// Adds column to Info as TEXT when the sample lacks it, then sets it in every Info row; value is
// inserted as written, so it must already be an SQL literal or expression.
QStringList infoColumn(const Schema &schema, const QString &column, const QString &value) {
    QStringList sql;
    if (!schema.info.contains(column))
        sql << QStringLiteral("ALTER TABLE Info ADD COLUMN %1 TEXT").arg(column);
    sql << QStringLiteral("UPDATE Info SET %1 = %2").arg(column, value);
    return sql;
}

// Builds all damages in a fixed order, which fixes the numbers in the file names. Each call draws
// eight seeds from random while the list is built, five for the flip counts, one for the header
// and two for the noise pages, so every byte damage replays the same changes.
QList<Damage> damages(const Schema &schema, bool hugeTexts, QRandomGenerator &random) {
    QList<Damage> list;
    const auto bytes = [&list](const QString &name, std::function<bool(QByteArray &)> change) {
        list.append({name, std::move(change), {}});
    };
    const auto sql = [&list](const QString &name, const QStringList &statements) {
        list.append({name, {}, statements});
    };

    // The file itself.
    for (const qsizetype size : {0, 100, 512, 1024, 4096}) {
        // Truncating to a size past the end leaves the bytes as they are, so a small sample gets
        // an unchanged copy under this name.
        bytes(QStringLiteral("cut-to-%1-bytes").arg(size), [size](QByteArray &file) {
            file.truncate(size);
            return true;
        });
    }
    bytes(QStringLiteral("cut-in-half"), [](QByteArray &file) {
        file.truncate(file.size() / 2);
        return true;
    });
    bytes(QStringLiteral("last-byte-missing"), [](QByteArray &file) {
        file.chop(1);
        return true;
    });
    for (const int flips : {1, 4, 16, 64, 256}) {
        const quint64 seed = random.generate64();
        // Each flip XORs a random byte with 1 to 255, never 0, so each flip changes the byte it
        // hits, though two flips can hit the same byte.
        bytes(QStringLiteral("%1-bytes-flipped").arg(flips), [flips, seed](QByteArray &file) {
            QRandomGenerator local(seed);
            for (int i = 0; i < flips && !file.isEmpty(); ++i)
                file[local.bounded(file.size())] ^= char(1 + local.bounded(255));
            return true;
        });
    }
    const quint64 headerSeed = random.generate64();
    bytes(QStringLiteral("header-overwritten"), [headerSeed](QByteArray &file) {
        QRandomGenerator local(headerSeed);
        // Overwrites bytes 16 to 99, the SQLite header after its 16-byte magic string, leaving the
        // magic as it is; a shorter file gets only the bytes it has.
        for (qsizetype i = 16; i < qMin<qsizetype>(100, file.size()); ++i)
            file[i] = char(local.bounded(256));
        return true;
    });
    // 0, 1 and 2 zero pages 1 to 3, and -1 zeroes the last whole page.
    for (const int page : {0, 1, 2, -1}) {
        bytes(QStringLiteral("page-%1-zeroed")
                  .arg(page < 0 ? QStringLiteral("last") : QString::number(page + 1)),
              [page](QByteArray &file) {
                  const qsizetype pages = file.size() / kPage;
                  const qsizetype at = (page < 0 ? pages - 1 : page) * kPage;
                  // A page that does not fit is skipped: a 10000-byte file has 2 whole pages, so
                  // page 3 at offset 8192 would end at 12288 and returns false.
                  if (at < 0 || at + kPage > file.size())
                      return false;
                  file.replace(at, kPage, QByteArray(kPage, '\0'));
                  return true;
              });
    }
    for (int n = 0; n < 2; ++n) {
        const quint64 seed = random.generate64();
        bytes(QStringLiteral("page-of-noise-%1").arg(n + 1), [seed](QByteArray &file) {
            QRandomGenerator local(seed);
            const qsizetype pages = file.size() / kPage;
            if (pages < 2)
                return false;
            // bounded(pages - 1) gives 0 to pages - 2, so the page is 1 to pages - 1 and never the
            // first; with 3 pages it is page index 1 or 2.
            const qsizetype at = (1 + local.bounded(int(pages - 1))) * kPage;
            for (qsizetype i = at; i < at + kPage; ++i)
                file[i] = char(local.bounded(256));
            return true;
        });
    }

    // Tables and columns.
    for (const QString &table :
         {QStringLiteral("tblQuestions"), QStringLiteral("tblGroups"),
          QStringLiteral("tblMM_QuestionID2GroupID"), QStringLiteral("Info")})
        sql(QStringLiteral("no-table-") + table, {QStringLiteral("DROP TABLE ") + table});
    // Every column a reader needs is renamed to NAME_old, one damage per column, for example
    // renamed-tblGroups-Name.
    const QList<std::pair<QString, QStringList>> required = {
        {QStringLiteral("tblQuestions"),
         {QStringLiteral("QID"), QStringLiteral("Question"), QStringLiteral("Answer0"),
          QStringLiteral("Answer1"), QStringLiteral("Answer2"), QStringLiteral("Answer3"),
          QStringLiteral("Answer4"), QStringLiteral("CorrectAnswer"), QStringLiteral("Explanation"),
          QStringLiteral("QTypeID"), QStringLiteral("Priority"), QStringLiteral("TimesAsked"),
          QStringLiteral("TimesRight")}},
        {QStringLiteral("tblGroups"), {QStringLiteral("GroupID"), QStringLiteral("Name")}},
        {QStringLiteral("tblMM_QuestionID2GroupID"),
         {QStringLiteral("QID"), QStringLiteral("GroupID")}},
        {QStringLiteral("Info"),
         {QStringLiteral("Name"), QStringLiteral("PassingScore"), QStringLiteral("HEIOU"),
          QStringLiteral("EMITTSEST")}}};
    for (const auto &[table, columns] : required) {
        for (const QString &column : columns)
            sql(QStringLiteral("renamed-%1-%2").arg(table, column),
                {QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %2_old").arg(table, column)});
    }
    // Optional columns are dropped only when the sample has them, since dropping an absent column
    // would fail the run and with it the whole write.
    for (const QString &column :
         {QStringLiteral("Notes"), QStringLiteral("Web"), QStringLiteral("Bitmap")}) {
        if (schema.questions.contains(column))
            sql(QStringLiteral("no-column-") + column,
                {QStringLiteral("ALTER TABLE tblQuestions DROP COLUMN ") + column});
    }
    for (const QString &column :
         {QStringLiteral("SubjectName"), QStringLiteral("Author"), QStringLiteral("ExamDef"),
          QStringLiteral("Difficulty"), QStringLiteral("NewInfo")}) {
        if (schema.info.contains(column))
            sql(QStringLiteral("no-column-") + column,
                {QStringLiteral("ALTER TABLE Info DROP COLUMN ") + column});
    }

    // Values of the wrong type.
    sql(QStringLiteral("type-words"), {QStringLiteral("UPDATE tblQuestions SET QTypeID = 'two'")});
    sql(QStringLiteral("counters-words-and-blobs"),
        {QStringLiteral("UPDATE tblQuestions SET TimesAsked = 'many', TimesRight = X'00FF'")});
    sql(QStringLiteral("fractions"),
        {QStringLiteral("UPDATE tblQuestions SET CorrectAnswer = 1.5, Priority = 2.75")});
    sql(QStringLiteral("texts-as-blobs-and-numbers"),
        {QStringLiteral("UPDATE tblQuestions SET Question = X'FFFE00', Answer0 = 12345, "
                        "Explanation = X'C328'")});
    sql(QStringLiteral("priority-words"),
        {QStringLiteral("UPDATE tblQuestions SET Priority = 'high'")});
    sql(QStringLiteral("group-names-blobs"), {QStringLiteral("UPDATE tblGroups SET Name = X'00'")});
    sql(QStringLiteral("info-words"),
        {QStringLiteral("UPDATE Info SET PassingScore = 'pass', HEIOU = 2.5, EMITTSEST = X'01'")});
    // The link table is rebuilt first, then every row with an even rowid gets text keys: QID 5
    // becomes 'q5' and GroupID 3 becomes '3g'.
    sql(QStringLiteral("link-keys-words"),
        withoutConstraints(QStringLiteral("tblMM_QuestionID2GroupID")) +
            QStringList{QStringLiteral("UPDATE tblMM_QuestionID2GroupID SET QID = 'q' || QID, "
                                       "GroupID = GroupID || 'g' WHERE rowid % 2 = 0")});

    // NULLs everywhere.
    const QStringList questionValues = schema.questions.mid(1);
    // Takes every question column but the first; the key gets its own damage next.
    sql(QStringLiteral("nulls-in-questions"),
        nullsIn(QStringLiteral("tblQuestions"), questionValues));
    sql(QStringLiteral("nulls-in-question-keys"),
        nullsIn(QStringLiteral("tblQuestions"), {QStringLiteral("QID")}));
    sql(QStringLiteral("nulls-in-groups"), nullsIn(QStringLiteral("tblGroups"), schema.groups));
    sql(QStringLiteral("nulls-in-links"),
        nullsIn(QStringLiteral("tblMM_QuestionID2GroupID"), schema.links));
    sql(QStringLiteral("nulls-in-info"), nullsIn(QStringLiteral("Info"), schema.info));

    // Absurd numbers.
    const QList<std::pair<QString, QString>> numbers = {
        {QStringLiteral("type-99"), QStringLiteral("UPDATE tblQuestions SET QTypeID = 99")},
        {QStringLiteral("one-type-99"),
         QStringLiteral("UPDATE tblQuestions SET QTypeID = 99 WHERE QID = (SELECT min(QID) FROM "
                        "tblQuestions)")},
        {QStringLiteral("type-0"), QStringLiteral("UPDATE tblQuestions SET QTypeID = 0")},
        {QStringLiteral("type-negative"), QStringLiteral("UPDATE tblQuestions SET QTypeID = -1")},
        {QStringLiteral("type-32768"), QStringLiteral("UPDATE tblQuestions SET QTypeID = 32768")},
        {QStringLiteral("type-2-to-the-40"),
         QStringLiteral("UPDATE tblQuestions SET QTypeID = 1099511627776")},
        {QStringLiteral("counters-negative"),
         QStringLiteral("UPDATE tblQuestions SET TimesAsked = -5, TimesRight = -7")},
        {QStringLiteral("counters-at-the-limit"),
         QStringLiteral(
             "UPDATE tblQuestions SET TimesAsked = 2147483647, TimesRight = 2147483647")},
        {QStringLiteral("counters-2-to-the-62"),
         QStringLiteral("UPDATE tblQuestions SET TimesAsked = 4611686018427387904, "
                        "TimesRight = 4611686018427387904")},
        {QStringLiteral("right-above-asked"),
         QStringLiteral("UPDATE tblQuestions SET TimesRight = TimesAsked + 100")},
        {QStringLiteral("correct-99999"),
         QStringLiteral("UPDATE tblQuestions SET CorrectAnswer = 99999")},
        {QStringLiteral("correct-negative"),
         QStringLiteral("UPDATE tblQuestions SET CorrectAnswer = -1")},
        {QStringLiteral("correct-32767"),
         QStringLiteral("UPDATE tblQuestions SET CorrectAnswer = 32767")},
        {QStringLiteral("correct-2-to-the-33"),
         QStringLiteral("UPDATE tblQuestions SET CorrectAnswer = 8589934592")},
        {QStringLiteral("priority-huge"),
         QStringLiteral("UPDATE tblQuestions SET Priority = 1099511627776")},
        {QStringLiteral("priority-below-range"),
         QStringLiteral("UPDATE tblQuestions SET Priority = -32769")},
        {QStringLiteral("info-negative"),
         QStringLiteral("UPDATE Info SET PassingScore = -1, HEIOU = -1, EMITTSEST = -1")},
        {QStringLiteral("info-zero"),
         QStringLiteral("UPDATE Info SET PassingScore = 0, HEIOU = 0, EMITTSEST = 0")},
        {QStringLiteral("info-32767"),
         QStringLiteral("UPDATE Info SET PassingScore = 32767, HEIOU = 32767, EMITTSEST = 32767")},
        {QStringLiteral("info-2-to-the-40"),
         QStringLiteral("UPDATE Info SET PassingScore = 1099511627776, HEIOU = 1099511627776, "
                        "EMITTSEST = 1099511627776")},
        {QStringLiteral("group-ids-huge"),
         QStringLiteral("UPDATE tblGroups SET GroupID = GroupID + 4294967296")},
    };
    // Each pair is a single-statement damage; the values sit at or just past common integer
    // limits, such as 32767, 32768 and 2147483647, or far above them, such as 2^40 and 2^62.
    for (const auto &[name, statement] : numbers)
        sql(name, {statement});

    // Rows and links.
    sql(QStringLiteral("no-info-row"), {QStringLiteral("DELETE FROM Info")});
    // Doubles every Info row: a one-row Info becomes two equal rows.
    sql(QStringLiteral("two-info-rows"), {QStringLiteral("INSERT INTO Info SELECT * FROM Info")});
    sql(QStringLiteral("no-questions"), {QStringLiteral("DELETE FROM tblQuestions")});
    sql(QStringLiteral("no-groups"), {QStringLiteral("DELETE FROM tblGroups")});
    sql(QStringLiteral("no-links"), {QStringLiteral("DELETE FROM tblMM_QuestionID2GroupID")});
    // Adds a link from question 999999, and a link from every question to group 999999.
    sql(QStringLiteral("links-to-nothing"),
        {QStringLiteral("INSERT INTO tblMM_QuestionID2GroupID VALUES (999999, 1)"),
         QStringLiteral("INSERT INTO tblMM_QuestionID2GroupID SELECT QID, 999999 FROM "
                        "tblQuestions")});
    // The key constraint is dropped first so the copied rows can go in with the same QID values.
    sql(QStringLiteral("duplicate-question-keys"),
        withoutConstraints(QStringLiteral("tblQuestions")) +
            QStringList{QStringLiteral("INSERT INTO tblQuestions SELECT * FROM tblQuestions")});

    // Malformed answers.
    sql(QStringLiteral("hot-spots-without-parts"),
        {QStringLiteral("UPDATE tblQuestions SET Answer0 = %1 WHERE QTypeID = 7")
             .arg(scrambled(QStringLiteral("picture.png")))});
    sql(QStringLiteral("drag-and-drop-without-pairs"),
        {QStringLiteral("UPDATE tblQuestions SET Answer0 = '', Answer1 = %1 WHERE QTypeID = 6")
             .arg(scrambled(QStringLiteral("no pair")))});
    // Marks every question as type 7, the value the hot-spot damage above selects.
    sql(QStringLiteral("every-type-hot-spot"),
        {QStringLiteral("UPDATE tblQuestions SET QTypeID = 7")});
    sql(QStringLiteral("patterns-that-never-parse"),
        {QStringLiteral("UPDATE tblQuestions SET Answer0 = %1 WHERE QTypeID IN (4, 5)")
             .arg(scrambled(QStringLiteral("#KEYWORD(A\"B) AND (")))});
    sql(QStringLiteral("raw-line-feeds"),
        {QStringLiteral("UPDATE tblQuestions SET Question = Question || char(10) || char(13), "
                        "Answer0 = char(10) || Answer0")});
    // The Web and Bitmap damages are added only when the sample has those columns.
    if (schema.questions.contains(QStringLiteral("Web")))
        sql(QStringLiteral("web-links-absurd"),
            {QStringLiteral("UPDATE tblQuestions SET Web = %1")
                 .arg(scrambled(QStringLiteral("{WebCount=99999}{WebURL1=}{WebCaption1=")))});
    if (schema.questions.contains(QStringLiteral("Bitmap")))
        sql(QStringLiteral("exhibits-absurd"),
            {QStringLiteral("UPDATE tblQuestions SET Bitmap = %1")
                 .arg(scrambled(QStringLiteral("SIM..\\..\\..\\etc\\passwd")))});

    // Exam definitions, difficulty levels and adaptive settings naming what is not there.
    const QList<std::pair<QString, QString>> examDefs = {
        {QStringLiteral("exam-definition-missing-group"),
         QStringLiteral("{SectionCount=2}{Section1=2,999999}{Section2=1,1}")},
        {QStringLiteral("exam-definition-too-many"),
         QStringLiteral("{SectionCount=1}{Section1=32767,1}")},
        {QStringLiteral("exam-definition-absurd-count"),
         QStringLiteral("{SectionCount=99999}{Section1=1,1}")},
        {QStringLiteral("exam-definition-words"),
         QStringLiteral("{SectionCount=2}{Section1=a,b}{Section2=1;DROP TABLE Info}")},
    };
    // Each value is scrambled and written to Info.ExamDef, which infoColumn adds when it is
    // missing.
    for (const auto &[name, value] : examDefs)
        sql(name, infoColumn(schema, QStringLiteral("ExamDef"), scrambled(value)));
    const QList<std::pair<QString, QString>> difficulties = {
        {QStringLiteral("difficulty-missing-levels"),
         QStringLiteral("{NumLevels=3}{TEXT1=Easy}{NUMGROUP1=999}{TEXT2=Hard}{NUMGROUP2=1}")},
        {QStringLiteral("difficulty-sql-in-levels"),
         QStringLiteral("{NumLevels=2}{TEXT1=A}{NUMGROUP1=1) OR (1=1}{TEXT2=B}"
                        "{NUMGROUP2=2); DROP TABLE Info; --}")},
        {QStringLiteral("difficulty-absurd-count"), QStringLiteral("{NumLevels=40000}")},
    };
    for (const auto &[name, value] : difficulties)
        sql(name, infoColumn(schema, QStringLiteral("Difficulty"), scrambled(value)));
    // Shared prefix for most adaptive damages; each row adds its own subcategory entries, and the
    // overflow and start-level rows stand alone.
    const QString adaptive = QStringLiteral("{ADPTPDCNT=2}{ADPTPT1=1}{ADPTDF1=10}{ADPTPT2=2}"
                                            "{ADPTDF2=20}{ADPTSD=1}{ADPTMAXQ=20}{ADPTNUMMIN=30}"
                                            "{ADPTPASS=100}");
    const QList<std::pair<QString, QString>> adaptives = {
        {QStringLiteral("adaptive-missing-group"),
         adaptive + QStringLiteral("{ADPTSCCNT=2}{ADPTSCID1=999999}{ADPTSCID2=1}")},
        {QStringLiteral("adaptive-overflow"),
         QStringLiteral("{ADPTPDCNT=32768}{ADPTSCCNT=1}{ADPTSCID1=1}")},
        {QStringLiteral("adaptive-too-many-subcategories"),
         adaptive + QStringLiteral("{ADPTSCCNT=51}{ADPTSCID1=1}")},
        {QStringLiteral("adaptive-start-level-0"),
         QStringLiteral("{ADPTPDCNT=1}{ADPTPT1=1}{ADPTDF1=1}{ADPTSD=0}{ADPTSCCNT=1}{ADPTSCID1=1}")},
        {QStringLiteral("adaptive-words"),
         QStringLiteral("{ADPTPDCNT=2}{ADPTPT1=x}{ADPTDF1=y}{ADPTPT2=}{ADPTSD=1}{ADPTSCCNT=1}"
                        "{ADPTSCID1=1 OR 1=1}{ADPTMAXQ=-1}")},
        {QStringLiteral("adaptive-every-group"),
         adaptive + QStringLiteral("{ADPTSCCNT=3}{ADPTSCID1=1}{ADPTSCID2=2}{ADPTSCID3=3}")},
    };
    for (const auto &[name, value] : adaptives)
        sql(name, infoColumn(schema, QStringLiteral("NewInfo"), scrambled(value)));

    // Huge texts are built inside SQLite from the expression below rather than sent in the
    // statement, so each statement stays short.
    if (hugeTexts) {
        const QString huge =
            QStringLiteral("replace(hex(zeroblob(%1)), '00', 'Ab ')").arg(kHugeText / 3);
        sql(QStringLiteral("huge-question"),
            {QStringLiteral("UPDATE tblQuestions SET Question = %1 WHERE QID = (SELECT min(QID) "
                            "FROM tblQuestions)")
                 .arg(huge)});
        sql(QStringLiteral("huge-answers"),
            {QStringLiteral("UPDATE tblQuestions SET Answer0 = %1, Explanation = %1 WHERE QID = "
                            "(SELECT max(QID) FROM tblQuestions)")
                 .arg(huge)});
        sql(QStringLiteral("huge-group-name"),
            {QStringLiteral("UPDATE tblGroups SET Name = %1 WHERE GroupID = (SELECT min(GroupID) "
                            "FROM tblGroups)")
                 .arg(huge)});
        sql(QStringLiteral("huge-info"), {QStringLiteral("UPDATE Info SET Name = %1").arg(huge)});
        sql(QStringLiteral("huge-extended-information"),
            infoColumn(schema, QStringLiteral("NewInfo"), huge));
    }
    return list;
}

} // namespace

// Writes every damage of every sample into folder and appends each file written to written, which
// must not be null. It stops at the first failure with a message in error, if given, and returns
// false; files written before that stay on disk and in written.
bool WriteDamagedExams(const QStringList &samples, const QString &folder,
                       const DamageOptions &options, QList<DamagedExam> *written, QString *error) {
    QRandomGenerator random(options.seed);
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    for (qsizetype s = 0; s < samples.size(); ++s) {
        const QString &sample = samples[s];
        QFile file(sample);
        if (!file.open(QIODevice::ReadOnly))
            return fail(sample + QStringLiteral(": cannot read: ") + file.errorString());
        const QByteArray good = file.readAll();
        file.close();
        Schema schema;
        {
            // The connection is scoped so it is closed and removed before any copy is written.
            Connection conn(sample);
            if (!conn.isOpen())
                return fail(sample + QStringLiteral(": cannot open"));
            schema = {conn.columns(QStringLiteral("tblQuestions")),
                      conn.columns(QStringLiteral("tblGroups")),
                      conn.columns(QStringLiteral("tblMM_QuestionID2GroupID")),
                      conn.columns(QStringLiteral("Info"))};
            // A file without tblQuestions or Info columns is refused as not an exam.
            if (schema.questions.isEmpty() || schema.info.isEmpty())
                return fail(sample + QStringLiteral(": not an exam file"));
        }
        // completeBaseName keeps all but the last suffix: exam.v2.rec gives exam.v2.
        const QString base = QFileInfo(sample).completeBaseName();
        int number = 0;
        // Huge texts go only into the first sample's copies.
        for (const Damage &damage : damages(schema, options.hugeTexts && s == 0, random)) {
            // number rises before a damage can be skipped, so a skipped damage leaves a gap:
            // exam.rec gives exam-001-cut-to-0-bytes.rec, and a skipped page damage's number is
            // simply missing.
            const QString path = QDir(folder).filePath(QStringLiteral("%1-%2-%3.rec")
                                                           .arg(base)
                                                           .arg(++number, 3, 10, QLatin1Char('0'))
                                                           .arg(damage.name));
            // Each damage starts from a fresh copy of the sample, so damages never add up.
            QByteArray bytes = good;
            if (damage.bytes && !damage.bytes(bytes))
                continue; // the sample is too small for this damage
            QFile out(path);
            // A short write or a failed flush counts as a failure.
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                out.write(bytes) != bytes.size() || !out.flush())
                return fail(path + QStringLiteral(": cannot write: ") + out.errorString());
            out.close();
            // SQL damages run on the copy just written, never on the sample.
            if (!damage.sql.isEmpty()) {
                Connection conn(path);
                QString why;
                if (!conn.isOpen() || !conn.run(damage.sql, &why))
                    return fail(path + QStringLiteral(": ") + why);
            }
            written->append({path, damage.name});
        }
    }
    return true;
}
