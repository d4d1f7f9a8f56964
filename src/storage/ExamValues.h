#pragma once

#include <QString>
#include <QVariant>

// Conversions of column values as the readers of exam data use them.

// The whole-number conversion: a number or numeric text rounded half to even into 16 bits.
// Null, a non-numeric text or a value out of range gives 0 and sets *ok to false.
qint16 DbInt(const QVariant &value, bool *ok = nullptr);
// The same into 32 bits, for values that may pass 32767 (QIDs of large exams).
qint32 DbLong(const QVariant &value, bool *ok = nullptr);
// Concatenation with an empty text: null reads as "", a number as its text.
QString DbText(const QVariant &value);
// The null-safe form: null becomes an empty text, any other value stays as it is.
QVariant DbNullSafe(const QVariant &value);
// A scrambled column (Question, Answer0-4, Web, Bitmap, ExamDef, Difficulty, NewInfo):
// DbText, then UnscrambleText.
QString DbScrambledText(const QVariant &value);
