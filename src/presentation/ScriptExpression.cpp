/*
 * Parses and evaluates a small subset of the classic scripting language's expressions: text,
 * whole-number and TRUE/FALSE literals, twelve built-in functions, unary minus, NOT, the six
 * comparisons, AND and OR. tokenize turns the source into tokens that end in an End token. Parser
 * then builds a flat vector of Nodes linked by index, with the root copied to index 0, and
 * evaluateNode walks that vector recursively from index 0. Errors carry the language's numbers and
 * texts plus a 1-based position; parse keeps the first one, and evaluate returns it in place of a
 * value. structure() prints the tree fully bracketed, and ParseScriptNumber reads number texts for
 * CDBL and ISNUMERIC.
 */
#include "presentation/ScriptExpression.h"

#include "storage/VbText.h"

#include <QList>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The language's own error numbers and texts, so that log lines read as authors know them.
namespace Err {
// Numbers as the classic language reports them; Overflow and TypeMismatch are taken from the
// shared constants kScriptOverflow and kScriptTypeMismatch.
constexpr int InvalidCall = 5;
constexpr int Overflow = kScriptOverflow;
constexpr int TypeMismatch = kScriptTypeMismatch;
constexpr int OutOfStack = 28;
constexpr int WrongArgumentCount = 450;
constexpr int Undefined = 500;
constexpr int Syntax = 1002;
constexpr int ExpectedParenthesis = 1006;
constexpr int ExpectedEnd = 1025;
constexpr int InvalidCharacter = 1032;
constexpr int Unterminated = 1033;
} // namespace Err

// Maps each number in Err to its message; any other number reads "Unknown error".
QString errorText(int number) {
    switch (number) {
    case Err::InvalidCall:
        return QStringLiteral("Invalid procedure call or argument");
    case Err::Overflow:
        return QStringLiteral("Overflow");
    case Err::TypeMismatch:
        return QStringLiteral("Type mismatch");
    case Err::OutOfStack:
        return QStringLiteral("Out of stack space");
    case Err::WrongArgumentCount:
        return QStringLiteral("Wrong number of arguments or invalid property assignment");
    case Err::Undefined:
        return QStringLiteral("Variable is undefined");
    case Err::Syntax:
        return QStringLiteral("Syntax error");
    case Err::ExpectedParenthesis:
        return QStringLiteral("Expected ')'");
    case Err::ExpectedEnd:
        return QStringLiteral("Expected end of statement");
    case Err::InvalidCharacter:
        return QStringLiteral("Invalid character");
    case Err::Unterminated:
        return QStringLiteral("Unterminated string constant");
    default:
        return QStringLiteral("Unknown error");
    }
}

// Builds the error for a 1-based position. A non-empty name is appended in quotes, so
// makeError(500, 3, "X") describes "Variable is undefined: 'X'".
ScriptError makeError(int number, qsizetype position, const QString &name = QString()) {
    QString description = errorText(number);
    if (!name.isEmpty())
        description += QStringLiteral(": '") + name + QLatin1Char('\'');
    return ScriptError{number, description, position};
}

// Operations nested deeper than this (calls, NOT, minus and runs of operators, each one level)
// are refused rather than risking the stack on a hostile pattern. Brackets that group nothing
// new cost no level, so the fully bracketed form of an expression (structure()) nests exactly as
// deep as the expression itself and reads back whenever the expression does.
constexpr int kMaxDepth = 100;
// What the parser itself may nest: a bracket and the NOT or minus right inside it are two
// steps for one level of the bracketed form.
constexpr int kMaxNesting = 2 * kMaxDepth + 2;
// Whole numbers up to 18 digits fit a 64-bit value with room for a sign.
constexpr int kMaxDigits = 18;

// Bounds on a built-in function's argument count, which parseName checks once the closing bracket
// has been read.
struct FunctionSignature {
    const char *name;
    int minArguments;
    int maxArguments;
};

// The only function names the parser accepts, and callFunction has a branch for each of them.
// Names are matched in upper case, the form in which the tokenizer stores them.
constexpr FunctionSignature kFunctions[] = {
    {"INSTR", 2, 3}, {"LEN", 1, 1},   {"UCASE", 1, 1}, {"LCASE", 1, 1},
    {"TRIM", 1, 1},  {"LTRIM", 1, 1}, {"RTRIM", 1, 1}, {"LEFT", 2, 2},
    {"RIGHT", 2, 2}, {"MID", 2, 3},   {"CDBL", 1, 1},  {"ISNUMERIC", 1, 1},
};

// Searches the table in order for the exact upper-case name and returns nullptr for an unknown
// name.
const FunctionSignature *findFunction(const QString &name) {
    for (const FunctionSignature &signature : kFunctions) {
        if (name == QLatin1String(signature.name))
            return &signature;
    }
    return nullptr;
}

// Words that are operators and so can never start an operand.
bool isOperatorWord(const QString &name) {
    return name == QLatin1String("AND") || name == QLatin1String("OR") ||
           name == QLatin1String("NOT");
}

// Op covers "=", "-", "<", ">", "<=", ">=" and "<>"; AND, OR and NOT arrive as Name tokens.
enum class Tok { End, Text, Number, Name, LParen, RParen, Comma, Op };

struct Token {
    Tok kind = Tok::End;
    QString text; // Text: the value; Name: upper case; Op: the operator
    // Number: the value of a digit run. The run has at most 18 digits, so the value always fits.
    qint64 number = 0;
    qsizetype position = 0; // 1-based
};

bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Splits the text into tokens, skipping spaces and tabs, and appends an End token one past the
// last character so that errors at the end still have a position. Stops at the first bad
// character, unterminated string or overlong or malformed number; the error is then set and the
// tokens are left partial.
bool tokenize(const QString &text, QList<Token> *tokens, ScriptError *error) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        Token token;
        token.position = i + 1;
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            ++i;
            continue;
        }
        // A text in double quotes, where a doubled quote stands for one quote, so "a""b" holds
        // a"b.
        if (c == QLatin1Char('"')) {
            token.kind = Tok::Text;
            ++i;
            bool closed = false;
            while (i < n) {
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        token.text += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                token.text += text.at(i);
                ++i;
            }
            // An unclosed text is reported at its opening quote, not at the end of the line.
            if (!closed) {
                *error = makeError(Err::Unterminated, token.position);
                return false;
            }
        } else if (isDigit(c)) {
            token.kind = Tok::Number;
            const qsizetype start = i;
            while (i < n && isDigit(text.at(i)))
                ++i;
            // Nineteen or more digits are refused at the token's start, so 1234567890123456789
            // gives Overflow, while any run of up to 18 digits converts exactly.
            if (i - start > kMaxDigits) {
                *error = makeError(Err::Overflow, token.position);
                return false;
            }
            // Decimal points, exponents and names glued to a number are not part of the subset.
            if (i < n && (text.at(i) == QLatin1Char('.') || isAsciiLetter(text.at(i)) ||
                          text.at(i) == QLatin1Char('_'))) {
                *error = makeError(Err::Syntax, i + 1);
                return false;
            }
            // This conversion cannot fail, because the run holds only ASCII digits and at most 18
            // of them.
            token.number = text.mid(start, i - start).toLongLong();
        } else if (isAsciiLetter(c)) {
            // A name is a letter followed by letters, digits and underscores, stored in upper
            // case, so "instr" and "InStr" both match INSTR.
            token.kind = Tok::Name;
            const qsizetype start = i;
            while (i < n && (isAsciiLetter(text.at(i)) || isDigit(text.at(i)) ||
                             text.at(i) == QLatin1Char('_')))
                ++i;
            token.text = text.mid(start, i - start).toUpper();
        } else if (c == QLatin1Char('(')) {
            token.kind = Tok::LParen;
            ++i;
        } else if (c == QLatin1Char(')')) {
            token.kind = Tok::RParen;
            ++i;
        } else if (c == QLatin1Char(',')) {
            token.kind = Tok::Comma;
            ++i;
        } else if (c == QLatin1Char('=') || c == QLatin1Char('-')) {
            token.kind = Tok::Op;
            token.text = c;
            ++i;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>')) {
            token.kind = Tok::Op;
            token.text = c;
            ++i;
            if (i < n && (text.at(i) == QLatin1Char('=') ||
                          (c == QLatin1Char('<') && text.at(i) == QLatin1Char('>')))) {
                token.text += text.at(i);
                ++i;
            }
        } else {
            *error = makeError(Err::InvalidCharacter, token.position);
            return false;
        }
        tokens->append(token);
    }
    Token end;
    end.position = n + 1;
    tokens->append(end);
    return true;
}

// Every Op token except "-" is one of the six comparisons.
bool isComparison(const Token &token) {
    if (token.kind != Tok::Op)
        return false;
    return token.text != QLatin1String("-");
}

} // namespace

// The operator levels a chain can be made of, from the tightest.
enum class ChainLevel { Compare, And, Or };

// One node of the flat tree. Nodes live in a vector and refer to their operands by index, so
// copying the vector copies the whole tree. A Literal has depth 0, and each operation has one more
// than its deepest operand.
struct ScriptExpression::Node {
    enum class Kind { Literal, Call, Negate, Not, Chain };

    Kind kind = Kind::Literal;
    ChainLevel level = ChainLevel::Compare; // Chain
    int depth = 0;                          // operations nested in this one, itself included
    ScriptValue value;                      // Literal
    QString name;                           // Call: the function
    // Call: the arguments; Negate, Not: the operand; Chain: the operands, folded from the left
    // with ops[i] between operand i and operand i + 1.
    std::vector<int> operands;
    // Chain: the operator texts and their 1-based positions, one fewer than the operands. Errors
    // from applying ops[i] point at opPositions[i].
    std::vector<QString> ops;
    std::vector<qsizetype> opPositions;
    // Where the node starts in the source; errors raised while evaluating the node point here.
    qsizetype position = 0;
};

namespace {

using Node = ScriptExpression::Node;

// Recursive-descent parser over the token list, with precedence from loosest to tightest: OR, AND,
// NOT, comparisons, unary minus, primaries. Each parse method returns the index of the node it
// built, or -1 once an error has been recorded. Only the first error is kept, and later failures
// just unwind.
class Parser {
public:
    Parser(const QList<Token> &tokens, std::vector<Node> *nodes)
        : m_tokens(tokens)
        , m_nodes(nodes) {}

    // Reserves index 0, parses, and then copies the root into it, so evaluation and structure()
    // always start at 0; the root also stays at its own index, where nothing refers to it. In "1
    // 2", the tokens left after a complete expression give ExpectedEnd at the "2". On any error
    // the node vector is cleared.
    bool run(ScriptError *error) {
        // The root goes first; it is filled in once the whole expression is known.
        m_nodes->emplace_back();
        const int root = parseOr();
        // A general Syntax error for the case where the parse failed without recording a more
        // specific one.
        if (root < 0)
            fail(Err::Syntax, current().position);
        else if (current().kind != Tok::End)
            fail(Err::ExpectedEnd, current().position);
        if (m_error.number != 0) {
            *error = m_error;
            m_nodes->clear();
            return false;
        }
        (*m_nodes)[0] = (*m_nodes)[std::size_t(root)];
        return true;
    }

private:
    const Token &current() const { return m_tokens.at(m_index); }
    bool atWord(const char *word) const {
        return current().kind == Tok::Name && current().text == QLatin1String(word);
    }
    // Stays on the End token, so current() remains valid however often a failed parse advances.
    void advance() {
        if (m_index + 1 < m_tokens.size())
            ++m_index;
    }
    // Keeps only the first error, so the error that caused an unwind is not replaced by errors
    // reported on the way out. Always returns -1, which lets callers write "return fail(...)".
    int fail(int number, qsizetype position, const QString &name = QString()) {
        if (m_error.number == 0)
            m_error = makeError(number, position, name);
        return -1;
    }
    int add(Node node) {
        m_nodes->push_back(std::move(node));
        return int(m_nodes->size() - 1);
    }
    // Counts parser recursion (brackets, calls, NOT and minus) against kMaxNesting; this is
    // separate from the node depth limit.
    bool enter(qsizetype position) {
        if (++m_depth > kMaxNesting) {
            fail(Err::OutOfStack, position);
            return false;
        }
        return true;
    }
    void leave() { --m_depth; }

    int depthOf(int index) const { return (*m_nodes)[std::size_t(index)].depth; }
    // Adds an operation node over the operands it already holds.
    int addOperation(Node node) {
        // Depth is one more than the deepest operand and at least 1, so in NOT NOT 1 the outer NOT
        // has depth 2. A node deeper than kMaxDepth is refused with OutOfStack at its own
        // position.
        node.depth = 1;
        for (int operand : node.operands)
            node.depth = std::max(node.depth, 1 + depthOf(operand));
        if (node.depth > kMaxDepth)
            return fail(Err::OutOfStack, node.position);
        return add(std::move(node));
    }

    // Tells whether t is an operator of the given level. AND and OR are recognised as Name tokens,
    // not Op tokens.
    static bool isLevelOperator(ChainLevel level, const Token &t) {
        switch (level) {
        case ChainLevel::Compare:
            return isComparison(t);
        case ChainLevel::And:
            return t.kind == Tok::Name && t.text == QLatin1String("AND");
        case ChainLevel::Or:
            return t.kind == Tok::Name && t.text == QLatin1String("OR");
        }
        return false;
    }
    // Parses one operand of a chain, which belongs to the next tighter level.
    int parseOperand(ChainLevel level) {
        switch (level) {
        case ChainLevel::Compare:
            return parseUnary();
        case ChainLevel::And:
            return parseNot();
        case ChainLevel::Or:
            return parseAnd();
        }
        return -1;
    }

    // A run of operands joined by operators of one level, kept flat so that long runs cost no
    // stack, starting from its first operand. A first operand that is a bracketed run of the same
    // level ("(A AND B) AND C") is continued rather than nested: the runs fold from the left, so
    // the meaning is the same, and the bracketed form of a long run reads back as one run.
    int chainFrom(int first, ChainLevel level) {
        // With no operator of this level after it, the first operand stands alone, so single
        // values create no Chain nodes. A failed first operand passes -1 through unchanged.
        if (first < 0 || !isLevelOperator(level, current()))
            return first;
        int chain = first;
        const Node &head = (*m_nodes)[std::size_t(first)];
        // A new Chain is started unless first is already a Chain of this level. That happens when
        // a bracketed run such as "(A AND B)" is followed by AND C, and C is then appended to the
        // existing chain.
        if (head.kind != Node::Kind::Chain || head.level != level) {
            Node node;
            node.kind = Node::Kind::Chain;
            node.level = level;
            node.position = current().position;
            node.operands.push_back(first);
            chain = addOperation(std::move(node));
            if (chain < 0)
                return -1;
        }
        while (isLevelOperator(level, current())) {
            const Token op = current();
            advance();
            const int next = parseOperand(level);
            if (next < 0)
                return -1;
            // The chain node is looked up again on each round, because parsing the operand pushes
            // nodes and may move the vector's storage.
            Node &node = (*m_nodes)[std::size_t(chain)];
            node.ops.push_back(op.text);
            node.opPositions.push_back(op.position);
            node.operands.push_back(next);
            // Each appended operand can only raise the chain's depth, which keeps growing as the
            // run gets longer.
            node.depth = std::max(node.depth, 1 + depthOf(next));
            if (node.depth > kMaxDepth)
                return fail(Err::OutOfStack, op.position);
        }
        return chain;
    }

    // parseOr and parseAnd are each a chain over the next tighter level.
    int parseOr() { return chainFrom(parseAnd(), ChainLevel::Or); }
    int parseAnd() { return chainFrom(parseNot(), ChainLevel::And); }
    // The rest of an expression whose first primary has been read already.
    int continueOr(int primary) {
        return chainFrom(chainFrom(chainFrom(primary, ChainLevel::Compare), ChainLevel::And),
                         ChainLevel::Or);
    }
    // NOT binds looser than comparisons, so NOT 1 = 2 is NOT (1 = 2). Repeated NOTs recurse, and
    // each one costs one nesting step.
    int parseNot() {
        if (!atWord("NOT"))
            return parseCompare();
        const qsizetype position = current().position;
        if (!enter(position))
            return -1;
        advance();
        const int operand = parseNot();
        leave();
        if (operand < 0)
            return -1;
        Node node;
        node.kind = Node::Kind::Not;
        node.position = position;
        node.operands.push_back(operand);
        return addOperation(std::move(node));
    }
    // Comparisons chain as well, so 3 > 2 > 1 folds as (3 > 2) > 1.
    int parseCompare() { return chainFrom(parseUnary(), ChainLevel::Compare); }
    // Unary minus binds tighter than comparisons, so -1 = 1 compares (-1) with 1. Repeated minus
    // signs recurse, and each costs one nesting step.
    int parseUnary() {
        if (current().kind != Tok::Op || current().text != QLatin1String("-"))
            return parsePrimary();
        const qsizetype position = current().position;
        if (!enter(position))
            return -1;
        advance();
        const int operand = parseUnary();
        leave();
        if (operand < 0)
            return -1;
        Node node;
        node.kind = Node::Kind::Negate;
        node.position = position;
        node.operands.push_back(operand);
        return addOperation(std::move(node));
    }
    int parsePrimary() {
        const Token token = current();
        switch (token.kind) {
        case Tok::Text:
        case Tok::Number: {
            advance();
            Node node;
            node.position = token.position;
            node.value = token.kind == Tok::Text ? ScriptValue::fromText(token.text)
                                                 : ScriptValue::fromNumber(token.number);
            return add(std::move(node));
        }
        case Tok::LParen: {
            // A run of opening brackets is read in one step: the innermost group first, then
            // each enclosing group continues from the group it closed. "((A OR B) OR C)" thus
            // costs one step of the stack however many brackets open it.
            if (!enter(token.position))
                return -1;
            // open counts the brackets read in this step, and each closing bracket below closes
            // one of them.
            int open = 0;
            while (current().kind == Tok::LParen) {
                ++open;
                advance();
            }
            int inner = parseOr();
            // After each closing bracket, the group is continued as the first operand of the
            // enclosing group until every bracket opened here is closed. A failed group leaves the
            // loop with -1, and a missing ")" fails at the token found in its place.
            for (; inner >= 0; inner = continueOr(inner)) {
                if (current().kind != Tok::RParen)
                    return fail(Err::ExpectedParenthesis, current().position);
                advance();
                if (--open == 0)
                    break;
            }
            leave();
            return inner;
        }
        case Tok::Name:
            return parseName(token);
        default:
            return fail(Err::Syntax, token.position);
        }
    }
    // TRUE and FALSE become flag literals. Any other name must be one of kFunctions followed by
    // "(": a known function without brackets gives WrongArgumentCount, and an unknown name gives
    // Undefined, since there are no variables. An unknown name with brackets gives TypeMismatch.
    // Arguments are full expressions separated by commas, and their count is checked only after
    // the closing bracket, so LEN() and LEN(1, 2) both give WrongArgumentCount.
    int parseName(const Token &token) {
        if (token.text == QLatin1String("TRUE") || token.text == QLatin1String("FALSE")) {
            advance();
            Node node;
            node.position = token.position;
            node.value = ScriptValue::fromBool(token.text == QLatin1String("TRUE"));
            return add(std::move(node));
        }
        // AND, OR or NOT where an operand should be, as in "1 AND OR 2", is a syntax error.
        if (isOperatorWord(token.text))
            return fail(Err::Syntax, token.position);
        const FunctionSignature *signature = findFunction(token.text);
        advance();
        if (current().kind != Tok::LParen) {
            return signature ? fail(Err::WrongArgumentCount, token.position, token.text)
                             : fail(Err::Undefined, token.position, token.text);
        }
        if (!signature)
            return fail(Err::TypeMismatch, token.position, token.text);
        // The opening bracket of a call costs one nesting step, so calls nested inside calls are
        // limited in the same way as brackets.
        if (!enter(current().position))
            return -1;
        advance();
        Node node;
        node.kind = Node::Kind::Call;
        node.name = token.text;
        node.position = token.position;
        if (current().kind != Tok::RParen) {
            for (;;) {
                const int argument = parseOr();
                if (argument < 0)
                    return -1;
                node.operands.push_back(argument);
                if (current().kind != Tok::Comma)
                    break;
                advance();
            }
        }
        leave();
        if (current().kind != Tok::RParen)
            return fail(Err::ExpectedParenthesis, current().position);
        advance();
        const int count = int(node.operands.size());
        if (count < signature->minArguments || count > signature->maxArguments)
            return fail(Err::WrongArgumentCount, token.position, token.text);
        return addOperation(std::move(node));
    }

    const QList<Token> &m_tokens;
    std::vector<Node> *m_nodes;
    qsizetype m_index = 0;
    int m_depth = 0;
    ScriptError m_error;
};

// Turns a value into text: flags read True or False, whole numbers are written in decimal, and
// texts stay as they are. Every text argument of a built-in goes through here, so LEN(TRUE) is 4
// and LEN(123) is 3.
QString toText(const ScriptValue &value) {
    switch (value.kind) {
    case ScriptValue::Kind::Boolean:
        return value.flag ? QStringLiteral("True") : QStringLiteral("False");
    case ScriptValue::Kind::Number:
        return QString::number(value.number);
    case ScriptValue::Kind::Double:
        // Fifteen significant digits and an upper-case exponent, as the classic language
        // prints them: 1E-05, 1.41111111133534E+16.
        return QString::number(value.real, 'g', 15).toUpper();
    case ScriptValue::Kind::Text:
        break;
    }
    return value.text;
}

// Converts a value to a whole number and sets error at position on failure. True is -1 and False
// is 0, fractions are rounded, and a text is always a TypeMismatch, even one that reads as a
// number.
bool toNumber(const ScriptValue &value, qsizetype position, qint64 *number, ScriptError *error) {
    switch (value.kind) {
    case ScriptValue::Kind::Boolean:
        *number = value.flag ? -1 : 0;
        return true;
    case ScriptValue::Kind::Number:
        *number = value.number;
        return true;
    case ScriptValue::Kind::Double: {
        // A fraction where a whole number is needed rounds half to even, as the classic
        // language does.
        const double rounded = std::nearbyint(value.real);
        // The bound stays below 2^63, so the cast cannot overflow, and the negated test also
        // refuses NaN.
        if (!(std::fabs(rounded) < 9.2e18)) {
            *error = makeError(Err::Overflow, position);
            return false;
        }
        *number = qint64(rounded);
        return true;
    }
    case ScriptValue::Kind::Text:
        break;
    }
    *error = makeError(Err::TypeMismatch, position);
    return false;
}

// A number, a fraction or a flag as a fraction (flags are -1 and 0).
double toReal(const ScriptValue &value) {
    switch (value.kind) {
    case ScriptValue::Kind::Boolean:
        return value.flag ? -1 : 0;
    case ScriptValue::Kind::Number:
        return double(value.number);
    case ScriptValue::Kind::Double:
        return value.real;
    case ScriptValue::Kind::Text:
        break;
    }
    return 0;
}

// The bitwise operators work on 32-bit whole numbers.
bool toBits(const ScriptValue &value, qsizetype position, qint32 *bits, ScriptError *error) {
    qint64 number = 0;
    if (!toNumber(value, position, &number, error))
        return false;
    // A value outside the 32-bit range, such as 2147483648, gives Overflow.
    if (number < std::numeric_limits<qint32>::min() ||
        number > std::numeric_limits<qint32>::max()) {
        *error = makeError(Err::Overflow, position);
        return false;
    }
    *bits = qint32(number);
    return true;
}

// Texts compare by character codes; every number (a flag counts as -1 or 0) ranks below every
// text.
int compareValues(const ScriptValue &a, const ScriptValue &b) {
    // The result is -1, 0 or 1. "B" ranks below "a" by character code, 5 ranks below "1" because
    // every number ranks below every text, and TRUE (-1) ranks below 0.
    const bool aText = a.kind == ScriptValue::Kind::Text;
    const bool bText = b.kind == ScriptValue::Kind::Text;
    if (aText && bText) {
        const int c = QString::compare(a.text, b.text, Qt::CaseSensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    if (aText != bText)
        return aText ? 1 : -1;
    // When either side is a fraction, both sides compare as doubles; otherwise the comparison is
    // exact on 64-bit whole numbers.
    if (a.kind == ScriptValue::Kind::Double || b.kind == ScriptValue::Kind::Double) {
        const double x = toReal(a);
        const double y = toReal(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const qint64 x = a.kind == ScriptValue::Kind::Boolean ? (a.flag ? -1 : 0) : a.number;
    const qint64 y = b.kind == ScriptValue::Kind::Boolean ? (b.flag ? -1 : 0) : b.number;
    return x < y ? -1 : x > y ? 1 : 0;
}

// Combines the left and right values for one operator of a chain. AND or OR on two flags gives a
// flag. For other operands, both sides go through toBits and the result is their bitwise
// combination as a whole number, so TRUE AND 3 is 3 and 6 OR 1 is 7. Every other operator compares
// through compareValues and gives a flag, so comparisons never fail on mixed kinds.
bool applyOperator(const QString &op, qsizetype position, const ScriptValue &a,
                   const ScriptValue &b, ScriptValue *out, ScriptError *error) {
    if (op == QLatin1String("AND") || op == QLatin1String("OR")) {
        const bool isAnd = op == QLatin1String("AND");
        if (a.kind == ScriptValue::Kind::Boolean && b.kind == ScriptValue::Kind::Boolean) {
            *out = ScriptValue::fromBool(isAnd ? (a.flag && b.flag) : (a.flag || b.flag));
            return true;
        }
        qint32 x = 0;
        qint32 y = 0;
        if (!toBits(a, position, &x, error) || !toBits(b, position, &y, error))
            return false;
        *out = ScriptValue::fromNumber(isAnd ? (x & y) : (x | y));
        return true;
    }
    const int c = compareValues(a, b);
    bool result = false;
    if (op == QLatin1String("="))
        result = c == 0;
    else if (op == QLatin1String("<>"))
        result = c != 0;
    else if (op == QLatin1String("<"))
        result = c < 0;
    else if (op == QLatin1String(">"))
        result = c > 0;
    else if (op == QLatin1String("<="))
        result = c <= 0;
    else if (op == QLatin1String(">="))
        result = c >= 0;
    else {
        *error = makeError(Err::Syntax, position);
        return false;
    }
    *out = ScriptValue::fromBool(result);
    return true;
}

// Lowers the text character by character, so the length never changes.
QString lower(const QString &text) {
    QString result = text;
    for (QChar &c : result)
        c = c.toLower();
    return result;
}

// Strips leading spaces only; tabs stay.
QString trimLeft(const QString &text) {
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char(' '))
        ++start;
    return text.mid(start);
}

// Strips trailing spaces only; tabs stay.
QString trimRight(const QString &text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

// Runs a built-in on arguments that are already evaluated and whose count parseName has checked.
// Errors point at the function name, and a start or count out of range gives InvalidCall.
bool callFunction(const Node &node, const std::vector<ScriptValue> &args, ScriptValue *out,
                  ScriptError *error) {
    const QString &name = node.name;
    const qsizetype at = node.position;
    auto invalid = [&] {
        *error = makeError(Err::InvalidCall, at, name);
        return false;
    };
    // With three arguments, the first is the 1-based start. The result is the 1-based position of
    // the needle, or 0: INSTR("abcabc", "c") is 3 and INSTR(4, "abcabc", "c") is 6. An empty
    // haystack or a start past its end gives 0, and an empty needle gives start.
    if (name == QLatin1String("INSTR")) {
        qint64 start = 1;
        std::size_t first = 0;
        if (args.size() == 3) {
            if (!toNumber(args[0], at, &start, error))
                return false;
            first = 1;
        }
        if (start < 1)
            return invalid();
        const QString haystack = toText(args[first]);
        const QString needle = toText(args[first + 1]);
        qint64 found = 0;
        if (!haystack.isEmpty() && start <= haystack.size()) {
            found = needle.isEmpty() ? start : haystack.indexOf(needle, qsizetype(start - 1)) + 1;
        }
        *out = ScriptValue::fromNumber(found);
        return true;
    }
    // Texts are read by ParseScriptNumber, while other kinds convert directly, so ISNUMERIC(TRUE)
    // is True. A text naming a number too large, such as "1E999", reads as infinite: ISNUMERIC
    // gives False and CDBL gives Overflow. An unreadable text gives TypeMismatch from CDBL.
    if (name == QLatin1String("CDBL") || name == QLatin1String("ISNUMERIC")) {
        const ScriptValue &value = args[0];
        double real = 0;
        bool numeric = true;
        if (value.kind == ScriptValue::Kind::Text)
            numeric = ParseScriptNumber(value.text, &real);
        else
            real = toReal(value);
        if (name == QLatin1String("ISNUMERIC")) {
            *out = ScriptValue::fromBool(numeric && std::isfinite(real));
            return true;
        }
        if (!numeric) {
            *error = makeError(Err::TypeMismatch, at, name);
            return false;
        }
        if (!std::isfinite(real)) {
            *error = makeError(Err::Overflow, at, name);
            return false;
        }
        *out = ScriptValue::fromDouble(real);
        return true;
    }
    if (name == QLatin1String("LEN")) {
        *out = ScriptValue::fromNumber(toText(args[0]).size());
        return true;
    }
    if (name == QLatin1String("UCASE") || name == QLatin1String("LCASE") ||
        name == QLatin1String("TRIM") || name == QLatin1String("LTRIM") ||
        name == QLatin1String("RTRIM")) {
        const QString text = toText(args[0]);
        QString result;
        if (name == QLatin1String("UCASE"))
            result = vb::upper(text);
        else if (name == QLatin1String("LCASE"))
            result = lower(text);
        else if (name == QLatin1String("TRIM"))
            result = vb::trimBlanks(text);
        else if (name == QLatin1String("LTRIM"))
            result = trimLeft(text);
        else
            result = trimRight(text);
        *out = ScriptValue::fromText(result);
        return true;
    }
    // A count beyond the end of the text returns the whole text, so LEFT("abc", 5) is "abc". A
    // negative count is InvalidCall.
    if (name == QLatin1String("LEFT") || name == QLatin1String("RIGHT")) {
        qint64 count = 0;
        if (!toNumber(args[1], at, &count, error))
            return false;
        if (count < 0)
            return invalid();
        const QString text = toText(args[0]);
        *out = ScriptValue::fromText(name == QLatin1String("LEFT") ? text.left(qsizetype(count))
                                                                   : text.right(qsizetype(count)));
        return true;
    }
    // Without a third argument, count stays -1 and stands for the rest of the text. MID("abcdef",
    // 2, 3) is "bcd", and MID("abc", 5) is empty.
    if (name == QLatin1String("MID")) {
        qint64 start = 0;
        qint64 count = -1;
        if (!toNumber(args[1], at, &start, error))
            return false;
        if (args.size() == 3 && !toNumber(args[2], at, &count, error))
            return false;
        if (start < 1 || (args.size() == 3 && count < 0))
            return invalid();
        const QString text = toText(args[0]);
        *out = ScriptValue::fromText(
            start > text.size() ? QString() : text.mid(qsizetype(start - 1), qsizetype(count)));
        return true;
    }
    *error = makeError(Err::TypeMismatch, at, name);
    return false;
}

// Evaluates the node at index into out by recursing over operand indices and stops at the first
// error. The recursion depth is bounded by the parser's kMaxDepth.
bool evaluateNode(const std::vector<Node> &nodes, int index, ScriptValue *out, ScriptError *error) {
    const Node &node = nodes[std::size_t(index)];
    switch (node.kind) {
    case Node::Kind::Literal:
        *out = node.value;
        return true;
    case Node::Kind::Call: {
        std::vector<ScriptValue> args;
        for (int operand : node.operands) {
            ScriptValue value;
            if (!evaluateNode(nodes, operand, &value, error))
                return false;
            args.push_back(std::move(value));
        }
        return callFunction(node, args, out, error);
    }
    case Node::Kind::Negate: {
        ScriptValue value;
        qint64 number = 0;
        if (!evaluateNode(nodes, node.operands[0], &value, error))
            return false;
        // Fractions negate as fractions. Flags and whole numbers negate as whole numbers, so -TRUE
        // is 1, and a text gives TypeMismatch.
        if (value.kind == ScriptValue::Kind::Double) {
            *out = ScriptValue::fromDouble(-value.real);
            return true;
        }
        if (!toNumber(value, node.position, &number, error))
            return false;
        *out = ScriptValue::fromNumber(-number);
        return true;
    }
    case Node::Kind::Not: {
        ScriptValue value;
        if (!evaluateNode(nodes, node.operands[0], &value, error))
            return false;
        // NOT on a flag flips it; on anything else it takes the 32-bit complement, so NOT 0 is -1
        // and NOT 5 is -6.
        if (value.kind == ScriptValue::Kind::Boolean) {
            *out = ScriptValue::fromBool(!value.flag);
            return true;
        }
        qint32 bits = 0;
        if (!toBits(value, node.position, &bits, error))
            return false;
        *out = ScriptValue::fromNumber(~bits);
        return true;
    }
    case Node::Kind::Chain: {
        // Every operand is evaluated, as the classic language does (no short cut).
        ScriptValue left;
        if (!evaluateNode(nodes, node.operands[0], &left, error))
            return false;
        // Folds from the left: 3 > 2 > 1 first computes 3 > 2 as True (-1), then -1 > 1, giving
        // False.
        for (std::size_t i = 0; i < node.ops.size(); ++i) {
            ScriptValue right;
            if (!evaluateNode(nodes, node.operands[i + 1], &right, error))
                return false;
            ScriptValue combined;
            if (!applyOperator(node.ops[i], node.opPositions[i], left, right, &combined, error))
                return false;
            left = std::move(combined);
        }
        *out = std::move(left);
        return true;
    }
    }
    return false;
}

// Writes the tree fully bracketed: each operation sits in brackets, literals appear in source
// form, and calls appear as NAME(a, b). "1 = 1 AND NOT 2 > 3" reads "((1 = 1) AND (NOT (2 > 3)))".
QString describeNode(const std::vector<Node> &nodes, int index) {
    const Node &node = nodes[std::size_t(index)];
    switch (node.kind) {
    case Node::Kind::Literal:
        switch (node.value.kind) {
        case ScriptValue::Kind::Boolean:
            return node.value.flag ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        case ScriptValue::Kind::Number:
            return QString::number(node.value.number);
        case ScriptValue::Kind::Double:
            return toText(node.value);
        case ScriptValue::Kind::Text:
            break;
        }
        // Texts are written with their quotes doubled, so the result parses back to the same text.
        return ScriptStringLiteral(node.value.text);
    case Node::Kind::Call: {
        QStringList args;
        for (int operand : node.operands)
            args << describeNode(nodes, operand);
        return node.name + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    case Node::Kind::Negate:
        return QStringLiteral("(-") + describeNode(nodes, node.operands[0]) + QLatin1Char(')');
    case Node::Kind::Not:
        return QStringLiteral("(NOT ") + describeNode(nodes, node.operands[0]) + QLatin1Char(')');
    case Node::Kind::Chain: {
        // Folded from the left, each operation in brackets; written front to back so that a
        // long run costs no more than its length.
        QString text(qsizetype(node.ops.size()), QLatin1Char('('));
        text += describeNode(nodes, node.operands[0]);
        for (std::size_t i = 0; i < node.ops.size(); ++i) {
            text += QLatin1Char(' ') + node.ops[i] + QLatin1Char(' ') +
                    describeNode(nodes, node.operands[i + 1]) + QLatin1Char(')');
        }
        return text;
    }
    }
    return QString();
}

} // namespace

// Each factory sets the kind and its one matching field; the other fields keep their defaults.
ScriptValue ScriptValue::fromBool(bool value) {
    ScriptValue result;
    result.kind = Kind::Boolean;
    result.flag = value;
    return result;
}

ScriptValue ScriptValue::fromNumber(qint64 value) {
    ScriptValue result;
    result.kind = Kind::Number;
    result.number = value;
    return result;
}

ScriptValue ScriptValue::fromText(const QString &value) {
    ScriptValue result;
    result.kind = Kind::Text;
    result.text = value;
    return result;
}

ScriptValue ScriptValue::fromDouble(double value) {
    ScriptValue result;
    result.kind = Kind::Double;
    result.real = value;
    return result;
}

// True only for a successful result that is the flag True or a number equal to -1, the classic
// value of True. So 1 and any text count as false.
bool ScriptResult::isTrue() const {
    if (!ok)
        return false;
    if (value.kind == ScriptValue::Kind::Boolean)
        return value.flag;
    if (value.kind == ScriptValue::Kind::Double)
        return value.real == -1;
    return value.kind == ScriptValue::Kind::Number && value.number == -1;
}

// Defaulted here, where Node is a complete type, because these members copy, move and destroy the
// node vector.
ScriptExpression::ScriptExpression() = default;
ScriptExpression::~ScriptExpression() = default;
ScriptExpression::ScriptExpression(const ScriptExpression &) = default;
ScriptExpression::ScriptExpression(ScriptExpression &&) noexcept = default;
ScriptExpression &ScriptExpression::operator=(const ScriptExpression &) = default;
ScriptExpression &ScriptExpression::operator=(ScriptExpression &&) noexcept = default;

// Always returns an expression that keeps its source text. A tokenizer or parser error is stored
// in it for evaluate to report, and the node vector is then left empty.
ScriptExpression ScriptExpression::parse(const QString &text) {
    ScriptExpression expression;
    expression.m_source = text;
    QList<Token> tokens;
    if (!tokenize(text, &tokens, &expression.m_error))
        return expression;
    Parser parser(tokens, &expression.m_nodes);
    parser.run(&expression.m_error);
    return expression;
}

ScriptResult ScriptExpression::evaluate() const {
    ScriptResult result;
    if (!isValid()) {
        result.error = m_error;
        return result;
    }
    // Evaluation starts at index 0, where run placed the root. On failure the value is reset, so a
    // failed result always carries a default value.
    result.ok = evaluateNode(m_nodes, 0, &result.value, &result.error);
    if (!result.ok)
        result.value = ScriptValue();
    return result;
}

// Gives an empty text for an expression that did not parse.
QString ScriptExpression::structure() const {
    return isValid() ? describeNode(m_nodes, 0) : QString();
}

// Parses and evaluates in one step, for callers that use an expression only once.
ScriptResult EvaluateScriptExpression(const QString &text) {
    return ScriptExpression::parse(text).evaluate();
}

// Wraps the text in double quotes and doubles each quote inside, so a"b becomes "a""b", the form
// the tokenizer reads back.
QString ScriptStringLiteral(const QString &text) {
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

// Reads a number the way the classic language's conversion does and stores it in value. Returns
// false for text that is not a number, leaving value untouched. Spaces and tabs around the number
// are ignored, and an empty or blank text is not a number.
bool ParseScriptNumber(const QString &text, double *value) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t');
    };
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    const QString body = text.mid(begin, end - begin);
    if (body.isEmpty())
        return false;

    // "&H1F", "&O17": whole numbers of the classic language; up to four hexadecimal digits (six
    // octal) make a 16-bit value, longer ones a 32-bit value, both with the sign in the top bit.
    if (body.size() > 2 && body.at(0) == QLatin1Char('&')) {
        // Only the &H and &O prefixes are known, in either case, and others fail. &HFFFF is -1
        // (four digits, 16-bit), &H0FFFF is 65535 (five digits, 32-bit), &HFFFFFFFF is -1, and
        // anything above 0xFFFFFFFF fails.
        const QChar kind = body.at(1).toUpper();
        const int base = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
        if (base == 0)
            return false;
        const QString digits = body.mid(2);
        bool ok = false;
        const qulonglong bits = digits.toULongLong(&ok, base);
        // The digits may not begin with a sign, and values beyond 32 bits fail.
        if (!ok || digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-')) ||
            bits > 0xFFFFFFFFull)
            return false;
        // &O177777 has six octal digits and equals 0xFFFF, so it reads -1. &O777777 exceeds 0xFFFF
        // and stays 262143.
        const bool shortForm = base == 16 ? digits.size() <= 4 : digits.size() <= 6;
        if (shortForm && bits <= 0xFFFF)
            *value = double(qint16(quint16(bits)));
        else
            *value = double(qint32(quint32(bits)));
        return true;
    }

    QString plain;
    qsizetype i = 0;
    const qsizetype n = body.size();
    // Only ASCII digits count, so digits from other scripts make the text not a number.
    const auto digit = [&](qsizetype at) {
        return at < n && body.at(at).isDigit() && body.at(at).unicode() < 128;
    };
    if (body.at(0) == QLatin1Char('+') || body.at(0) == QLatin1Char('-'))
        plain += body.at(i++);
    bool anyDigit = false;
    // Whole part; "," groups digits and is only allowed between them.
    while (i < n) {
        if (digit(i)) {
            plain += body.at(i++);
            anyDigit = true;
        } else if (body.at(i) == QLatin1Char(',') && anyDigit && digit(i + 1)) {
            ++i;
        } else {
            break;
        }
    }
    // A fraction part may stand alone or follow the whole part, so ".5" and "5." both read, but
    // "." alone has no digit and fails.
    if (i < n && body.at(i) == QLatin1Char('.')) {
        plain += body.at(i++);
        while (digit(i)) {
            plain += body.at(i++);
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return false;
    // E or D starts an exponent and is written as E for the conversion, so "1D3" is 1000. The
    // exponent needs at least one digit.
    if (i < n &&
        (body.at(i).toUpper() == QLatin1Char('E') || body.at(i).toUpper() == QLatin1Char('D'))) {
        plain += QLatin1Char('E');
        ++i;
        if (i < n && (body.at(i) == QLatin1Char('+') || body.at(i) == QLatin1Char('-')))
            plain += body.at(i++);
        if (!digit(i))
            return false;
        while (digit(i))
            plain += body.at(i++);
    }
    // Anything left over, such as the letters in "12abc", makes the text not a number.
    if (i != n)
        return false;
    bool ok = false;
    const double parsed = QLocale::c().toDouble(plain, &ok);
    // An exponent too large still names a number; CDBL reports its overflow.
    if (!ok && !plain.contains(QLatin1Char('E')))
        return false;
    // When the read fails on a text with an exponent, the number is taken as out of range. A
    // negative exponent gives a signed zero and any other gives infinity, so "-1E-999" is -0 and
    // "1E999" is HUGE_VAL.
    const bool negative = plain.startsWith(QLatin1Char('-'));
    if (ok)
        *value = parsed;
    else if (plain.contains(QStringLiteral("E-")))
        *value = negative ? -0.0 : 0.0;
    else
        *value = negative ? -HUGE_VAL : HUGE_VAL;
    return true;
}
