#pragma once

#include <QString>

// What the program knows about the open exam, read from its Info row.
struct ExamInfoRecord {
    QString ExamInfoName;
    QString ExamInfoDbPath;
    qint16 ExamInfoPassingScore = 0;
    qint16 ExamInfoExamQuestions = 0;
    qint16 ExamInfoExamMinutes = 0;
    QString ExamInfoAuthor;
    bool ExamInfoCfaStyle = false;
    QString ExamInfoExamDef;
    QString ExamInfoExtended;
};
