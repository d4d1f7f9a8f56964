/*
 * Turns an exam's stored questions into an exchange-model Document plus a list of skipped
 * questions and notes. planExport maps each question's first group to a category path and hands
 * the questions one at a time to an Exporter. The Exporter maps each question by its QTypeID,
 * moves the pictures its texts name into the document and reports a skip reason or notes through
 * the ExportPlan it writes into. Its picture name cache lasts for the whole export. m_notes is
 * reset in add and m_feedback in explain, so for each question explain must run before feedbackOf.
 */
#include "exchange/ExportPlan.h"

#include "exchange/AnswerPatterns.h"
#include "exchange/ExchangeText.h"
#include "exchange/Explanation.h"
#include "platform/FileNames.h"
#include "presentation/HotSpotRegions.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace exchange {

namespace {

// The eight-byte PNG signature: content that starts with it is added unchanged, anything else goes
// through PictureWork::toPng.
const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

// A file named by exam data (Windows style, relative to the program folder).
std::optional<QByteArray> readContent(const QString &programFolder, const QString &name) {
    // Backslashes become slashes before the checks, so "..\x" and "/x" are refused whichever
    // separator they were written with; a refused path, like a file that cannot be opened, gives
    // nullopt.
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (relative.startsWith(QLatin1Char('/')) ||
        relative.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return std::nullopt;
    QFile file(platform::resolvePath(QDir(programFolder).filePath(relative)));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Maps one question at a time into the plan's document; a single instance serves a whole export so
// the picture cache is shared.
class Exporter {
public:
    Exporter(const QString &programFolder, const PictureWork &pictures, bool hotSpots,
             ExportPlan *plan)
        : m_folder(programFolder)
        , m_pictures(pictures)
        , m_hotSpots(hotSpots)
        , m_plan(plan) {}

    void add(const ExamSourceQuestion &source, const QStringList &category) {
        // Notes belong to one question; clearing them first keeps the previous question's notes
        // out of this one.
        m_notes.clear();
        Question q;
        q.category = category;
        const QString reason = map(source, &q);
        const QString label = questionLabelOf(source);
        // A non-empty reason skips the question: it goes to skipped with that reason, its notes
        // are dropped and q is not added.
        if (!reason.isEmpty()) {
            m_plan->skipped << QuestionRemark{source.QID, label, reason};
            return;
        }
        for (const QString &note : std::as_const(m_notes))
            m_plan->notes << QuestionRemark{source.QID, label, note};
        m_plan->document.questions << q;
    }

private:
    static QString questionLabelOf(const ExamSourceQuestion &source) {
        const QString text = oneLine(withoutPictures(source.Question));
        // Long labels are cut to 57 characters plus "...", 60 in all.
        return text.size() > 60 ? text.left(57) + QStringLiteral("...") : text;
    }

    // The picture markup of a text with names of the document's pictures.
    QString pictures(const QString &text) {
        // Results are cached by the path as written, including the empty result for an unreadable
        // file, so each path is read and added at most once, and later references to a failed file
        // get the empty name without a new note.
        return renamePictures(text, [this](const QString &path) -> QString {
            const auto known = m_names.constFind(path);
            if (known != m_names.constEnd())
                return *known;
            QString bare;
            const std::optional<QByteArray> data = readContent(m_folder, path);
            std::optional<QByteArray> png;
            if (data)
                png = data->startsWith(kPngSignature) ? data : m_pictures.toPng(*data);
            if (png)
                bare = m_plan->document.addPicture(
                    path.section(QLatin1Char('\\'), -1).section(QLatin1Char('/'), -1), *png);
            else
                m_notes
                    << QStringLiteral("The picture %1 cannot be read and is left out.").arg(path);
            m_names.insert(path, bare);
            return bare;
        });
    }

    void explain(const ExamSourceQuestion &source, const QStringList &answers, Question *q) {
        // The explanation's pictures are renamed the same way as the answers passed in, so the
        // "answer: " prefixes in splitExplanation compare like with like.
        const ExplanationParts parts = splitExplanation(pictures(source.Explanation), answers);
        // Without a name in the explanation, the start of the question text serves as one;
        // composeExplanation leaves that kind of name out again on import.
        q->name = parts.name.isEmpty() ? nameFromText(q->text) : parts.name;
        q->generalFeedback = parts.generalFeedback;
        m_feedback.clear();
        for (const AnswerFeedback &entry : parts.feedback)
            m_feedback.insert(entry.answer, entry.feedback);
    }

    QString feedbackOf(const QString &answer) const { return m_feedback.value(answer); }

    QString map(const ExamSourceQuestion &source, Question *q) {
        q->text = pictures(source.Question);
        switch (source.QTypeID) {
        case 1:
        case 2: {
            QStringList answers;
            // Blank answers are dropped first, so bit k of CorrectAnswer belongs to the k-th
            // non-blank answer, not to the k-th stored slot.
            for (const QString &answer : source.Answers) {
                if (!answer.trimmed().isEmpty())
                    answers << pictures(answer);
            }
            int correct = 0;
            for (qsizetype k = 0; k < answers.size(); ++k)
                correct += (source.CorrectAnswer >> k) & 1;
            explain(source, answers, q);
            // Only a type 2 question whose answers are exactly "True" then "False" becomes
            // true/false; any other type 2 question is a single-choice question.
            const bool trueFalse = source.QTypeID == 2 && answers.size() == 2 &&
                                   answers.at(0) == QLatin1String("True") &&
                                   answers.at(1) == QLatin1String("False");
            q->kind = trueFalse ? QuestionKind::TrueFalse : QuestionKind::Choice;
            q->multipleSelect = source.QTypeID == 1;
            for (qsizetype k = 0; k < answers.size(); ++k) {
                const bool right = (source.CorrectAnswer >> k) & 1;
                // Several right answers share the marks; a wrong one takes them all away, as
                // this program counts any wrong choice as a wrong answer.
                double weight = right ? 100.0 : 0.0;
                if (source.QTypeID == 1)
                    weight = right ? 100.0 / qMax(1, correct) : -100.0;
                q->choices << Choice{answers.at(k), weight, feedbackOf(answers.at(k))};
            }
            return QString();
        }
        case 4: {
            // Answers[0] holds the fill-in pattern; a list of answers is tried first, number
            // ranges second.
            const QString pattern = source.Answers[0];
            if (const std::optional<QStringList> answers = shortAnswersOf(pattern)) {
                explain(source, *answers, q);
                q->kind = QuestionKind::ShortAnswer;
                for (const QString &answer : *answers)
                    q->choices << Choice{answer, 100, feedbackOf(answer)};
                return QString();
            }
            if (const std::optional<QList<NumberRange>> ranges = numericRangesOf(pattern)) {
                // Each range's label serves as its answer text, so splitExplanation finds feedback
                // lines written under that label and feedbackOf looks it up the same way.
                QStringList labels;
                for (const NumberRange &range : *ranges)
                    labels << rangeLabel(range);
                explain(source, labels, q);
                q->kind = QuestionKind::Numerical;
                for (NumberRange range : *ranges) {
                    range.feedback = feedbackOf(rangeLabel(range));
                    q->numbers << range;
                }
                return QString();
            }
            return QStringLiteral("its answer pattern is an expression that a list of answers "
                                  "cannot express");
        }
        case 5:
            explain(source, {}, q);
            q->kind = QuestionKind::Essay;
            // The essay's model answer is taken from Answers[2], with its pictures moved like
            // every other text.
            q->modelAnswer = pictures(source.Answers[2]);
            return QString();
        case 6: {
            for (const QString &answer : source.Answers) {
                if (answer.trimmed().isEmpty())
                    continue;
                // An answer holds two tile file names separated by ';': the field before the first
                // ';' is the item and the second field is the target; a tile whose words cannot be
                // read skips the whole question.
                const std::optional<QString> item =
                    tileText(answer.section(QLatin1Char(';'), 0, 0));
                const std::optional<QString> target = tileText(answer.section(QLatin1Char(';'), 1));
                if (!item || !target)
                    return QStringLiteral("its pictures carry no words (only the tiles of an "
                                          "import do)");
                q->pairs << Pair{*target, *item};
            }
            explain(source, {}, q);
            q->kind = QuestionKind::Matching;
            return QString();
        }
        case 3:
            return QStringLiteral("web simulation questions cannot be exported");
        case 7:
            if (!m_hotSpots)
                return QStringLiteral("hot-spot questions cannot be exported");
            return mapHotSpot(source, q);
        default:
            return QStringLiteral("its question type %1 is unknown").arg(source.QTypeID);
        }
    }

    QString mapHotSpot(const ExamSourceQuestion &source, Question *q) {
        // The answer reads "picture;region file;right region"; missing fields become empty through
        // value().
        const QStringList parts = source.Answers[0].split(QLatin1Char(';'));
        const QString picture = parts.value(0).trimmed();
        const QString regionFile = parts.value(1).trimmed();
        const QString right = parts.value(2).trimmed();
        const std::optional<QByteArray> regionText = readContent(m_folder, regionFile);
        if (!regionText)
            return QStringLiteral("its region file %1 cannot be read").arg(regionFile);
        const HotSpotRegions regions =
            ParseHotSpotRegions(QString::fromUtf8(*regionText), regionFile);
        QStringList seen;
        for (const HotSpotShape &shape : regions.shapes) {
            // A spot of the formats is one shape; a region of several keeps its first.
            if (seen.contains(shape.name, Qt::CaseInsensitive))
                continue;
            seen << shape.name;
            Spot spot;
            spot.name = shape.name;
            if (shape.kind == HotSpotShape::Kind::Rect) {
                // A rectangle is stored as two points, its top-left corner and the corner found by
                // adding width and height.
                spot.points = {QPointF(shape.rect.left(), shape.rect.top()),
                               QPointF(shape.rect.left() + shape.rect.width(),
                                       shape.rect.top() + shape.rect.height())};
            } else {
                spot.polygon = true;
                for (const QPoint &corner : shape.corners)
                    spot.points << QPointF(corner);
            }
            q->spots << spot;
        }
        if (seen.size() < regions.shapes.size())
            m_notes << QStringLiteral("Regions of several shapes keep only their first shape.");
        // The right region is matched without case, then rightSpot takes its spelling from the
        // region file.
        if (!seen.contains(right, Qt::CaseInsensitive))
            return QStringLiteral("its right region %1 is not in its region file").arg(right);
        for (const QString &name : std::as_const(seen)) {
            if (name.compare(right, Qt::CaseInsensitive) == 0)
                q->rightSpot = name;
        }
        // The picture name is wrapped in markup and sent through pictures(), so it is read,
        // converted and cached like a picture in a text; an unreadable file leaves the name empty.
        q->spotPicture = picturesIn(pictures(pictureMarkup(picture))).value(0);
        if (q->spotPicture.isEmpty())
            return QStringLiteral("its picture %1 cannot be read").arg(picture);
        explain(source, {}, q);
        q->kind = QuestionKind::HotSpot;
        return QString();
    }

    std::optional<QString> tileText(const QString &name) const {
        const std::optional<QByteArray> data = readContent(m_folder, name.trimmed());
        if (!data)
            return std::nullopt;
        return m_pictures.tileText(*data);
    }

    QString m_folder;
    const PictureWork &m_pictures;
    // Set from the hotSpots argument of planExport; without it, type 7 questions are skipped.
    bool m_hotSpots = false;
    ExportPlan *m_plan;
    QStringList m_notes;
    // Picture path as written in exam data, mapped to the document's picture name or to an empty
    // text when the file could not be used.
    QHash<QString, QString> m_names;
    // Answer text mapped to its feedback for the current question only.
    QHash<QString, QString> m_feedback;
};

} // namespace

QStringList categoryOfSubcategory(const QString &name) {
    if (name.startsWith(QLatin1Char('@'))) {
        // Searching from index 1 finds the second '@'; a name with only a leading '@', or with
        // none, falls through to a one-element path.
        const qsizetype second = name.indexOf(QLatin1Char('@'), 1);
        if (second > 0) {
            const QString group = name.mid(1, second - 1);
            const QStringList rest = name.mid(second + 1).split(QStringLiteral(" / "));
            // An imported top-level category is written as the group repeated, so a rest equal to
            // the group alone collapses to one level.
            if (rest == QStringList{group})
                return {group};
            return QStringList{group} + rest;
        }
    }
    return name.isEmpty() ? QStringList() : QStringList{name};
}

ExportPlan planExport(const ExamSource &exam, const QString &programFolder,
                      const PictureWork &pictures, bool hotSpots) {
    ExportPlan plan;
    QHash<int, QString> groupNames;
    for (const ExamSourceGroup &group : exam.groups)
        groupNames.insert(group.GroupID, group.Name);
    Exporter exporter(programFolder, pictures, hotSpots, &plan);
    for (const ExamSourceQuestion &question : exam.questions) {
        // Only a question's first group sets its category; a group ID not among the exam's groups
        // gives an empty name and so an empty path.
        const QString group =
            question.Groups.isEmpty() ? QString() : groupNames.value(question.Groups.first());
        exporter.add(question, categoryOfSubcategory(group));
    }
    return plan;
}

} // namespace exchange
