/*
 * Turns what the user did on a question into an answer code and records that code in the question
 * and in the session tally. EvaluateAnswer reads the code with UserCodeOf and passes it to
 * RecordAnswerCode. While an exam or adaptive session is in review, both functions return a result
 * built from the stored code and change nothing. The session type decides what is recorded: study
 * sessions go through recordStudy, which also sets the on-screen label. Adaptive sessions only
 * store the code and flag the adaptive step. Exam and flash sessions update the asked and right
 * lists only on the first answer.
 */
#include "runner/AnswerEvaluation.h"

#include "runner/QuestionTypes.h"
#include "storage/DebugLog.h"
#include "storage/SettingsStore.h"
#include "storage/VbText.h"

namespace {

const QString kRight = QStringLiteral("RIGHT");
const QString kWrong = QStringLiteral("WRONG");
const QString kWrongAgain = QStringLiteral("WRONG!");

// A first wrong answer counts as answered and gives "WRONG"; a repeated wrong answer only adds to
// the asked list and gives "WRONG!". Only a first answer that is right raises firstTimeRightCount
// and reaches the right list.
void recordStudy(SessionTally &tally, SessionQuestion &question, qint16 code,
                 EvaluationResult &result) {
    result.flashLabel = true;
    result.startLabelTimer = true;
    if (!result.right) {
        question.UserCode = code;
        if (question.Answered) {
            tally.AddToAskedList(question.QID);
            result.resultLabel = kWrongAgain;
        } else {
            ++tally.answeredCount;
            question.Answered = true;
            tally.AddToAskedList(question.QID);
            result.resultLabel = kWrong;
        }
    } else if (question.Answered) {
        // A right answer after an earlier answer counts as asked again only when the code changed.
        // For example, an earlier wrong code 2 followed by the right code 4 is added, but
        // repeating 4 is not.
        if (code != question.UserCode)
            tally.AddToAskedList(question.QID);
        question.UserCode = code;
        result.resultLabel = kRight;
    } else {
        ++tally.firstTimeRightCount;
        question.Answered = true;
        ++tally.answeredCount;
        question.UserCode = code;
        result.resultLabel = kRight;
        tally.AddToRightList(question.QID);
        tally.AddToAskedList(question.QID);
    }
    // A web simulation is never scored, so its label stays empty.
    if (question.QTypeID == QType::WebSimulation) {
        result.flashLabel = false;
        result.resultLabel.clear();
        result.startLabelTimer = false;
    }
}

// Exams and adaptive exams in review only show what was recorded.
bool inReview(const SessionTally &tally) {
    // Study and flash sessions in review are still recorded.
    return tally.inReview &&
           (tally.sessionType == SessionType::Exam || tally.sessionType == SessionType::Adaptive);
}

EvaluationResult unchanged(const SessionQuestion &question) {
    EvaluationResult result;
    // recorded stays false; right is judged from the code stored earlier.
    result.right = question.UserCode == question.CorrectCode;
    return result;
}

} // namespace

qint16 UserCodeOf(SessionQuestion &question, const AnswerInput &input,
                  const FibEssayMatcher &matches) {
    switch (question.QTypeID) {
    case QType::MultipleAnswers:
    case QType::SingleAnswer: {
        // Box i sets bit i. For example, ticking boxes 0 and 2 gives 1 | 4 = 5.
        qint16 code = 0;
        for (int i = 0; i < 5; ++i) {
            if (input.ticked[std::size_t(i)])
                code = qint16(code | (1 << i));
        }
        return code;
    }
    case QType::FillInBlank:
    case QType::Essay: {
        // The typed text is stored before the matcher check, so it is kept even when there is no
        // matcher.
        question.Answers[1] = input.typedText;
        if (!matches) {
            LogDebug(QStringLiteral("Error in UserCodeOf: no matcher for a typed answer"));
            return AnswerCode::TextWrong;
        }
        return matches(UnscrambleText(question.Answers[0]), input.typedText)
                   ? AnswerCode::TextCorrect
                   : AnswerCode::TextWrong;
    }
    case QType::DragAndDrop:
        // The placed items must equal the pair items slot by slot, in the same order.
        return question.PlacedItems == question.PairItems ? AnswerCode::PictureRight
                                                          : AnswerCode::PictureWrong;
    case QType::HotSpot: {
        // The caption is trimmed and upper-cased, then compared case-insensitively with the region
        // name that parsing stored in Answers[0].
        const QString chosen = vb::upper(vb::trimBlanks(input.hotSpotCaption));
        return chosen.compare(question.Answers[0], Qt::CaseInsensitive) == 0
                   ? AnswerCode::PictureRight
                   : AnswerCode::PictureWrong;
    }
    default: // web simulation and unknown types
        return AnswerCode::Nothing;
    }
}

EvaluationResult RecordAnswerCode(SessionTally &tally, SessionQuestion &question, qint16 code) {
    if (inReview(tally))
        return unchanged(question);
    EvaluationResult result;
    result.recorded = true;
    result.right = code == question.CorrectCode;

    switch (tally.sessionType) {
    case SessionType::Study:
        recordStudy(tally, question, code, result);
        return result;
    // The adaptive step does the list updates here, so only the code is stored before falling
    // through to mark the question answered.
    case SessionType::Adaptive:
        question.UserCode = code;
        result.adaptiveStepDue = true;
        break;
    case SessionType::Exam:
    case SessionType::Flash:
        question.UserCode = code;
        // Later changes to the answer replace UserCode but never update the lists. An answer that
        // was first wrong and later right therefore stays out of the right list.
        if (!question.Answered) {
            tally.AddToAskedList(question.QID);
            if (result.right)
                tally.AddToRightList(question.QID);
        }
        break;
    }
    // Study sessions returned earlier, because recordStudy sets Answered itself.
    question.Answered = true;
    return result;
}

EvaluationResult EvaluateAnswer(SessionTally &tally, SessionQuestion &question,
                                const AnswerInput &input, const FibEssayMatcher &matches) {
    // Skipping UserCodeOf here also keeps Answers[1] from being overwritten in review.
    if (inReview(tally))
        return unchanged(question);
    return RecordAnswerCode(tally, question, UserCodeOf(question, input, matches));
}
