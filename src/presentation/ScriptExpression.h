#pragma once

#include <QString>
#include <vector>

// A small evaluator for the classic script expressions that fill-in and essay answer patterns
// are written in. It parses and evaluates one expression and nothing else: no statements, no
// variables, no assignments, no objects. What it knows:
// - text literals in double quotes (a doubled quote stands for one), whole numbers, TRUE, FALSE;
// - = <> < > <= >= (texts compare character code by character code), AND, OR, NOT, a leading
//   minus on numbers, parentheses;
// - the functions INSTR (2 or 3 arguments), LEN, UCASE, LCASE, TRIM, LTRIM, RTRIM, LEFT, RIGHT
//   and MID (2 or 3 arguments), and the number conversions CDBL and ISNUMERIC (numbers with a
//   fraction exist only as their results).
// Names are matched without regard to letter case. AND, OR and NOT work on flags, and bit by bit
// on numbers, as in the classic language; comparisons rank every number below every text.
// Anything outside this set is an error, reported with the language's error number.

struct ScriptValue {
    enum class Kind { Boolean, Number, Text, Double };

    Kind kind = Kind::Boolean;
    bool flag = false;
    qint64 number = 0;
    QString text;
    double real = 0; // Double

    static ScriptValue fromBool(bool value);
    static ScriptValue fromNumber(qint64 value);
    static ScriptValue fromText(const QString &value);
    static ScriptValue fromDouble(double value);

    bool operator==(const ScriptValue &) const = default;
};

// The two errors that come from the types and sizes of an expression's own values, whatever
// text it is given.
inline constexpr int kScriptOverflow = 6;
inline constexpr int kScriptTypeMismatch = 13;

struct ScriptError {
    int number = 0; // 1002 syntax error, 13 type mismatch, ... (see ScriptExpression.cpp)
    QString description;
    qsizetype position = 0; // 1-based character of the expression where it was found

    bool operator==(const ScriptError &) const = default;
};

struct ScriptResult {
    bool ok = false;
    ScriptValue value; // when ok
    ScriptError error; // when not ok

    // The boolean true the matching relies on: the flag true or the number -1 (its value).
    bool isTrue() const;
};

class ScriptExpression {
public:
    ScriptExpression();
    ~ScriptExpression();
    ScriptExpression(const ScriptExpression &);
    ScriptExpression(ScriptExpression &&) noexcept;
    ScriptExpression &operator=(const ScriptExpression &);
    ScriptExpression &operator=(ScriptExpression &&) noexcept;

    // Never fails loudly: a text that is not an expression of the subset gives an object whose
    // isValid() is false and whose error() says why.
    static ScriptExpression parse(const QString &text);

    bool isValid() const { return m_error.number == 0; }
    const ScriptError &error() const { return m_error; }
    const QString &source() const { return m_source; }

    // The value, or the error found while parsing or evaluating.
    ScriptResult evaluate() const;

    // The parsed form, fully parenthesised, in upper case, with every text literal written as
    // ScriptStringLiteral writes it: "(INSTR(\"A\", \"B\") > 0)". Empty when not valid.
    QString structure() const;

    struct Node; // defined where it is used

private:
    QString m_source;
    ScriptError m_error;
    std::vector<Node> m_nodes; // m_nodes[0] is the root
};

// Parses and evaluates in one step.
ScriptResult EvaluateScriptExpression(const QString &text);

// A text as one literal of the language: in double quotes, each double quote inside doubled.
QString ScriptStringLiteral(const QString &text);

// The number a text stands for as CDBL and ISNUMERIC read it: blanks around it, a sign, digits
// with "," grouping, a "." decimal point and an exponent (E or D); or a whole number in "&H"
// hexadecimal or "&O" octal notation. False when the text is not such a number.
bool ParseScriptNumber(const QString &text, double *value);
