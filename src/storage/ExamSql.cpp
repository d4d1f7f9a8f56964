/*
 * Holds the SQL texts run against an exam database and builds runnable statements from them. A
 * template with an {ids}, {id} or {list} marker is filled only after the value passes its check
 * (IsIdList, IsId or IsValueList), and every {webtype} marker is then set to kWebSimulationType,
 * so those queries leave out that question type. When a check fails, the builder returns an empty
 * QString and sets *error. ToSqliteDialect rewrites the DISTINCTROW forms into ones SQLite accepts
 * and leaves quoted text as it is.
 */
#include "storage/ExamSql.h"

#include <QRegularExpression>

namespace ExamSql {

const QString kInfo = QStringLiteral("select * from Info");

// Sorted by TimesRight ascending, so the questions answered right least often come first. DISTINCT
// folds a question linked to several of the listed groups into one row.
const QString kStudyQuestions = QStringLiteral(
    "SELECT DISTINCT tblMM_QuestionID2GroupID.QID, tblQuestions.TimesRight FROM tblQuestions "
    "INNER JOIN tblMM_QuestionID2GroupID ON tblQuestions.QID = tblMM_QuestionID2GroupID.QID "
    "WHERE (tblMM_QuestionID2GroupID.GroupID in ({ids})) AND (QTypeID <> {webtype}) "
    "ORDER BY tblQuestions.TimesRight;");

// Because GroupID is selected, a question in two listed groups gives two rows. No order is set.
const QString kExamQuestionsInGroups = QStringLiteral(
    "SELECT DISTINCT tblMM_QuestionID2GroupID.QID, tblQuestions.TimesRight,"
    "tblMM_QuestionID2GroupID.GroupID FROM tblQuestions "
    "INNER JOIN tblMM_QuestionID2GroupID ON tblQuestions.QID = tblMM_QuestionID2GroupID.QID "
    "WHERE (tblMM_QuestionID2GroupID.GroupID in ({ids})) AND (QTypeID <> {webtype});");

const QString kExamQuestionsAll =
    QStringLiteral("SELECT DISTINCT tblQuestions.QID,tblQuestions.Priority FROM tblQuestions "
                   "WHERE (QTypeID <> {webtype})");

// {list} follows "in" directly, so the value has to bring its own parentheses, for example
// "(1,2)", which IsValueList demands.
const QString kSkillsQuestions =
    QStringLiteral("SELECT DISTINCT tblQuestions.QID,tblQuestions.Priority FROM tblQuestions "
                   "WHERE (tblQuestions.Priority in {list}) AND (QTypeID <> {webtype});");

const QString kSectionQuestions =
    QStringLiteral("SELECT DISTINCT tblMM_QuestionID2GroupID.QID FROM tblQuestions "
                   "INNER JOIN tblMM_QuestionID2GroupID ON "
                   "tblQuestions.QID = tblMM_QuestionID2GroupID.QID "
                   "WHERE tblMM_QuestionID2GroupID.GroupID = {id}");

const QString kAdaptiveGroupQuestions =
    QStringLiteral("SELECT DISTINCT tblMM_QuestionID2GroupID.QID, tblQuestions.TimesRight, "
                   "tblQuestions.Priority, tblQuestions.QTypeID "
                   "FROM tblQuestions INNER JOIN tblMM_QuestionID2GroupID ON "
                   "tblQuestions.QID = tblMM_QuestionID2GroupID.QID "
                   "WHERE (tblMM_QuestionID2GroupID.GroupID = {id}) "
                   "AND (tblQuestions.QTypeID <> {webtype}) "
                   "ORDER BY tblQuestions.TimesRight;");

const QString kAdaptiveAllQuestions =
    QStringLiteral("SELECT QID from tblQuestions WHERE QTypeID <> {webtype}");

// There is no {webtype} filter here, so web simulation questions are included. ToSqliteDialect
// turns its DISTINCTROW into DISTINCT.
const QString kHistoryGroupQuestions = QStringLiteral(
    "SELECT DISTINCTROW tblQuestions.QID FROM tblQuestions INNER JOIN tblMM_QuestionID2GroupID "
    "ON tblQuestions.QID = tblMM_QuestionID2GroupID.QID Where ((tblMM_QuestionID2GroupID.GroupID "
    "= {id}))");

const QString kResultsGroupLinks =
    QStringLiteral("SELECT * FROM tblMM_QuestionID2GroupID Where GroupID = {id} ORDER BY QID");

const QString kNotesExport = QStringLiteral("SELECT * FROM tblQuestions");

const QString kNotesDeletion = QStringLiteral("SELECT * FROM tblQuestions");

// There is no WHERE, so every question's counters are reset. ToSqliteDialect turns it into "UPDATE
// tblQuestions SET TimesRight = 0, TimesAsked = 0".
const QString kClearHistory =
    QStringLiteral("UPDATE DISTINCTROW tblQuestions SET tblQuestions.TimesRight = 0, "
                   "tblQuestions.TimesAsked = 0");

namespace {

const QString kIdsMarker = QStringLiteral("{ids}");
const QString kIdMarker = QStringLiteral("{id}");
const QString kListMarker = QStringLiteral("{list}");
const QString kWebTypeMarker = QStringLiteral("{webtype}");

// One number: ASCII digits only (a Unicode digit class would let other scripts' digits
// through), an optional minus, blanks around.
const QString kNumber = QStringLiteral("[ \\t]*-?[0-9]+[ \\t]*");

// anchoredPattern makes the whole text match, not only a part of it. The expression is compiled
// again on each call.
bool matches(const QString &pattern, const QString &text) {
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    return re.match(text).hasMatch();
}

// Returns false so that a check can end with "return fail(...)". error may be null.
bool fail(QString *error, const QString &reason) {
    if (error)
        *error = reason;
    return false;
}

// sql is taken by value, so the constant templates are never changed. Every occurrence of the
// marker is replaced.
QString withWebType(QString sql) {
    return sql.replace(kWebTypeMarker, QString::number(kWebSimulationType));
}

// The value is checked before it is inserted. Digits, blanks, minus signs, commas and parentheses
// cannot form "{webtype}", so replacing the web type afterwards touches only the template's own
// markers.
QString splice(const QString &statement, const QString &marker, const QString &value,
               bool (*check)(const QString &, QString *), QString *error) {
    if (!check(value, error))
        return QString();
    QString sql = statement;
    return withWebType(sql.replace(marker, value));
}

} // namespace

// " 3, 12 ,-1" passes. "3,,4" fails on the empty item, and "3;4" fails on the separator. A blank
// list gets its own message first.
bool IsIdList(const QString &ids, QString *error) {
    if (ids.trimmed().isEmpty())
        return fail(error, QStringLiteral("The list of subcategories is empty."));
    if (!matches(kNumber + QStringLiteral("(,") + kNumber + QStringLiteral(")*"), ids))
        return fail(error, QStringLiteral("The list of subcategories \"%1\" is not a "
                                          "comma-separated list of whole numbers.")
                               .arg(ids));
    return true;
}

// "7" and " -2 " pass. "7,8" and "" fail.
bool IsId(const QString &id, QString *error) {
    if (!matches(kNumber, id))
        return fail(error, QStringLiteral("The subcategory \"%1\" is not a whole number.").arg(id));
    return true;
}

// "(1, 2)" passes. "1,2" fails because it has no parentheses, and "()" fails because it has no
// number.
bool IsValueList(const QString &list, QString *error) {
    const QString pattern = QStringLiteral("[ \\t]*\\(") + kNumber + QStringLiteral("(,") +
                            kNumber + QStringLiteral(")*\\)[ \\t]*");
    if (!matches(pattern, list))
        return fail(error, QStringLiteral("The list of levels \"%1\" is not a parenthesised, "
                                          "comma-separated list of whole numbers.")
                               .arg(list));
    return true;
}

// Gives an empty QString, with *error set, when ids fails IsIdList. The builders below follow the
// same rule, each with its own check.
QString StudyQuestions(const QString &ids, QString *error) {
    return splice(kStudyQuestions, kIdsMarker, ids, &IsIdList, error);
}

QString ExamQuestionsInGroups(const QString &ids, QString *error) {
    return splice(kExamQuestionsInGroups, kIdsMarker, ids, &IsIdList, error);
}

// Only the web type is filled in here, so this builder cannot fail and takes no error.
QString ExamQuestionsAll() {
    return withWebType(kExamQuestionsAll);
}

QString SkillsQuestions(const QString &list, QString *error) {
    return splice(kSkillsQuestions, kListMarker, list, &IsValueList, error);
}

QString SectionQuestions(const QString &id, QString *error) {
    return splice(kSectionQuestions, kIdMarker, id, &IsId, error);
}

QString AdaptiveGroupQuestions(const QString &id, QString *error) {
    return splice(kAdaptiveGroupQuestions, kIdMarker, id, &IsId, error);
}

QString AdaptiveAllQuestions() {
    return withWebType(kAdaptiveAllQuestions);
}

QString HistoryGroupQuestions(const QString &id, QString *error) {
    return splice(kHistoryGroupQuestions, kIdMarker, id, &IsId, error);
}

QString ResultsGroupLinks(const QString &id, QString *error) {
    return splice(kResultsGroupLinks, kIdMarker, id, &IsId, error);
}

namespace {

// Applies rewrite to the stretches of sql outside quoted texts and names ('...', "...",
// [...], `...`), so that a value or name that happens to read DISTINCTROW stays as it is.
template <class Rewrite> QString outsideQuotes(const QString &sql, Rewrite rewrite) {
    // code gathers the current unquoted stretch. It is rewritten as a whole when a quote opens or
    // when the text ends, so a pattern never sees a quote in the middle.
    QString out;
    QString code;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        QChar close;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`'))
            close = c;
        else if (c == QLatin1Char('['))
            close = QLatin1Char(']');
        if (close.isNull()) {
            code += c;
            ++i;
            continue;
        }
        out += rewrite(code);
        code.clear();
        // A quote with no closing character runs to the end of the text and is copied unchanged. A
        // doubled quote such as 'it''s' splits into two quoted stretches, and both are still
        // copied as they are.
        qsizetype end = sql.indexOf(close, i + 1);
        end = end < 0 ? sql.size() : end + 1;
        out += sql.mid(i, end - i);
        i = end;
    }
    // rewrite runs once per stretch, including empty ones between quotes. ToSqliteDialect's first
    // flag relies on this order.
    return out + rewrite(code);
}

} // namespace

QString ToSqliteDialect(const QString &sql) {
    static const QRegularExpression selectRow(QStringLiteral("\\b(SELECT)\\s+DISTINCTROW\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression updateTarget(
        QStringLiteral("^(\\s*UPDATE)\\s+(DISTINCTROW\\s+)?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);

    // A table is found only when the statement begins with UPDATE. For a SELECT, table stays empty
    // and no qualifiers are stripped.
    const QRegularExpressionMatch update = updateTarget.match(sql);
    const QString table = update.hasMatch() ? update.captured(3) : QString();
    // The lookahead removes "tblQuestions." only where a column name follows, leaving the bare
    // table name after UPDATE untouched.
    const QRegularExpression qualifier(
        QStringLiteral("\\b%1\\.(?=\\w)").arg(QRegularExpression::escape(table)),
        QRegularExpression::CaseInsensitiveOption);
    bool first = true;
    return outsideQuotes(sql, [&](QString code) {
        // "SELECT DISTINCTROW tblQuestions.QID" becomes "SELECT DISTINCT tblQuestions.QID".
        code.replace(selectRow, QStringLiteral("\\1 DISTINCT"));
        if (!table.isEmpty()) {
            // updateTarget is anchored at ^, so it is applied only to the first stretch, where the
            // statement starts. It drops DISTINCTROW and keeps the table name.
            if (first)
                code.replace(updateTarget, QStringLiteral("\\1 \\3"));
            // The statement changes one table, so its name adds nothing to a column.
            code.replace(qualifier, QString());
        }
        first = false;
        return code;
    });
}

} // namespace ExamSql
