#pragma once

#include <QString>

// Every SQL text the program sends to an exam database, word for word, and the builders that
// splice the outside values into them.
//
// Constants hold the statements with markers where values go: {ids} a comma-separated list
// of GroupIDs, {id} one GroupID, {list} a parenthesised list of Priority values, {webtype}
// the excluded question type (kWebSimulationType). The builders check each value before it
// is spliced: a value that is not what it claims to be never reaches the database; the
// builder then returns an empty text and sets *error to the reason. Spliced values keep their
// own spelling (blanks included), so the statement sent is exactly the fixed text.
//
// The constants keep their original dialect; ExamDatabase passes every statement through
// ToSqliteDialect just before it runs.
namespace ExamSql {

// Web-simulation questions: excluded by statements 2-5, 7 and 8.
inline constexpr int kWebSimulationType = 3;

// 1: reading the exam information.
extern const QString kInfo;
// 2: study session and flash cards.
extern const QString kStudyQuestions;
// 3: simulated exam restricted to subcategories.
extern const QString kExamQuestionsInGroups;
// 4: simulated exam over the whole database.
extern const QString kExamQuestionsAll;
// 5: skills assessment by chosen levels.
extern const QString kSkillsQuestions;
// 6: one section of an exam definition (no type filter).
extern const QString kSectionQuestions;
// 7: adaptive exam, per subcategory.
extern const QString kAdaptiveGroupQuestions;
// 8: adaptive exam, whole database.
extern const QString kAdaptiveAllQuestions;
// 9: historical analysis per subcategory.
extern const QString kHistoryGroupQuestions;
// 10: results per subcategory.
extern const QString kResultsGroupLinks;
// 11: notes export (read-only snapshot).
extern const QString kNotesExport;
// 12: deleting all notes (updatable result).
extern const QString kNotesDeletion;
// 13: clearing the history (on an exclusive connection).
extern const QString kClearHistory;

// Builders: the statement ready to run, or an empty text with *error set.
QString StudyQuestions(const QString &ids, QString *error = nullptr);        // 2
QString ExamQuestionsInGroups(const QString &ids, QString *error = nullptr); // 3
QString ExamQuestionsAll();                                                  // 4
QString SkillsQuestions(const QString &list, QString *error = nullptr);      // 5
QString SectionQuestions(const QString &id, QString *error = nullptr);       // 6
QString AdaptiveGroupQuestions(const QString &id, QString *error = nullptr); // 7
QString AdaptiveAllQuestions();                                              // 8
QString HistoryGroupQuestions(const QString &id, QString *error = nullptr);  // 9
QString ResultsGroupLinks(const QString &id, QString *error = nullptr);      // 10

// The checks the builders apply. Blanks (spaces, tabs) may stand around each number; a number
// is ASCII digits with an optional leading minus.
bool IsIdList(const QString &ids, QString *error = nullptr);     // "3,7" or " 3 , 7 "
bool IsId(const QString &id, QString *error = nullptr);          // "12"
bool IsValueList(const QString &list, QString *error = nullptr); // "(1,2)"

// The dialect step: "SELECT DISTINCTROW" becomes "SELECT DISTINCT"; "UPDATE DISTINCTROW t"
// becomes "UPDATE t", and "t." qualifiers inside such an UPDATE are dropped (SQLite accepts
// no qualified column on the left of SET). Quoted texts and names are left alone.
QString ToSqliteDialect(const QString &sql);

} // namespace ExamSql
