#pragma once

#include <QList>
#include <QString>
#include <functional>

class ExamDatabase;

// Choosing the questions of a study session or flash-card run: the first n questions of the
// chosen subcategories, least often answered right first.

// "(" + ids + ")" for the study statement: the command-line text as given, or the selected
// GroupIDs joined by ",".
QString StudyIdList(const QList<int> &selectedGroupIds, const QString &subcategoryText);

enum class StudyBuild { Ok, NoMatch, Failed };

// Runs the study statement and fills qArray (element 0 = count, then the QIDs). progress gets
// the share of n taken so far, in percent. NoMatch covers an empty result and an id list that
// is not a list of whole numbers (such text never reaches the database); Failed a database
// error, with *errorNumber and *errorText set.
StudyBuild BuildStudyList(ExamDatabase &db, int n, const QString &idList, QList<qint32> *qArray,
                          const std::function<void(int)> &progress, int *errorNumber,
                          QString *errorText);
