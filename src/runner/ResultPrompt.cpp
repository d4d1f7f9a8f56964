/*
 * Builds and reads the DialogMessage parameter strings that pass a question's result and its
 * explanation to their windows. SetParam and GetParam handle the key-value encoding.
 */
#include "runner/ResultPrompt.h"

#include "runner/QuestionTypes.h"
#include "storage/ParameterString.h"
#include "storage/VbText.h"

bool ResultWindowWanted(const QString &promptSetting, bool answerShown, qint16 questionType) {
    // The comparison is case-sensitive, so "True" or "true" leaves the result window off.
    return promptSetting == QStringLiteral("TRUE") && !answerShown &&
           questionType != QType::WebSimulation;
}

QString ResultWindowRequest(bool isRight, const QString &explanation, bool isLast) {
    QString message;
    SetParam(message, QStringLiteral("IsRight"),
             isRight ? QStringLiteral("Y") : QStringLiteral("N"));
    SetParam(message, QStringLiteral("Explanation"), vb::trimBlanks(explanation));
    // Without IsLast the key is left out altogether rather than set to "N".
    if (isLast)
        SetParam(message, QStringLiteral("IsLast"), QStringLiteral("Y"));
    return message;
}

ResultReply ResultReplyOf(const QString &dialogMessage) {
    const QString reply = GetParam(dialogMessage, QStringLiteral("Reply"));
    if (reply == QStringLiteral("GuessAgain"))
        return ResultReply::GuessAgain;
    if (reply == QStringLiteral("Show"))
        return ResultReply::Show;
    if (reply == QStringLiteral("Explanation"))
        return ResultReply::Explanation;
    if (reply == QStringLiteral("Next"))
        return ResultReply::Next;
    // Any reply not matched exactly, an empty or missing one included, comes back as Other.
    return ResultReply::Other;
}

QString ExplanationRequest(const QString &explanation) {
    QString message;
    SetParam(message, QStringLiteral("DATA"), vb::trimBlanks(explanation));
    return message;
}

bool HasExplanation(const QString &explanation) {
    // Measured before any trimming, so five letters followed by a blank already count as an
    // explanation.
    return explanation.size() > 5;
}
