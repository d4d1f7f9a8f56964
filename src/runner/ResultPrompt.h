#pragma once

#include <QString>

// The hand-overs of the question window's feedback through DialogMessage: the per-question
// result window (study sessions and flash cards) and the explanation window.

// Whether Next opens the result window: the setting "Prompt" reads "TRUE", the correct answer
// is not on display and the question is not a web simulation.
bool ResultWindowWanted(const QString &promptSetting, bool answerShown, qint16 questionType);

// DialogMessage for the result window: IsRight "Y"/"N", Explanation trimmed, IsLast "Y" only
// for the last question of the session.
QString ResultWindowRequest(bool isRight, const QString &explanation, bool isLast);

enum class ResultReply { GuessAgain, Show, Explanation, Next, Other };
// The result window's Reply in DialogMessage.
ResultReply ResultReplyOf(const QString &dialogMessage);

// DialogMessage for the explanation window: DATA = the explanation, trimmed.
QString ExplanationRequest(const QString &explanation);

// The explanation and Explanation buttons are offered for more than five characters.
bool HasExplanation(const QString &explanation);
