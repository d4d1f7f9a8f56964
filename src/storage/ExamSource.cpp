/*
 * Converts an exam between a JSON source text in the "tesmora-exam/1" format and an SQLite exam
 * file with the tables tblQuestions, tblGroups, tblMM_QuestionID2GroupID and Info. parseExamSource
 * strips a leading byte-order mark and parses the JSON, then JsonReader reads every field strictly
 * and Validator checks ranges, duplicates, storable text and each question type's answer layout.
 * Every message names its place, such as "questions[3].Answer1 (QID 17)". writeExamFile validates
 * again, fills a temporary file beside the target in one transaction, scrambling some columns with
 * ScrambleText, and renames it over the target. readExamFile opens a file read-only, checks its
 * tables and columns, reads and unscrambles the rows, and lists in notes what it left out.
 * examSourceToJson writes the same fields back in a fixed order with its own string escaping.
 */
#include "storage/ExamSource.h"

#include "presentation/ScriptExpression.h"
#include "presentation/basFIBEssay.h"
#include "storage/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <limits>

// parse() demands exactly this text in "format", and examSourceToJson writes it first.
const QString ExamSourceFormat = QStringLiteral("tesmora-exam/1");

namespace {

// Limits of a signed 16-bit integer, used for the scores, CorrectAnswer and Priority; counts and
// IDs only need to fit an int.
constexpr int kInt16Min = -32768;
constexpr int kInt16Max = 32767;
constexpr int kIntMax = std::numeric_limits<int>::max();
// Drag-and-drop targets longer than this are refused, because the loader would read only their
// first 50 characters.
constexpr int kMaxTargetLength = 50; // the loader keeps no more of a drag-and-drop target

const QString kEmpty = QStringLiteral("");
// The stored text for "no note", used when a source gives an empty or missing note.
const QString kBlank = QStringLiteral(" ");

// Example: answerName(3) is "Answer3", the JSON key and the tblQuestions column of the fourth
// answer alike.
QString answerName(int k) {
    return QStringLiteral("Answer%1").arg(k);
}

// ---------------------------------------------------------------------------------------------
// Rules shared by reading and validation

// An answer counts as not in use when it is empty or one or two blanks, as the loader sees it.
bool isBlankAnswer(const QString &text) {
    // Example: "", " " and "  " are blank, but "   " (three blanks) and a tab are in use.
    return text.isEmpty() || text == QStringLiteral(" ") || text == QStringLiteral("  ");
}

// Only U+0020 is trimmed, not tabs or line breaks. Example: "  a b " gives "a b".
QString trimBlanks(const QString &text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

// Why a text cannot be stored, or an empty text when it can: half of a surrogate pair is no
// Unicode scalar value at all, and would come back as some other character.
QString textProblem(const QString &text) {
    // Positions in the message count from 1. Example: "a" followed by a lone high surrogate
    // reports position 2. A high surrogate followed by a low one is a valid pair and both are
    // skipped.
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        return QStringLiteral("position %1 holds half of a surrogate pair, which is not text")
            .arg(i + 1);
    }
    return QString();
}

// Why a text cannot live in a scrambled column, or an empty text when it can. The shift keeps
// every Unicode scalar value, but reading turns a stored line feed (the shift of U+0005) into
// five blanks.
QString scrambleProblem(const QString &text) {
    // U+0005 is checked before the surrogate halves, and its position counts from 1. Example: a
    // U+0005 at index 0 reports position 1.
    const qsizetype at = text.indexOf(QChar(5));
    if (at >= 0)
        return QStringLiteral("character U+0005 at position %1 cannot be stored scrambled "
                              "(it would read back as five blanks)")
            .arg(at + 1);
    return textProblem(text);
}

// Why an answer pattern of a fill-in or essay question can never match, or an empty text. An
// expression pattern must parse, and must not fail on the types or sizes of its values for every
// answer: a pattern that fails for a word and for a number alike would judge every answer wrong.
// A number is tried too, since CDBL fails on a word by its nature and is meant for numbers.
QString patternProblem(const QString &pattern) {
    // Only a pattern beginning with "#" is an expression; any other pattern is left unchecked
    // here. Each probe answer is substituted by FIBEssayExpression and the result is parsed and
    // evaluated.
    if (!pattern.startsWith(QLatin1Char('#')))
        return QString();
    QString expression;
    ScriptError error;
    for (const QString &probe : {QStringLiteral("ANSWER"), QStringLiteral("1")}) {
        const QString probed = FIBEssayExpression(pattern, probe);
        const ScriptExpression parsed = ScriptExpression::parse(probed);
        // A probe that does not parse is recorded if it failed first, and the other probe is still
        // tried.
        if (!parsed.isValid()) {
            if (expression.isEmpty()) {
                expression = probed;
                error = parsed.error();
            }
            continue;
        }
        const ScriptResult result = parsed.evaluate();
        // One probe that evaluates, or that fails with any error other than type mismatch or
        // overflow, is enough to accept the pattern.
        if (result.ok ||
            (result.error.number != kScriptTypeMismatch && result.error.number != kScriptOverflow))
            return QString();
        if (expression.isEmpty()) {
            expression = probed;
            error = result.error;
        }
    }
    // Reached only when neither probe passed. The message shows the first probe that failed, with
    // its error and position.
    return QStringLiteral("the pattern can never match: %1 at character %2 of %3")
        .arg(error.description)
        .arg(error.position)
        .arg(expression);
}

// ---------------------------------------------------------------------------------------------
// Validation

class Validator {
public:
    // Checks an ExamSource in the order info, groups, questions, and stops at the first failure
    // with "place: message" in *m_error. groups() must run before question(), because question()
    // looks up group references in the m_groupIndex it fills.
    explicit Validator(QString *error)
        : m_error(error) {}

    // Always false, so a check can end with return fail(...).
    bool fail(const QString &place, const QString &message) {
        if (m_error)
            *m_error = place + QStringLiteral(": ") + message;
        return false;
    }

    // Places are texts or functions that make one: a valid exam of many questions should not
    // pay for the texts of messages it never shows.
    static QString text(const QString &place) { return place; }
    // A place may be a lambda, which is called only when a message is needed. Example: range([i] {
    // ... }, id, 1, kIntMax) builds "groups[2].GroupID" only if the ID is out of range.
    template <class Make> static QString text(const Make &make) { return make(); }

    // Both ends are inclusive. Example: 40000 against 0 to 32767 reports "40000 is out of range (0
    // to 32767)".
    template <class Place> bool range(const Place &place, int value, int low, int high) {
        if (value >= low && value <= high)
            return true;
        return fail(text(place),
                    QStringLiteral("%1 is out of range (%2 to %3)").arg(value).arg(low).arg(high));
    }

    template <class Place> bool scrambled(const Place &place, const QString &value) {
        const QString problem = scrambleProblem(value);
        return problem.isEmpty() || fail(text(place), problem);
    }

    template <class Place> bool plain(const Place &place, const QString &value) {
        const QString problem = textProblem(value);
        return problem.isEmpty() || fail(text(place), problem);
    }

    // The three scores take 0 to 32767. ExamDef, Difficulty and NewInfo are checked as scrambled
    // texts because fillDatabase stores them with ScrambleText, while Name, SubjectName and Author
    // are stored plain. Absent optional fields are not checked.
    bool info(const ExamSourceInfo &info) {
        if (!range(QStringLiteral("info.PassingScore"), info.PassingScore, 0, kInt16Max) ||
            !range(QStringLiteral("info.HEIOU"), info.HEIOU, 0, kInt16Max) ||
            !range(QStringLiteral("info.EMITTSEST"), info.EMITTSEST, 0, kInt16Max))
            return false;
        if (!plain(QStringLiteral("info.Name"), info.Name))
            return false;
        const std::pair<const char *, const std::optional<QString> *> plainTexts[] = {
            {"SubjectName", &info.SubjectName}, {"Author", &info.Author}};
        for (const auto &[key, value] : plainTexts) {
            if (*value && !plain(QStringLiteral("info.") + QLatin1String(key), **value))
                return false;
        }
        const std::pair<const char *, const std::optional<QString> *> texts[] = {
            {"ExamDef", &info.ExamDef},
            {"Difficulty", &info.Difficulty},
            {"NewInfo", &info.NewInfo}};
        for (const auto &[key, value] : texts) {
            if (*value && !scrambled(QStringLiteral("info.") + QLatin1String(key), **value))
                return false;
        }
        return true;
    }

    // IDs must be at least 1 and unique. Example: groups[0] and groups[2] both with ID 4 report
    // "groups[2].GroupID: GroupID 4 is used twice (also groups[0])".
    bool groups(const QList<ExamSourceGroup> &groups) {
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const auto place = [i] {
                return QStringLiteral("groups[%1].GroupID").arg(i);
            };
            const int id = groups[i].GroupID;
            if (!range(place, id, 1, kIntMax))
                return false;
            // The map keeps the first index of each ID for that message, and question() later uses
            // it as the set of known groups.
            const auto seen = m_groupIndex.constFind(id);
            if (seen != m_groupIndex.cend())
                return fail(place(), QStringLiteral("GroupID %1 is used twice (also groups[%2])")
                                         .arg(id)
                                         .arg(*seen));
            m_groupIndex.insert(id, i);
            if (!plain([i] { return QStringLiteral("groups[%1].Name").arg(i); }, groups[i].Name))
                return false;
        }
        return true;
    }

    // at() builds places such as "questions[3].Answer1 (QID 17)". place() wraps at() in a lambda
    // that captures it by reference, so it may only be used inside this call.
    bool question(const ExamSource &exam, qsizetype index) {
        const ExamSourceQuestion &q = exam.questions[index];
        auto at = [&](const QString &field) {
            return QStringLiteral("questions[%1].%2 (QID %3)").arg(index).arg(field).arg(q.QID);
        };
        auto place = [&](const char *field) {
            return [&at, field] {
                return at(QLatin1String(field));
            };
        };

        // The place omits "(QID n)" here because the QID itself is the value found out of range.
        if (!range([index] { return QStringLiteral("questions[%1].QID").arg(index); }, q.QID, 1,
                   kIntMax))
            return false;
        const auto seen = m_questionIndex.constFind(q.QID);
        if (seen != m_questionIndex.cend())
            return fail(
                at(QStringLiteral("QID")),
                QStringLiteral("QID %1 is used twice (also questions[%2])").arg(q.QID).arg(*seen));
        m_questionIndex.insert(q.QID, index);

        // The type is checked before the value ranges, and the per-type answer checks at the end
        // rely on it lying between 1 and 7.
        if (q.QTypeID < 1 || q.QTypeID > 7)
            return fail(
                at(QStringLiteral("QTypeID")),
                QStringLiteral("unknown question type %1 (the types are 1 to 7)").arg(q.QTypeID));
        // CorrectAnswer is range-checked here, before choiceAnswers reads its bits, so a positive
        // value can only have bits 0 to 14 set.
        if (!range(place("CorrectAnswer"), q.CorrectAnswer, kInt16Min, kInt16Max) ||
            !range(place("Priority"), q.Priority, kInt16Min, kInt16Max) ||
            !range(place("TimesAsked"), q.TimesAsked, 0, kIntMax) ||
            !range(place("TimesRight"), q.TimesRight, 0, kIntMax))
            return false;

        // The texts checked as scrambled are exactly those fillDatabase passes through
        // ScrambleText: Question, the five answers, Web and Bitmap. Explanation and Notes are
        // stored plain.
        if (!scrambled(place("Question"), q.Question))
            return false;
        for (int k = 0; k < 5; ++k) {
            if (!scrambled([&at, k] { return at(answerName(k)); }, q.Answers[k]))
                return false;
        }
        if (!plain(place("Explanation"), q.Explanation) ||
            (exam.hasNotes && !plain(place("Notes"), q.Notes)))
            return false;
        if (exam.hasWeb && !scrambled(place("Web"), q.Web))
            return false;
        if (exam.hasBitmap && !scrambled(place("Bitmap"), q.Bitmap))
            return false;
        // A Web or Bitmap text in an exam without that column would have nowhere to be stored, so
        // it is refused rather than dropped.
        if (!exam.hasWeb && !q.Web.isEmpty())
            return fail(at(QStringLiteral("Web")), QStringLiteral("the exam has no Web column"));
        if (!exam.hasBitmap && !q.Bitmap.isEmpty())
            return fail(at(QStringLiteral("Bitmap")),
                        QStringLiteral("the exam has no Bitmap column"));

        // Every referenced group must exist in groups. A repeat is found because indexOf returns
        // the first occurrence. Example: Groups [3, 5, 3] fails at Groups[2], since indexOf(3) is
        // 0.
        for (qsizetype g = 0; g < q.Groups.size(); ++g) {
            const int id = q.Groups[g];
            const auto field = [g] {
                return QStringLiteral("Groups[%1]").arg(g);
            };
            if (!m_groupIndex.contains(id))
                return fail(at(field()), QStringLiteral("GroupID %1 is not in groups").arg(id));
            if (q.Groups.indexOf(id) < g)
                return fail(at(field()), QStringLiteral("GroupID %1 is listed twice").arg(id));
        }

        // QTypeID 3 is the only type that reaches default, and its answers are not checked.
        switch (q.QTypeID) {
        case 1:
        case 2:
            return choiceAnswers(q, at);
        case 4:
        case 5:
            return matchPattern(q, at);
        case 6:
            return dragDropAnswers(q, at);
        case 7:
            return hotSpotAnswer(q, at);
        default:
            return true; // a web simulation keeps its page address in Question
        }
    }

private:
    // Used answers must come first. Example: Answer1 blank and Answer2 "x" fails at Answer2.
    // CorrectAnswer is a bit mask in which bit k marks Answer k, so 5 (bits 0 and 2) needs Answer0
    // and Answer2 to be in use.
    template <class At> bool choiceAnswers(const ExamSourceQuestion &q, At at) {
        for (int k = 1; k < 5; ++k) {
            if (isBlankAnswer(q.Answers[k - 1]) && !isBlankAnswer(q.Answers[k]))
                return fail(at(answerName(k)),
                            QStringLiteral("%1 is empty but %2 is not: the answers in use must be "
                                           "the first ones")
                                .arg(answerName(k - 1), answerName(k)));
        }
        const int c = q.CorrectAnswer;
        const QString place = at(QStringLiteral("CorrectAnswer"));
        // Zero or a negative value marks nothing, because bit 15 and above cannot occur within the
        // 16-bit range checked earlier.
        if (c <= 0)
            return fail(place, QStringLiteral("%1 marks no answer as correct").arg(c));
        for (int bit = 0; bit < 15; ++bit) {
            if (!(c & (1 << bit)))
                continue;
            // Bits 5 to 14 name answers that do not exist. Example: 32 marks "Answer5".
            if (bit > 4)
                return fail(place, QStringLiteral("%1 marks Answer%2 as correct, but the answers "
                                                  "are Answer0 to Answer4")
                                       .arg(c)
                                       .arg(bit));
            if (isBlankAnswer(q.Answers[bit]))
                return fail(place, QStringLiteral("%1 marks %2 as correct, but %2 is empty")
                                       .arg(c)
                                       .arg(answerName(bit)));
        }
        // c & (c - 1) clears the lowest set bit and is 0 only when exactly one bit is set.
        // Example: 4 & 3 = 0 passes, while 6 & 5 = 4 fails for QTypeID 2.
        if (q.QTypeID == 2 && (c & (c - 1)) != 0)
            return fail(place, QStringLiteral("%1 marks more than one answer as correct, but a "
                                              "single-answer question (QTypeID 2) takes one")
                                   .arg(c));
        return true;
    }

    // Applies to fill-in and essay patterns in Answer0. The search uses an upper-cased copy, so
    // "keyword(" is found as well. Example: "#KEYWORD(a" has no ")" after it and fails at position
    // 2. Any later ")" in the pattern counts as closing.
    template <class At> bool matchPattern(const ExamSourceQuestion &q, At at) {
        const QString pattern = q.Answers[0];
        if (!pattern.startsWith(QLatin1Char('#')))
            return true;
        const QString upper = pattern.toUpper();
        const QString keyword = QStringLiteral("KEYWORD(");
        for (qsizetype from = upper.indexOf(keyword); from >= 0;
             from = upper.indexOf(keyword, from + keyword.size())) {
            if (upper.indexOf(QLatin1Char(')'), from + keyword.size()) < 0)
                return fail(at(answerName(0)),
                            QStringLiteral("KEYWORD( at position %1 has no closing parenthesis")
                                .arg(from + 1));
        }
        const QString problem = patternProblem(pattern);
        return problem.isEmpty() || fail(at(answerName(0)), problem);
    }

    // Answers are "ITEM;TARGET", split at the first ";". The first answer without a ";" must be
    // blank and ends the list. Example: Answer0 "a.bmp;b.bmp", Answer1 "" and Answer2 "c;d" fails
    // at Answer2.
    template <class At> bool dragDropAnswers(const ExamSourceQuestion &q, At at) {
        if (q.CorrectAnswer != 0)
            return fail(at(QStringLiteral("CorrectAnswer")),
                        QStringLiteral("%1: a drag-and-drop question (QTypeID 6) stores 0")
                            .arg(q.CorrectAnswer));
        int pairs = 0;
        bool ended = false;
        for (int k = 0; k < 5; ++k) {
            const QString &text = q.Answers[k];
            const qsizetype semicolon = text.indexOf(QLatin1Char(';'));
            if (semicolon < 0) {
                if (!isBlankAnswer(text))
                    return fail(
                        at(answerName(k)),
                        QStringLiteral("expected ITEM;TARGET (two picture files joined by \";\")"));
                ended = true;
                continue;
            }
            if (ended)
                return fail(at(answerName(k)),
                            QStringLiteral("holds a pair after an empty answer: the pairs must be "
                                           "the first answers"));
            // Only blanks are trimmed from the two halves, so "a; b" gives item "a" and target
            // "b".
            const QString item = trimBlanks(text.left(semicolon));
            const QString target = trimBlanks(text.mid(semicolon + 1));
            if (item.isEmpty() || target.isEmpty())
                return fail(at(answerName(k)),
                            QStringLiteral("expected ITEM;TARGET with both parts given"));
            // Length is counted after trimming, in UTF-16 units.
            if (target.size() > kMaxTargetLength)
                return fail(at(answerName(k)),
                            QStringLiteral("the target is %1 characters long; only the first %2 "
                                           "are read")
                                .arg(target.size())
                                .arg(kMaxTargetLength));
            ++pairs;
        }
        if (pairs == 0)
            return fail(
                at(answerName(0)),
                QStringLiteral("a drag-and-drop question needs at least one ITEM;TARGET pair"));
        return true;
    }

    // Example: "p.bmp;r.txt;zone;" splits into four parts, the last one empty, and passes. Without
    // the final ";" there are only three parts and the answer fails.
    template <class At> bool hotSpotAnswer(const ExamSourceQuestion &q, At at) {
        const QStringList parts = q.Answers[0].split(QLatin1Char(';'));
        const char *names[] = {"picture", "region file", "region name"};
        if (parts.size() < 4)
            return fail(at(answerName(0)),
                        QStringLiteral("expected PICTURE;REGIONFILE;REGION; (three parts, each "
                                       "ended by \";\")"));
        for (int i = 0; i < 3; ++i) {
            if (trimBlanks(parts[i]).isEmpty())
                return fail(at(answerName(0)),
                            QStringLiteral("the %1 (part %2 of "
                                           "PICTURE;REGIONFILE;REGION;) is empty")
                                .arg(QLatin1String(names[i]))
                                .arg(i + 1));
        }
        // Region files name regions with single words.
        const QString region = trimBlanks(parts[2]);
        // Any whitespace counts here, not only blanks, so a tab inside the region name fails too.
        for (const QChar c : region) {
            if (c.isSpace() || c == QLatin1Char('#') || c == QLatin1Char(','))
                return fail(at(answerName(0)),
                            QStringLiteral("the region name \"%1\" holds \"%2\"; region names are "
                                           "single words without \"#\" and \",\"")
                                .arg(region, c));
        }
        return true;
    }

    QString *m_error;
    // GroupID mapped to its index in groups; filled by groups() and read by question().
    QHash<int, qsizetype> m_groupIndex;
    // QID mapped to its index in questions, for duplicate detection and its message.
    QHash<int, qsizetype> m_questionIndex;
};

// ---------------------------------------------------------------------------------------------
// JSON reading

QString jsonTypeName(const QJsonValue &value) {
    // Used only in messages. default covers QJsonValue::Undefined, which a lookup past the end of
    // an array or object yields.
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("true or false");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a text");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    default:
        return QStringLiteral("nothing");
    }
}

class JsonReader {
public:
    // Reads the parsed document into an ExamSource and stops at the first problem, with "place:
    // message" in *m_error. join() builds the place, and suffix appends " (QID n)" inside
    // questions.
    explicit JsonReader(QString *error)
        : m_error(error) {}

    bool fail(const QString &place, const QString &message) {
        if (m_error)
            *m_error = place + QStringLiteral(": ") + message;
        return false;
    }

    // Every key must be one of allowed: a misspelt field would otherwise vanish silently.
    bool onlyKeys(const QJsonObject &object, const QString &place, const QStringList &allowed,
                  const QString &suffix = QString()) {
        // Keys are compared with case, so "qid" is refused as unknown even though "QID" is
        // allowed.
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!allowed.contains(it.key()))
                return fail(join(place, it.key()) + suffix,
                            QStringLiteral("unknown field (the fields "
                                           "here are %1)")
                                .arg(allowed.join(QStringLiteral(", "))));
        }
        return true;
    }

    // JSON numbers arrive as doubles. Example: 1e2 is read as 100, 2.5 fails as not whole, and 3e9
    // fails as out of range.
    bool integer(const QJsonValue &value, const QString &place, int *out) {
        if (!value.isDouble())
            return fail(
                place,
                QStringLiteral("expected a whole number, found %1").arg(jsonTypeName(value)));
        const double d = value.toDouble();
        if (std::trunc(d) != d)
            return fail(place, QStringLiteral("expected a whole number, found %1").arg(d));
        // The bounds are those of int. Narrower limits, such as 16 bits, are the Validator's task.
        if (d < double(std::numeric_limits<int>::min()) || d > double(kIntMax))
            return fail(place, QStringLiteral("%1 is out of range").arg(d, 0, 'f', 0));
        *out = int(d);
        return true;
    }

    bool text(const QJsonValue &value, const QString &place, QString *out) {
        if (!value.isString())
            return fail(place,
                        QStringLiteral("expected a text, found %1").arg(jsonTypeName(value)));
        *out = value.toString();
        return true;
    }

    // A field that must be there.
    template <class T>
    bool required(const QJsonObject &object, const QString &key, const QString &place,
                  const QString &suffix, T *out) {
        // A key present with the wrong type fails in read() with "expected ..." rather than
        // "missing".
        const auto it = object.constFind(key);
        if (it == object.constEnd())
            return fail(join(place, key) + suffix, QStringLiteral("missing"));
        return read(*it, join(place, key) + suffix, out);
    }

    // A field that may be missing; *out keeps its default then.
    template <class T>
    bool optional(const QJsonObject &object, const QString &key, const QString &place,
                  const QString &suffix, T *out) {
        // Missing keeps *out as it was, but a key present with a value of the wrong type still
        // fails.
        const auto it = object.constFind(key);
        return it == object.constEnd() || read(*it, join(place, key) + suffix, out);
    }

    bool read(const QJsonValue &value, const QString &place, int *out) {
        return integer(value, place, out);
    }
    bool read(const QJsonValue &value, const QString &place, QString *out) {
        return text(value, place, out);
    }
    // A present optional text is always engaged, even when it is "", so an empty SubjectName is
    // written back as a field.
    bool read(const QJsonValue &value, const QString &place, std::optional<QString> *out) {
        QString t;
        if (!text(value, place, &t))
            return false;
        *out = t;
        return true;
    }

    // needed picks the rule for a missing key: "missing" when true, accepted with *out untouched
    // when false.
    bool array(const QJsonObject &object, const QString &key, const QString &place,
               const QString &suffix, bool needed, QJsonArray *out) {
        const auto it = object.constFind(key);
        if (it == object.constEnd())
            return !needed || fail(join(place, key) + suffix, QStringLiteral("missing"));
        if (!it->isArray())
            return fail(join(place, key) + suffix,
                        QStringLiteral("expected an array, found %1").arg(jsonTypeName(*it)));
        *out = it->toArray();
        return true;
    }

    bool object(const QJsonValue &value, const QString &place, QJsonObject *out) {
        if (!value.isObject())
            return fail(place,
                        QStringLiteral("expected an object, found %1").arg(jsonTypeName(value)));
        *out = value.toObject();
        return true;
    }

    // Example: join("", "format") is "format", and join("info", "Name") is "info.Name".
    static QString join(const QString &place, const QString &key) {
        return place.isEmpty() ? key : place + QLatin1Char('.') + key;
    }

    // questionColumns is read before questions, because parseQuestion allows Notes, Web and Bitmap
    // only when they are listed there. groups and questions are required, but may be empty arrays.
    bool parse(const QJsonObject &root, ExamSource *exam) {
        if (!onlyKeys(root, QString(),
                      {QStringLiteral("format"), QStringLiteral("info"),
                       QStringLiteral("questionColumns"), QStringLiteral("groups"),
                       QStringLiteral("questions")}))
            return false;
        QString format;
        if (!required(root, QStringLiteral("format"), QString(), QString(), &format))
            return false;
        // The comparison is exact, so a different version number or different case is refused.
        if (format != ExamSourceFormat)
            return fail(QStringLiteral("format"),
                        QStringLiteral("\"%1\" is not \"%2\"").arg(format, ExamSourceFormat));

        const auto info = root.constFind(QStringLiteral("info"));
        if (info == root.constEnd())
            return fail(QStringLiteral("info"), QStringLiteral("missing"));
        QJsonObject infoObject;
        if (!object(*info, QStringLiteral("info"), &infoObject) ||
            !parseInfo(infoObject, &exam->info))
            return false;

        QJsonArray columns;
        if (!array(root, QStringLiteral("questionColumns"), QString(), QString(), false, &columns))
            return false;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QString place = QStringLiteral("questionColumns[%1]").arg(i);
            QString name;
            if (!text(columns[i], place, &name))
                return false;
            // Names are compared with case. Example: ["Notes", "Notes"] fails at
            // questionColumns[1] as listed twice, and "notes" is not an optional column.
            bool *flag = name == QStringLiteral("Notes")    ? &exam->hasNotes
                         : name == QStringLiteral("Web")    ? &exam->hasWeb
                         : name == QStringLiteral("Bitmap") ? &exam->hasBitmap
                                                            : nullptr;
            if (!flag)
                return fail(place, QStringLiteral("\"%1\" is not an optional column (Notes, Web, "
                                                  "Bitmap)")
                                       .arg(name));
            if (*flag)
                return fail(place, QStringLiteral("\"%1\" is listed twice").arg(name));
            *flag = true;
        }

        QJsonArray groups;
        if (!array(root, QStringLiteral("groups"), QString(), QString(), true, &groups))
            return false;
        exam->groups.reserve(groups.size());
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const QString place = QStringLiteral("groups[%1]").arg(i);
            QJsonObject g;
            ExamSourceGroup group;
            if (!object(groups[i], place, &g) ||
                !onlyKeys(g, place, {QStringLiteral("GroupID"), QStringLiteral("Name")}) ||
                !required(g, QStringLiteral("GroupID"), place, QString(), &group.GroupID) ||
                !required(g, QStringLiteral("Name"), place, QString(), &group.Name))
                return false;
            exam->groups.append(group);
        }

        QJsonArray questions;
        if (!array(root, QStringLiteral("questions"), QString(), QString(), true, &questions))
            return false;
        exam->questions.reserve(questions.size());
        for (qsizetype i = 0; i < questions.size(); ++i) {
            ExamSourceQuestion question;
            if (!parseQuestion(questions[i], i, *exam, &question))
                return false;
            exam->questions.append(std::move(question));
        }
        return true;
    }

    // Name and the three scores are required. The five other fields stay unset when absent, which
    // decides whether Info gets their columns when the exam is written.
    bool parseInfo(const QJsonObject &o, ExamSourceInfo *info) {
        const QString place = QStringLiteral("info");
        return onlyKeys(o, place,
                        {QStringLiteral("Name"), QStringLiteral("PassingScore"),
                         QStringLiteral("HEIOU"), QStringLiteral("EMITTSEST"),
                         QStringLiteral("SubjectName"), QStringLiteral("Author"),
                         QStringLiteral("ExamDef"), QStringLiteral("Difficulty"),
                         QStringLiteral("NewInfo")}) &&
               required(o, QStringLiteral("Name"), place, QString(), &info->Name) &&
               required(o, QStringLiteral("PassingScore"), place, QString(), &info->PassingScore) &&
               required(o, QStringLiteral("HEIOU"), place, QString(), &info->HEIOU) &&
               required(o, QStringLiteral("EMITTSEST"), place, QString(), &info->EMITTSEST) &&
               optional(o, QStringLiteral("SubjectName"), place, QString(), &info->SubjectName) &&
               optional(o, QStringLiteral("Author"), place, QString(), &info->Author) &&
               optional(o, QStringLiteral("ExamDef"), place, QString(), &info->ExamDef) &&
               optional(o, QStringLiteral("Difficulty"), place, QString(), &info->Difficulty) &&
               optional(o, QStringLiteral("NewInfo"), place, QString(), &info->NewInfo);
    }

    // The QID is read first, so every later message carries " (QID n)".
    bool parseQuestion(const QJsonValue &value, qsizetype index, const ExamSource &exam,
                       ExamSourceQuestion *q) {
        const QString place = QStringLiteral("questions[%1]").arg(index);
        QJsonObject o;
        if (!object(value, place, &o))
            return false;
        // The QID first, so that every later message can name the question by it.
        if (!required(o, QStringLiteral("QID"), place, QString(), &q->QID))
            return false;
        const QString qid = QStringLiteral(" (QID %1)").arg(q->QID);

        QStringList allowed = {QStringLiteral("QID"),           QStringLiteral("QTypeID"),
                               QStringLiteral("Question"),      QStringLiteral("Answer0"),
                               QStringLiteral("Answer1"),       QStringLiteral("Answer2"),
                               QStringLiteral("Answer3"),       QStringLiteral("Answer4"),
                               QStringLiteral("CorrectAnswer"), QStringLiteral("Explanation"),
                               QStringLiteral("Priority"),      QStringLiteral("TimesAsked"),
                               QStringLiteral("TimesRight"),    QStringLiteral("Groups")};
        const std::pair<const char *, bool> columns[] = {
            {"Notes", exam.hasNotes}, {"Web", exam.hasWeb}, {"Bitmap", exam.hasBitmap}};
        // A column that is not listed gets its own message instead of the generic "unknown field",
        // which names the real cause.
        for (const auto &[name, present] : columns) {
            const QString key = QLatin1String(name);
            if (present)
                allowed.append(key);
            else if (o.contains(key))
                return fail(join(place, key) + qid,
                            QStringLiteral("%1 is not listed in questionColumns").arg(key));
        }
        if (!onlyKeys(o, place, allowed, qid))
            return false;

        // Answer0 is required, while Answer1 to Answer4 may be missing and then stay as they are
        // in a fresh question.
        if (!required(o, QStringLiteral("QTypeID"), place, qid, &q->QTypeID) ||
            !required(o, QStringLiteral("Question"), place, qid, &q->Question) ||
            !required(o, QStringLiteral("Answer0"), place, qid, &q->Answers[0]))
            return false;
        for (int k = 1; k < 5; ++k) {
            if (!optional(o, answerName(k), place, qid, &q->Answers[k]))
                return false;
        }
        if (!required(o, QStringLiteral("CorrectAnswer"), place, qid, &q->CorrectAnswer) ||
            !required(o, QStringLiteral("Explanation"), place, qid, &q->Explanation) ||
            !required(o, QStringLiteral("Priority"), place, qid, &q->Priority) ||
            !optional(o, QStringLiteral("TimesAsked"), place, qid, &q->TimesAsked) ||
            !optional(o, QStringLiteral("TimesRight"), place, qid, &q->TimesRight) ||
            !optional(o, QStringLiteral("Notes"), place, qid, &q->Notes) ||
            !optional(o, QStringLiteral("Web"), place, qid, &q->Web) ||
            !optional(o, QStringLiteral("Bitmap"), place, qid, &q->Bitmap))
            return false;
        // Notes are never stored empty.
        if (q->Notes.isEmpty())
            q->Notes = kBlank;

        QJsonArray groups;
        // Groups must be present, though it may be []. Here only whole numbers are checked;
        // whether each group exists is the Validator's task.
        if (!array(o, QStringLiteral("Groups"), place, qid, true, &groups))
            return false;
        q->Groups.reserve(groups.size());
        for (qsizetype g = 0; g < groups.size(); ++g) {
            int id = 0;
            if (!integer(groups[g], place + QStringLiteral(".Groups[%1]").arg(g) + qid, &id))
                return false;
            q->Groups.append(id);
        }
        return true;
    }

private:
    QString *m_error;
};

// The parser reports the place just after the character it stumbled on, except for text after
// the document, where it reports the first such character.
qsizetype errorOffset(const QJsonParseError &error) {
    // Example: for an unexpected character the offset is moved back by one onto that character.
    // Text after the document and an offset of 0 are left as reported.
    if (error.error == QJsonParseError::GarbageAtEnd || error.offset <= 0)
        return error.offset;
    return error.offset - 1;
}

QString lineAndColumn(const QByteArray &json, qsizetype offset) {
    offset = qBound(qsizetype(0), offset, json.size());
    // A search from -1 would start at the end of the text: the first line begins at 0.
    const qsizetype lineStart = offset == 0 ? 0 : json.lastIndexOf('\n', offset - 1) + 1;
    const qsizetype line = json.left(lineStart).count('\n') + 1;
    const qsizetype column =
        QString::fromUtf8(json.constData() + lineStart, offset - lineStart).toUcs4().size() + 1;
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

// ---------------------------------------------------------------------------------------------
// JSON writing

void appendString(QByteArray &out, const QString &text) {
    out += '"';
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

class JsonWriter {
public:
    // Writes the "key": value lines of one object; the caller writes the braces around them. Each
    // field after the first begins with ",\n". Example: with indent 4 the first field starts "\n
    // \"QID\": 7".
    explicit JsonWriter(QByteArray &out, int indent)
        : m_out(out)
        , m_indent(QByteArray(indent, ' ')) {}
    void field(const char *key, const QString &value) {
        next(key);
        appendString(m_out, value);
    }
    void field(const char *key, int value) {
        next(key);
        m_out += QByteArray::number(value);
    }
    // Example: {1, 2} is written as [1, 2], and an empty list as [].
    void field(const char *key, const QList<int> &values) {
        next(key);
        m_out += '[';
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (i)
                m_out += ", ";
            m_out += QByteArray::number(values[i]);
        }
        m_out += ']';
    }

private:
    void next(const char *key) {
        m_out += m_first ? "\n" : ",\n";
        m_first = false;
        m_out += m_indent;
        m_out += '"';
        m_out += key;
        m_out += "\": ";
    }
    QByteArray &m_out;
    QByteArray m_indent;
    bool m_first = true;
};

// ---------------------------------------------------------------------------------------------
// SQLite

// The engine's own words; the driver's context ("Unable to execute statement") adds nothing.
QString errorText(const QSqlError &error) {
    // Trimmed, so messages built with ": " + reason do not end in a line break.
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

QString uniqueConnectionName(const char *use) {
    static std::atomic<int> counter{0};
    // Example: the first writer gets "examsource-write-1". The counter is shared by readers and
    // writers, so the next reader gets "examsource-read-2".
    return QStringLiteral("examsource-%1-%2").arg(QLatin1String(use)).arg(++counter);
}

// QSQLITE binds a null text as NULL; the columns hold texts.
QVariant textValue(const QString &text) {
    // Null texts are swapped for kEmpty before binding, so the column holds a text rather than
    // NULL.
    return text.isNull() ? QVariant(kEmpty) : QVariant(text);
}

QString createQuestionsTable(const ExamSource &exam) {
    // Column order matters. The question INSERT below names no columns, so its binds follow this
    // order exactly: QID, Question, Answer0 to Answer4, CorrectAnswer, Explanation, QTypeID,
    // Priority, TimesAsked, TimesRight, then Notes, Web and Bitmap when present.
    QString sql = QStringLiteral(
        "CREATE TABLE tblQuestions (QID INTEGER PRIMARY KEY, Question TEXT, Answer0 TEXT, "
        "Answer1 TEXT, Answer2 TEXT, Answer3 TEXT, Answer4 TEXT, CorrectAnswer INTEGER, "
        "Explanation TEXT, QTypeID INTEGER, Priority INTEGER, TimesAsked INTEGER DEFAULT 0, "
        "TimesRight INTEGER DEFAULT 0");
    if (exam.hasNotes)
        sql += QStringLiteral(", Notes TEXT");
    if (exam.hasWeb)
        sql += QStringLiteral(", Web TEXT");
    if (exam.hasBitmap)
        sql += QStringLiteral(", Bitmap TEXT");
    return sql + QLatin1Char(')');
}

QStringList infoColumns(const ExamSourceInfo &info) {
    // The optional columns are listed under the same conditions and in the same order as the Info
    // binds in fillDatabase, so the placeholders and values line up.
    QStringList columns = {QStringLiteral("Name"), QStringLiteral("PassingScore"),
                           QStringLiteral("HEIOU"), QStringLiteral("EMITTSEST")};
    if (info.SubjectName)
        columns << QStringLiteral("SubjectName");
    if (info.Author)
        columns << QStringLiteral("Author");
    if (info.ExamDef)
        columns << QStringLiteral("ExamDef");
    if (info.Difficulty)
        columns << QStringLiteral("Difficulty");
    if (info.NewInfo)
        columns << QStringLiteral("NewInfo");
    return columns;
}

// Example: placeholders(3) is "?,?,?".
QString placeholders(qsizetype count) {
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// Everything runs in one transaction. On failure *reason holds the engine's text and the caller
// rolls back, and the temporary file is removed.
bool fillDatabase(QSqlDatabase &db, const ExamSource &exam, QString *reason) {
    QSqlQuery query(db);
    auto run = [&](const QString &sql) {
        if (query.exec(sql))
            return true;
        *reason = errorText(query.lastError());
        return false;
    };
    auto step = [&](QSqlQuery &q) {
        if (q.exec())
            return true;
        *reason = errorText(q.lastError());
        return false;
    };

    // The temporary file is thrown away on any failure, so no journal file is needed.
    if (!run(QStringLiteral("PRAGMA journal_mode=MEMORY")) || !db.transaction()) {
        if (reason->isEmpty())
            *reason = errorText(db.lastError());
        return false;
    }

    const QStringList infoCols = infoColumns(exam.info);
    QStringList infoDefs;
    for (const QString &c : infoCols) {
        const bool isInt = c == QStringLiteral("PassingScore") || c == QStringLiteral("HEIOU") ||
                           c == QStringLiteral("EMITTSEST");
        // Example: with only SubjectName set, Info is created as (Name TEXT, PassingScore INTEGER,
        // HEIOU INTEGER, EMITTSEST INTEGER, SubjectName TEXT).
        infoDefs << c + (isInt ? QStringLiteral(" INTEGER") : QStringLiteral(" TEXT"));
    }
    if (!run(createQuestionsTable(exam)) ||
        !run(QStringLiteral("CREATE TABLE tblGroups (GroupID INTEGER PRIMARY KEY, Name TEXT)")) ||
        !run(QStringLiteral("CREATE TABLE tblMM_QuestionID2GroupID (QID INTEGER NOT NULL, "
                            "GroupID INTEGER NOT NULL, PRIMARY KEY (QID, GroupID))")) ||
        !run(QStringLiteral("CREATE TABLE Info (") + infoDefs.join(QStringLiteral(", ")) +
             QLatin1Char(')')))
        return false;

    QSqlQuery info(db);
    info.prepare(QStringLiteral("INSERT INTO Info (") + infoCols.join(QLatin1Char(',')) +
                 QStringLiteral(") VALUES (") + placeholders(infoCols.size()) + QLatin1Char(')'));
    const ExamSourceInfo &i = exam.info;
    int at = 0;
    // at advances once per bound value, so it ends at infoCols.size().
    info.bindValue(at++, textValue(i.Name));
    info.bindValue(at++, i.PassingScore);
    info.bindValue(at++, i.HEIOU);
    info.bindValue(at++, i.EMITTSEST);
    if (i.SubjectName)
        info.bindValue(at++, textValue(*i.SubjectName));
    if (i.Author)
        info.bindValue(at++, textValue(*i.Author));
    if (i.ExamDef)
        info.bindValue(at++, textValue(ScrambleText(*i.ExamDef)));
    if (i.Difficulty)
        info.bindValue(at++, textValue(ScrambleText(*i.Difficulty)));
    if (i.NewInfo)
        info.bindValue(at++, textValue(ScrambleText(*i.NewInfo)));
    if (!step(info))
        return false;

    QSqlQuery group(db);
    group.prepare(QStringLiteral("INSERT INTO tblGroups (GroupID, Name) VALUES (?,?)"));
    for (const ExamSourceGroup &g : exam.groups) {
        group.bindValue(0, g.GroupID);
        group.bindValue(1, textValue(g.Name));
        if (!step(group))
            return false;
    }

    // 13 fixed columns plus one for each optional column. Example: Notes and Web give 15
    // placeholders.
    const int columns = 13 + int(exam.hasNotes) + int(exam.hasWeb) + int(exam.hasBitmap);
    QSqlQuery question(db);
    question.prepare(QStringLiteral("INSERT INTO tblQuestions VALUES (") + placeholders(columns) +
                     QLatin1Char(')'));
    QSqlQuery link(db);
    link.prepare(
        QStringLiteral("INSERT INTO tblMM_QuestionID2GroupID (QID, GroupID) VALUES (?,?)"));
    for (const ExamSourceQuestion &q : exam.questions) {
        int c = 0;
        question.bindValue(c++, q.QID);
        question.bindValue(c++, textValue(ScrambleText(q.Question)));
        // All five answers are written, including blank ones, each scrambled like the question
        // text.
        for (const QString &answer : q.Answers)
            question.bindValue(c++, textValue(ScrambleText(answer)));
        question.bindValue(c++, q.CorrectAnswer);
        question.bindValue(c++, textValue(q.Explanation));
        question.bindValue(c++, q.QTypeID);
        question.bindValue(c++, q.Priority);
        question.bindValue(c++, q.TimesAsked);
        question.bindValue(c++, q.TimesRight);
        if (exam.hasNotes)
            question.bindValue(c++, textValue(q.Notes.isEmpty() ? kBlank : q.Notes));
        if (exam.hasWeb)
            question.bindValue(c++, textValue(ScrambleText(q.Web)));
        if (exam.hasBitmap)
            question.bindValue(c++, textValue(ScrambleText(q.Bitmap)));
        if (!step(question))
            return false;
        // The primary key (QID, GroupID) would refuse a repeated pair, but validation has already
        // rejected repeats in Groups.
        for (const int id : q.Groups) {
            link.bindValue(0, q.QID);
            link.bindValue(1, id);
            if (!step(link))
                return false;
        }
    }
    if (!db.commit()) {
        *reason = errorText(db.lastError());
        return false;
    }
    return true;
}

// An integer column; an empty (null) value reads as 0.
bool intValue(const QVariant &value, int *out) {
    // Example: NULL gives 0, the text "12" gives 12, and "abc" or 3000000000 fails.
    if (value.isNull()) {
        *out = 0;
        return true;
    }
    bool ok = false;
    const qlonglong v = value.toLongLong(&ok);
    if (!ok || v < std::numeric_limits<int>::min() || v > kIntMax)
        return false;
    *out = int(v);
    return true;
}

QString textOf(const QVariant &value) {
    // NULL reads as an empty text, so unscrambling and messages never see a null value.
    return value.isNull() ? kEmpty : value.toString();
}

class FileReader {
public:
    // Reads an exam through an open connection. The first failure is stored in *m_reason, and
    // anything left out is appended to *m_notes when a list was given.
    FileReader(QSqlDatabase &db, QString *reason, QStringList *notes)
        : m_db(db)
        , m_reason(reason)
        , m_notes(notes) {}

    bool read(ExamSource *exam) {
        // A file that is not a database opens fine and fails at its first statement.
        QSqlQuery probe(m_db);
        // Run before the table checks, which read the schema through record(); a non-database file
        // fails here with SQLite's own text.
        if (!probe.exec(QStringLiteral("SELECT name FROM sqlite_master")))
            return fail(errorText(probe.lastError()));
        // record() of a table that does not exist is empty, which has() reports as a missing
        // table.
        const QSqlRecord questions = m_db.record(QStringLiteral("tblQuestions"));
        const QSqlRecord groups = m_db.record(QStringLiteral("tblGroups"));
        const QSqlRecord links = m_db.record(QStringLiteral("tblMM_QuestionID2GroupID"));
        const QSqlRecord info = m_db.record(QStringLiteral("Info"));
        if (!has(questions, QStringLiteral("tblQuestions"),
                 {QStringLiteral("QID"), QStringLiteral("Question"), QStringLiteral("Answer0"),
                  QStringLiteral("Answer1"), QStringLiteral("Answer2"), QStringLiteral("Answer3"),
                  QStringLiteral("Answer4"), QStringLiteral("CorrectAnswer"),
                  QStringLiteral("Explanation"), QStringLiteral("QTypeID"),
                  QStringLiteral("Priority"), QStringLiteral("TimesAsked"),
                  QStringLiteral("TimesRight")},
                 {QStringLiteral("Notes"), QStringLiteral("Web"), QStringLiteral("Bitmap")}) ||
            !has(groups, QStringLiteral("tblGroups"),
                 {QStringLiteral("GroupID"), QStringLiteral("Name")}, {}) ||
            !has(links, QStringLiteral("tblMM_QuestionID2GroupID"),
                 {QStringLiteral("QID"), QStringLiteral("GroupID")}, {}) ||
            !has(info, QStringLiteral("Info"),
                 {QStringLiteral("Name"), QStringLiteral("PassingScore"), QStringLiteral("HEIOU"),
                  QStringLiteral("EMITTSEST")},
                 {QStringLiteral("SubjectName"), QStringLiteral("Author"),
                  QStringLiteral("ExamDef"), QStringLiteral("Difficulty"),
                  QStringLiteral("NewInfo")}))
            return false;
        // Column presence here decides which optional columns readQuestions reads and the written
        // exam keeps.
        exam->hasNotes = questions.contains(QStringLiteral("Notes"));
        exam->hasWeb = questions.contains(QStringLiteral("Web"));
        exam->hasBitmap = questions.contains(QStringLiteral("Bitmap"));
        return readInfo(info, &exam->info) && readGroups(&exam->groups) && readQuestions(exam) &&
               readLinks(exam);
    }

private:
    bool fail(const QString &reason) {
        *m_reason = reason;
        return false;
    }
    void note(const QString &text) {
        if (m_notes)
            m_notes->append(text);
    }

    // Missing tables and required columns fail. A column in neither list is only noted. Example: a
    // column Color in tblGroups notes "tblGroups.Color is not part of the exam format and was left
    // out".
    bool has(const QSqlRecord &record, const QString &table, const QStringList &required,
             const QStringList &optional) {
        if (record.isEmpty())
            return fail(QStringLiteral("the table %1 is missing").arg(table));
        for (const QString &column : required) {
            if (!record.contains(column))
                return fail(QStringLiteral("the table %1 has no column %2").arg(table, column));
        }
        for (int i = 0; i < record.count(); ++i) {
            const QString name = record.fieldName(i);
            bool known = false;
            for (const QString &c : required + optional)
                known = known || c.compare(name, Qt::CaseInsensitive) == 0;
            if (!known)
                note(QStringLiteral("%1.%2 is not part of the exam format and was left out")
                         .arg(table, name));
        }
        return true;
    }

    bool select(QSqlQuery &query, const QString &sql) {
        query.setForwardOnly(true);
        // Forward-only, since each table is read once from the start.
        return query.exec(sql) || fail(errorText(query.lastError()));
    }

    bool integer(const QSqlQuery &query, const char *column, const QString &where, int *out) {
        return intValue(query.value(QLatin1String(column)), out) ||
               fail(QStringLiteral("%1: %2 is not a whole number in range")
                        .arg(where, QLatin1String(column)));
    }

    // An absent column gives nullopt, so it is left out when the exam is written again. A present
    // column holding NULL gives an engaged "".
    std::optional<QString> optionalText(const QSqlQuery &query, const QSqlRecord &record,
                                        const char *column, bool scrambled) {
        if (!record.contains(QLatin1String(column)))
            return std::nullopt;
        const QString stored = textOf(query.value(QLatin1String(column)));
        return scrambled ? UnscrambleText(stored) : stored;
    }

    bool readInfo(const QSqlRecord &record, ExamSourceInfo *info) {
        QSqlQuery query(m_db);
        if (!select(query, QStringLiteral("SELECT * FROM Info")))
            return false;
        // Only the first row is read; further rows are counted and noted below.
        if (!query.next())
            return fail(QStringLiteral("the table Info has no row"));
        const QString where = QStringLiteral("Info");
        info->Name = textOf(query.value(QStringLiteral("Name")));
        if (!integer(query, "PassingScore", where, &info->PassingScore) ||
            !integer(query, "HEIOU", where, &info->HEIOU) ||
            !integer(query, "EMITTSEST", where, &info->EMITTSEST))
            return false;
        info->SubjectName = optionalText(query, record, "SubjectName", false);
        info->Author = optionalText(query, record, "Author", false);
        info->ExamDef = optionalText(query, record, "ExamDef", true);
        info->Difficulty = optionalText(query, record, "Difficulty", true);
        info->NewInfo = optionalText(query, record, "NewInfo", true);
        int extra = 0;
        while (query.next())
            ++extra;
        if (extra > 0)
            note(QStringLiteral("Info has %1 further rows; only the first was read").arg(extra));
        return true;
    }

    bool readGroups(QList<ExamSourceGroup> *groups) {
        QSqlQuery query(m_db);
        // Groups come out sorted by GroupID, whatever order the file stored them in.
        if (!select(query, QStringLiteral("SELECT GroupID, Name FROM tblGroups ORDER BY GroupID")))
            return false;
        while (query.next()) {
            ExamSourceGroup g;
            if (!intValue(query.value(0), &g.GroupID))
                return fail(QStringLiteral("tblGroups: GroupID is not a whole number in range"));
            g.Name = textOf(query.value(1));
            groups->append(g);
        }
        return true;
    }

    bool readQuestions(ExamSource *exam) {
        QSqlQuery query(m_db);
        if (!select(query, QStringLiteral("SELECT * FROM tblQuestions ORDER BY QID")))
            return false;
        // Column positions are looked up once. Notes, Web and Bitmap are -1 when the table lacks
        // them, and then the question keeps its defaults.
        const QSqlRecord r = query.record();
        const int qid = r.indexOf(QStringLiteral("QID"));
        const int question = r.indexOf(QStringLiteral("Question"));
        int answers[5];
        for (int k = 0; k < 5; ++k)
            answers[k] = r.indexOf(answerName(k));
        const int explanation = r.indexOf(QStringLiteral("Explanation"));
        const int notes = r.indexOf(QStringLiteral("Notes"));
        const int web = r.indexOf(QStringLiteral("Web"));
        const int bitmap = r.indexOf(QStringLiteral("Bitmap"));
        while (query.next()) {
            ExamSourceQuestion q;
            if (!intValue(query.value(qid), &q.QID))
                return fail(QStringLiteral("tblQuestions: QID is not a whole number in range"));
            const QString where = QStringLiteral("tblQuestions, QID %1").arg(q.QID);
            // The NULL is noted before intValue turns it into 0, because nothing else records that
            // the value was missing.
            if (query.value(QStringLiteral("QTypeID")).isNull())
                note(where + QStringLiteral(": QTypeID is empty (NULL) and is written as 0"));
            if (!integer(query, "QTypeID", where, &q.QTypeID) ||
                !integer(query, "CorrectAnswer", where, &q.CorrectAnswer) ||
                !integer(query, "Priority", where, &q.Priority) ||
                !integer(query, "TimesAsked", where, &q.TimesAsked) ||
                !integer(query, "TimesRight", where, &q.TimesRight))
                return false;
            q.Question = UnscrambleText(textOf(query.value(question)));
            for (int k = 0; k < 5; ++k)
                q.Answers[k] = UnscrambleText(textOf(query.value(answers[k])));
            q.Explanation = textOf(query.value(explanation));
            if (notes >= 0)
                q.Notes = textOf(query.value(notes));
            if (web >= 0)
                q.Web = UnscrambleText(textOf(query.value(web)));
            if (bitmap >= 0)
                q.Bitmap = UnscrambleText(textOf(query.value(bitmap)));
            exam->questions.append(std::move(q));
        }
        return true;
    }

    // Links are attached through a QID-to-index map. A link to a missing question is counted and
    // noted. Group IDs are not checked against tblGroups here. Sorting by QID, GroupID gives each
    // question its Groups in ascending order.
    bool readLinks(ExamSource *exam) {
        QHash<int, qsizetype> index;
        index.reserve(exam->questions.size());
        for (qsizetype i = 0; i < exam->questions.size(); ++i)
            index.insert(exam->questions[i].QID, i);
        QSqlQuery query(m_db);
        if (!select(query, QStringLiteral("SELECT QID, GroupID FROM tblMM_QuestionID2GroupID "
                                          "ORDER BY QID, GroupID")))
            return false;
        int orphans = 0;
        while (query.next()) {
            int qid = 0;
            int group = 0;
            if (!intValue(query.value(0), &qid) || !intValue(query.value(1), &group))
                return fail(QStringLiteral("tblMM_QuestionID2GroupID: a key is not a whole number "
                                           "in range"));
            const auto it = index.constFind(qid);
            if (it == index.cend()) {
                ++orphans;
                continue;
            }
            exam->questions[*it].Groups.append(group);
        }
        if (orphans > 0)
            note(QStringLiteral("%1 links of tblMM_QuestionID2GroupID name missing questions and "
                                "were left out")
                     .arg(orphans));
        return true;
    }

    QSqlDatabase &m_db;
    QString *m_reason;
    QStringList *m_notes;
};

} // namespace

// *exam changes only on success. The parse error offset has skipped added back, so the line and
// column refer to the bytes as given, byte-order mark included.
bool parseExamSource(const QByteArray &json, ExamSource *exam, QString *error) {
    // Editors on some systems put a byte-order mark in front of UTF-8.
    const QByteArray bom("\xEF\xBB\xBF");
    const qsizetype skipped = json.startsWith(bom) ? bom.size() : 0;
    const QByteArray body = json.mid(skipped);

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = lineAndColumn(json, skipped + errorOffset(parseError)) +
                     QStringLiteral(": invalid JSON: ") + parseError.errorString();
        return false;
    }
    // A document that parses but is an array has no object to read.
    if (!document.isObject()) {
        if (error)
            *error = QStringLiteral("line 1, column 1: the source must be one JSON object");
        return false;
    }
    ExamSource parsed;
    JsonReader reader(error);
    if (!reader.parse(document.object(), &parsed) || !validateExamSource(parsed, error))
        return false;
    *exam = std::move(parsed);
    return true;
}

// Runs the checks in order, info then groups then questions, and stops at the first failure;
// groups must come before questions for the group lookups.
bool validateExamSource(const ExamSource &exam, QString *error) {
    Validator v(error);
    if (!v.info(exam.info) || !v.groups(exam.groups))
        return false;
    for (qsizetype i = 0; i < exam.questions.size(); ++i) {
        if (!v.question(exam, i))
            return false;
    }
    return true;
}

// Written by hand to keep a fixed field order with two-space indents. All five answers are always
// written, the optional Info fields only when set, and Notes, Web and Bitmap only when the exam
// has those columns.
QByteArray examSourceToJson(const ExamSource &exam) {
    QByteArray out;
    // A rough guess of 512 bytes per question, so most exams need few reallocations.
    out.reserve(256 + exam.questions.size() * 512);
    out += "{\n  \"format\": ";
    appendString(out, ExamSourceFormat);
    out += ",\n  \"info\": {";
    {
        const ExamSourceInfo &i = exam.info;
        JsonWriter w(out, 4);
        w.field("Name", i.Name);
        w.field("PassingScore", i.PassingScore);
        w.field("HEIOU", i.HEIOU);
        w.field("EMITTSEST", i.EMITTSEST);
        if (i.SubjectName)
            w.field("SubjectName", *i.SubjectName);
        if (i.Author)
            w.field("Author", *i.Author);
        if (i.ExamDef)
            w.field("ExamDef", *i.ExamDef);
        if (i.Difficulty)
            w.field("Difficulty", *i.Difficulty);
        if (i.NewInfo)
            w.field("NewInfo", *i.NewInfo);
    }
    out += "\n  },\n  \"questionColumns\": [";
    QList<QByteArray> columns;
    if (exam.hasNotes)
        columns << "\"Notes\"";
    if (exam.hasWeb)
        columns << "\"Web\"";
    if (exam.hasBitmap)
        columns << "\"Bitmap\"";
    out += columns.join(", ");
    out += "],\n  \"groups\": [";
    for (qsizetype i = 0; i < exam.groups.size(); ++i) {
        out += i ? ",\n    { \"GroupID\": " : "\n    { \"GroupID\": ";
        out += QByteArray::number(exam.groups[i].GroupID);
        out += ", \"Name\": ";
        appendString(out, exam.groups[i].Name);
        out += " }";
    }
    // Example: with no groups the text reads "\"groups\": [],", and otherwise the closing bracket
    // goes on its own line.
    out += exam.groups.isEmpty() ? "],\n" : "\n  ],\n";
    out += "  \"questions\": [";
    for (qsizetype n = 0; n < exam.questions.size(); ++n) {
        const ExamSourceQuestion &q = exam.questions[n];
        out += n ? ",\n    {" : "\n    {";
        JsonWriter w(out, 6);
        w.field("QID", q.QID);
        w.field("QTypeID", q.QTypeID);
        w.field("Question", q.Question);
        const char *answerKeys[] = {"Answer0", "Answer1", "Answer2", "Answer3", "Answer4"};
        for (int k = 0; k < 5; ++k)
            w.field(answerKeys[k], q.Answers[k]);
        w.field("CorrectAnswer", q.CorrectAnswer);
        w.field("Explanation", q.Explanation);
        w.field("Priority", q.Priority);
        w.field("TimesAsked", q.TimesAsked);
        w.field("TimesRight", q.TimesRight);
        w.field("Groups", q.Groups);
        if (exam.hasNotes)
            w.field("Notes", q.Notes);
        if (exam.hasWeb)
            w.field("Web", q.Web);
        if (exam.hasBitmap)
            w.field("Bitmap", q.Bitmap);
        out += "\n    }";
    }
    out += exam.questions.isEmpty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

// The exam is written to a temporary file in the target's folder and renamed over the target only
// when complete, so a failure leaves any existing file untouched. QTemporaryFile still owns that
// file and removes it on every failing return.
bool writeExamFile(const ExamSource &exam, const QString &path, QString *error) {
    auto fail = [&](const QString &reason) {
        if (error)
            *error = path + QStringLiteral(": ") + reason;
        return false;
    };
    QString invalid;
    if (!validateExamSource(exam, &invalid))
        return fail(invalid);

    const QFileInfo target(path);
    if (target.isDir())
        return fail(QStringLiteral("is a folder"));
    if (!target.absoluteDir().exists())
        return fail(QStringLiteral("the folder does not exist"));

    QTemporaryFile temporary(target.absoluteFilePath() + QStringLiteral(".XXXXXX.tmp"));
    if (!temporary.open())
        return fail(QStringLiteral("cannot create a temporary file: ") + temporary.errorString());
    // Closed at once: only the unique name is needed, and SQLite opens the file by that name.
    temporary.close();
    const QString temporaryPath = temporary.fileName();

    QString reason;
    const QString connection = uniqueConnectionName("write");
    {
        // The handle lives in this block so it is destroyed before removeDatabase, which wants no
        // copy of the connection alive.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(temporaryPath);
        if (!db.open())
            reason = errorText(db.lastError());
        else if (!fillDatabase(db, exam, &reason))
            db.rollback();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (!reason.isEmpty())
        return fail(QStringLiteral("cannot write the exam: ") + reason);

    // An existing target keeps its permissions. A new file gets read and write for the owner and
    // read for group and others.
    const QFileDevice::Permissions permissions =
        target.exists() ? QFile::permissions(target.absoluteFilePath())
                        : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(temporaryPath, permissions);

    std::error_code ec;
    // Paths pass as UTF-16, so names with non-ASCII characters reach the filesystem intact.
    // std::filesystem::rename replaces an existing target.
    std::filesystem::rename(std::filesystem::path(temporaryPath.toStdU16String()),
                            std::filesystem::path(target.absoluteFilePath().toStdU16String()), ec);
    if (ec)
        return fail(QStringLiteral("cannot replace the file: ") +
                    QString::fromStdString(ec.message()));
    // After the rename the temporary name no longer exists, and auto-removal is turned off so the
    // file now at the target is not deleted.
    temporary.setAutoRemove(false);
    return true;
}

// Opens the file read-only without a URI. *exam is set only on success. Notes may already have
// been appended when reading then fails.
bool readExamFile(const QString &path, ExamSource *exam, QString *error, QStringList *notes) {
    auto fail = [&](const QString &reason) {
        if (error)
            *error = path + QStringLiteral(": ") + reason;
        return false;
    };
    const QFileInfo file(path);
    if (!file.exists())
        return fail(QStringLiteral("no such file"));
    if (!file.isFile())
        return fail(QStringLiteral("not a file"));

    ExamSource read;
    QString reason;
    const QString connection = uniqueConnectionName("read");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file.absoluteFilePath());
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            reason = errorText(db.lastError());
        } else {
            FileReader reader(db, &reason, notes);
            // A reader can fail without a reason, so a general one is supplied; a non-empty reason
            // is also what signals failure below.
            if (!reader.read(&read) && reason.isEmpty())
                reason = QStringLiteral("cannot read the exam");
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (!reason.isEmpty())
        return fail(reason);
    *exam = std::move(read);
    return true;
}
