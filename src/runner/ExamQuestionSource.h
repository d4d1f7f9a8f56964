#pragma once

#include "runner/QuestionSource.h"

class ExamTableCursor;

// The loaders' view of the open exam: seeks tblQuestions by its primary key through the main
// window's cursor and copies the row's values as stored (scrambled columns stay scrambled).
class ExamQuestionSource final : public QuestionSource {
public:
    explicit ExamQuestionSource(ExamTableCursor &questions);

    std::optional<QuestionRow> seek(qint32 qid) override;
    QString errorText() const override { return m_error; }

private:
    ExamTableCursor &m_cursor;
    QString m_error;
};
