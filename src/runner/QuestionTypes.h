#pragma once

#include <QString>

// Question types (QTypeID) and the answer codes they share: every type reduces an answer to one
// 16-bit code, and an answer is right exactly when UserCode equals CorrectCode.
namespace QType {
constexpr qint16 MultipleAnswers = 1;
constexpr qint16 SingleAnswer = 2;
constexpr qint16 WebSimulation = 3;
constexpr qint16 FillInBlank = 4;
constexpr qint16 Essay = 5;
constexpr qint16 DragAndDrop = 6;
constexpr qint16 HotSpot = 7;
} // namespace QType

namespace AnswerCode {
constexpr qint16 Nothing = 0;       // no box ticked; a web simulation's user code
constexpr qint16 TextCorrect = 999; // the CorrectCode of types 3, 4, 5; a matching typed text
constexpr qint16 TextWrong = 1;     // a typed text that does not match
constexpr qint16 PictureRight = 0;  // drag and drop, hot spot: everything in place
constexpr qint16 PictureWrong = 1;
} // namespace AnswerCode
