#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// An imported question's explanation holds what the file says about it: its name, its general
// feedback and the feedback of each answer, listed with the answer. Paragraphs are separated by
// an empty line:
//
//     Capitals of Europe
//
//     Paris has been the capital since 508.
//
//     Paris: Right.
//     London: No, that is the capital of the United Kingdom.
//
// An export takes the parts apart again, so that importing what was exported gives the same
// explanation.
namespace exchange {

struct AnswerFeedback {
    QString answer;
    QString feedback;
};

struct ExplanationParts {
    QString name;
    QString generalFeedback;
    QList<AnswerFeedback> feedback;
};

// The explanation of an imported question. A name that only repeats the beginning of the
// question text (as names made from the text do) is left out; so are empty parts.
QString composeExplanation(const QString &name, const QString &questionText,
                           const QString &generalFeedback, const QList<AnswerFeedback> &feedback);

// The parts of an explanation, given the question's answers in order. The name is a first line
// followed by more, or a lone short line that does not end like a sentence; what cannot be told
// apart stays in the general feedback. composeExplanation of the parts gives the explanation
// back.
ExplanationParts splitExplanation(const QString &explanation, const QStringList &answers);

// A name for a question that has none: the start of its text (pictures by their file names),
// which composeExplanation leaves out again.
QString nameFromText(const QString &questionText);

} // namespace exchange
