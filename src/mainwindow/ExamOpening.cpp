/*
 * Reads an exam database's Info row into an ExamInfoRecord, turns open errors into messages,
 * builds the credits text, and opens an exam's question and group tables. ReadExamInfoFile opens
 * its file read-only for a one-off look. OpenExam::open opens it shared, records which optional
 * columns exist and stores the extended information in the global exam record.
 */
#include "mainwindow/ExamOpening.h"

#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/ExamNotes.h"
#include "storage/ExamSql.h"
#include "storage/ExamValues.h"
#include "storage/ParameterString.h"

bool ReadExamInfoFile(const QString &path, ExamInfoRecord *info, DbError *error) {
    ExamDatabase db;
    if (!db.open(path, ExamOpenMode::ReadOnly, error))
        return false;
    ExamSnapshot row = db.openSnapshot(ExamSql::kInfo, error);
    if (!row.isOpen())
        return false;
    if (row.eof()) {
        if (error)
            *error = DbError{DbErrorNumber::NoCurrentRow, QStringLiteral("No current record.")};
        return false;
    }
    // The columns every exam has: a table without them is not an exam's, and says so.
    DbError missing;
    // The four required reads report into the same missing, which is checked once after all of
    // them. info is written only after that check, so on any failure *info is left unchanged.
    const QString name = DbText(row.value(QStringLiteral("Name"), &missing));
    const qint16 passingScore = DbInt(row.value(QStringLiteral("PassingScore"), &missing));
    const qint16 questions = DbInt(row.value(QStringLiteral("HEIOU"), &missing));
    const qint16 minutes = DbInt(row.value(QStringLiteral("EMITTSEST"), &missing));
    if (missing.isSet()) {
        if (error)
            *error = missing;
        return false;
    }
    info->ExamInfoDbPath = path;
    // A file without SubjectName shows its Name instead, and one without Author or ExamDef gets
    // empty strings for them.
    info->ExamInfoName = row.hasColumn(QStringLiteral("SubjectName"))
                             ? DbText(row.value(QStringLiteral("SubjectName")))
                             : name;
    info->ExamInfoPassingScore = passingScore;
    info->ExamInfoExamQuestions = questions;
    info->ExamInfoExamMinutes = minutes;
    info->ExamInfoAuthor = row.hasColumn(QStringLiteral("Author"))
                               ? DbText(row.value(QStringLiteral("Author")))
                               : QString();
    info->ExamInfoExamDef = row.hasColumn(QStringLiteral("ExamDef"))
                                ? DbScrambledText(row.value(QStringLiteral("ExamDef")))
                                : QString();
    // The parameter is looked up under the Name column's value, not under the SubjectName that is
    // shown.
    info->ExamInfoCfaStyle = GetParam(name, QStringLiteral("CFA")) == QStringLiteral("Y");
    return true;
}

QString OpenErrorMessage(const DbError &error, const QString &path) {
    // Locked and missing files get fixed texts. Any other error shows the path, the error number
    // and the database's own text.
    if (error.number == DbErrorNumber::Locked)
        return QStringLiteral("ERROR 32: Database locked");
    if (error.number == DbErrorNumber::FileNotFound)
        return QStringLiteral("ERROR 43: Database file missing");
    return QStringLiteral("Error opening database ->") + path + QStringLiteral(" (") +
           QString::number(error.number) + QLatin1Char(')') + basGlobals::BlankLine + error.text;
}

QString CreditsText(const QString &author, const QString &examName,
                    const QString &commentsAddress) {
    QString text;
    // An author of three characters or fewer adds no author line. Any "and" in the text, matched
    // case-sensitively, makes the wording "authors".
    if (author.size() > 3) {
        text = QStringLiteral("Lead ") +
               (author.contains(QStringLiteral("and")) ? QStringLiteral("authors ")
                                                       : QStringLiteral("author ")) +
               QStringLiteral("for ") + examName + QStringLiteral(": ") + basGlobals::BlankLine +
               author + basGlobals::BlankLine;
    }
    return text + QStringLiteral("Send comments or corrections to ") + commentsAddress;
}

QString ReadExtendedInfo(ExamDatabase &db) {
    if (!db.hasColumn(QStringLiteral("Info"), QStringLiteral("NewInfo"))) {
        LogDebug(QStringLiteral("No NewInfo field. Exiting GetExtendedInfo"));
        return QString();
    }
    DbError error;
    ExamSnapshot row = db.openSnapshot(ExamSql::kInfo, &error);
    // If no row is open or none exists, the result is empty text, logged with the error text if
    // one was set.
    if (!row.isOpen() || row.eof()) {
        LogDebug(QStringLiteral("Error getting extended database information. ") +
                 (error.isSet() ? error.text : QStringLiteral("No current record.")));
        return QString();
    }
    const QString text = DbScrambledText(row.value(QStringLiteral("NewInfo")));
    LogDebug(QStringLiteral("NewInfo row is -->") + text + QStringLiteral("<---"));
    return text;
}

bool OpenExam::open(const QString &path, DbError *error) {
    // The previous exam's tables are closed before m_db opens the new file.
    m_questions.close();
    m_groups.close();
    if (!m_db.open(path, ExamOpenMode::Shared, error))
        return false;
    m_hasBitmap = m_db.hasColumn(QStringLiteral("tblQuestions"), QStringLiteral("Bitmap"));
    m_hasWeb = m_db.hasColumn(QStringLiteral("tblQuestions"), QStringLiteral("Web"));
    // This is set on the global exam record as soon as the database opens, before the tables are
    // checked, so it stays set even if a later step fails.
    basGlobals::ExamInfo.ExamInfoExtended = ReadExtendedInfo(m_db);
    m_notesAvailable = EnsureNotesColumn(m_db);
    m_questions = m_db.openTable(QStringLiteral("tblQuestions"), error);
    // Questions are read through the PrimaryKey index, and failing to set that index fails the
    // open.
    if (!m_questions.isOpen() || !m_questions.setIndex(QStringLiteral("PrimaryKey"), error))
        return false;
    m_groups = m_db.openTable(QStringLiteral("tblGroups"), error);
    return m_groups.isOpen();
}
