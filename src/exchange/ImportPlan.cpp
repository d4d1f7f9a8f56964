/*
 * Turns a parsed exchange Document into an ImportPlan of exam questions, content files,
 * subcategory groups and remarks. planImport walks the questions in order, and mapQuestion hands
 * each one to a mapper for its kind. A mapper returns a Mapped value that holds either a question
 * or the reason it is skipped, together with notes and any matching tiles. After mapping,
 * planImport converts pictures through a per-name cache, so each picture becomes at most one PNG
 * content file, and adds region and tile files. Subcategory names and the default exam name are
 * worked out only after the loop, from category paths kept in step with the accepted questions.
 */
#include "exchange/ImportPlan.h"

#include "exchange/AnswerPatterns.h"
#include "exchange/ExchangeFormat.h"
#include "exchange/ExchangeText.h"
#include "exchange/Explanation.h"

#include <QHash>
#include <QSize>

#include <cmath>
#include <optional>

namespace exchange {

namespace {

// mapChoice rejects a question with more choices than this, because choice k is written to
// Answers[k] and to bit k of CorrectAnswer.
constexpr int kMaxAnswers = 5;
// mapMatching rejects a question with more pairs than this, because planImport writes pair k into
// Answers[k].
constexpr int kMaxPairs = 5;

// What one question becomes: a question of the exam, or the reason it is left out.
struct Mapped {
    // When this is empty the question is skipped and only reason is read; notes and tiles of a
    // skipped question are discarded by planImport.
    std::optional<ExamSourceQuestion> question;
    QString reason;
    QStringList notes;
    // Matching: the tiles, item and target of each pair.
    QList<Pair> tiles;
};

// Used only to list partial-credit answers in notes.
QString percent(double weight) {
    return formatWeight(weight) + QLatin1Char('%');
}

// Choice k is right when its weight is positive, so weights 100, 0, 50 set bits 0 and 2 of
// CorrectAnswer. Any weight other than 0 or 100, including a negative one, is reported as partial
// credit. Stops at the first choice with empty text.
Mapped mapChoice(const Question &q) {
    Mapped m;
    if (q.choices.isEmpty()) {
        m.reason = QStringLiteral("it has no answers");
        return m;
    }
    if (q.choices.size() > kMaxAnswers) {
        m.reason = QStringLiteral("it has %1 answers; a question here has at most %2")
                       .arg(q.choices.size())
                       .arg(kMaxAnswers);
        return m;
    }
    ExamSourceQuestion e;
    int positive = 0;
    bool partial = false;
    QList<AnswerFeedback> feedback;
    for (qsizetype k = 0; k < q.choices.size(); ++k) {
        const Choice &choice = q.choices.at(k);
        if (choice.text.isEmpty()) {
            m.reason = QStringLiteral("answer %1 has no text").arg(k + 1);
            return m;
        }
        e.Answers[std::size_t(k)] = choice.text;
        if (choice.weight > 0) {
            e.CorrectAnswer |= 1 << k;
            ++positive;
        }
        if (choice.weight != 0 && choice.weight != 100)
            partial = true;
        feedback << AnswerFeedback{choice.text, choice.feedback};
    }
    if (positive == 0) {
        m.reason = QStringLiteral("no answer is marked right");
        return m;
    }
    // TrueFalse always becomes type 2. Choice becomes type 1 (multiple answers) when the source
    // allows several selections or more than one answer is right, and type 2 otherwise.
    e.QTypeID = q.kind == QuestionKind::Choice && (q.multipleSelect || positive > 1) ? 1 : 2;
    if (partial)
        m.notes << QStringLiteral("This program gives no partial credit: the answer counts as "
                                  "right only when exactly the answers with a positive weight "
                                  "are chosen.");
    if (!q.multipleSelect && positive > 1)
        m.notes << QStringLiteral("Several answers are marked right where the file lets only one "
                                  "be chosen: here all of them must be chosen.");
    e.Explanation = composeExplanation(q.name, q.text, q.generalFeedback, feedback);
    m.question = e;
    return m;
}

// Only answers weighted 100 or more go into the accepted pattern. Answers with a positive weight
// below that are named in a note, and the rest only feed the explanation. Text has its pictures
// removed and is reduced to one line before use.
Mapped mapShortAnswer(const Question &q) {
    Mapped m;
    QStringList full;
    QStringList partial;
    QList<AnswerFeedback> feedback;
    for (const Choice &choice : q.choices) {
        const QString text = oneLine(withoutPictures(choice.text));
        if (choice.weight >= 100)
            full << text;
        else if (choice.weight > 0)
            partial << QLatin1Char('"') + text + QStringLiteral("\" (") + percent(choice.weight) +
                           QLatin1Char(')');
        feedback << AnswerFeedback{text, choice.feedback};
    }
    if (full.isEmpty()) {
        m.reason = QStringLiteral("no answer earns full marks");
        return m;
    }
    QString pattern;
    QString why;
    // shortAnswerPattern may refuse the answers; its explanation becomes the skip reason.
    if (!shortAnswerPattern(full, &pattern, &why)) {
        m.reason = why;
        return m;
    }
    if (!partial.isEmpty())
        m.notes << QStringLiteral("Answers with partial credit are not accepted: %1.")
                       .arg(partial.join(QStringLiteral(", ")));
    // Only a note is added; the pattern is built the same way whatever the source setting.
    if (q.caseSensitive)
        m.notes << QStringLiteral("Letter case is not checked: answers are compared in capitals.");
    ExamSourceQuestion e;
    e.QTypeID = 4;
    e.Answers[0] = pattern;
    e.Explanation = composeExplanation(q.name, q.text, q.generalFeedback, feedback);
    m.question = e;
    return m;
}

// Built the same way as mapShortAnswer but from numeric ranges. Full-credit ranges are combined
// into one pattern, partial ones are listed by their written form, and every range is labelled
// through rangeLabel for feedback.
Mapped mapNumerical(const Question &q) {
    Mapped m;
    QList<NumberRange> full;
    QStringList partial;
    QList<AnswerFeedback> feedback;
    for (const NumberRange &range : q.numbers) {
        if (range.weight >= 100)
            full << range;
        else if (range.weight > 0)
            partial << range.written + QStringLiteral(" (") + percent(range.weight) +
                           QLatin1Char(')');
        feedback << AnswerFeedback{rangeLabel(range), range.feedback};
    }
    if (full.isEmpty()) {
        m.reason = QStringLiteral("no answer earns full marks");
        return m;
    }
    if (!partial.isEmpty())
        m.notes << QStringLiteral("Answers with partial credit are not accepted: %1.")
                       .arg(partial.join(QStringLiteral(", ")));
    ExamSourceQuestion e;
    e.QTypeID = 4;
    e.Answers[0] = numericPattern(full);
    e.Explanation = composeExplanation(q.name, q.text, q.generalFeedback, feedback);
    m.question = e;
    return m;
}

// Never skipped here; an empty question text is caught earlier in planImport. Answers[2] holds the
// model answer, or the general feedback when there is no model answer.
Mapped mapEssay(const Question &q) {
    Mapped m;
    ExamSourceQuestion e;
    e.QTypeID = 5;
    e.Answers[0] = essayPattern();
    e.Answers[2] = q.modelAnswer.isEmpty() ? q.generalFeedback : q.modelAnswer;
    e.Explanation = composeExplanation(q.name, q.text, q.generalFeedback, {});
    m.question = e;
    return m;
}

// Tiles carry only words. A pair made only of pictures therefore ends up empty and skips the whole
// question, for example with "pair 2 has no text". Answers are filled in later by planImport from
// m.tiles.
Mapped mapMatching(const Question &q) {
    Mapped m;
    if (q.pairs.isEmpty()) {
        m.reason = QStringLiteral("it has no pairs");
        return m;
    }
    if (q.pairs.size() > kMaxPairs) {
        m.reason = QStringLiteral("it has %1 pairs; a drag-and-drop question here has at most %2")
                       .arg(q.pairs.size())
                       .arg(kMaxPairs);
        return m;
    }
    bool pictures = false;
    for (qsizetype k = 0; k < q.pairs.size(); ++k) {
        const Pair &pair = q.pairs.at(k);
        pictures =
            pictures || !picturesIn(pair.target).isEmpty() || !picturesIn(pair.item).isEmpty();
        const Pair tile{oneLine(withoutPictures(pair.target)), oneLine(withoutPictures(pair.item))};
        if (tile.target.isEmpty() || tile.item.isEmpty()) {
            m.reason = QStringLiteral("pair %1 has no text").arg(k + 1);
            return m;
        }
        m.tiles << tile;
    }
    if (pictures)
        m.notes << QStringLiteral(
            "Pictures of the pairs are left out: the tiles show their words.");
    if (q.extraItems == 1)
        m.notes << QStringLiteral("One answer that belongs to no item is left out.");
    else if (q.extraItems > 1)
        m.notes
            << QStringLiteral("%1 answers that belong to no item are left out.").arg(q.extraItems);
    ExamSourceQuestion e;
    e.QTypeID = 6;
    e.Explanation = composeExplanation(q.name, q.text, q.generalFeedback, {});
    m.question = e;
    return m;
}

// Checks only that a picture is named and that rightSpot matches the name of some spot. Whether
// the picture can be read is checked later in planImport, where the region file is also built.
Mapped mapHotSpot(const Question &q) {
    Mapped m;
    if (q.spotPicture.isEmpty()) {
        m.reason = QStringLiteral("it has no picture");
        return m;
    }
    bool right = false;
    for (const Spot &spot : q.spots)
        right = right || spot.name == q.rightSpot;
    if (q.rightSpot.isEmpty() || !right) {
        m.reason = QStringLiteral("no spot is marked right");
        return m;
    }
    ExamSourceQuestion e;
    e.QTypeID = 7;
    e.Explanation = composeExplanation(q.name, q.text, q.generalFeedback, {});
    m.question = e;
    return m;
}

// The pixel size a PNG's header gives, or nothing.
std::optional<QSize> pngSize(const QByteArray &png) {
    // Needs 24 bytes: the 8-byte PNG signature, then the IHDR chunk, whose big-endian width and
    // height sit at offsets 16 and 20. The top bit is masked off so both fit a non-negative int.
    if (png.size() < 24 || !png.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)))
        return std::nullopt;
    const auto number = [&png](int at) {
        return (quint32(quint8(png.at(at))) << 24) | (quint32(quint8(png.at(at + 1))) << 16) |
               (quint32(quint8(png.at(at + 2))) << 8) | quint32(quint8(png.at(at + 3)));
    };
    return QSize(int(number(16) & 0x7fffffff), int(number(20) & 0x7fffffff));
}

// A region name the region file can hold: one word without "#", ";" and ",".
QString regionName(const QString &name) {
    // Swaps each bad character for "_" one for one, so the result is empty only when the name is.
    // For example, "Left eye;2" becomes "Left_eye_2".
    QString word;
    for (const QChar c : name) {
        const bool bad = c.isSpace() || c == QLatin1Char('#') || c == QLatin1Char(';') ||
                         c == QLatin1Char(',') || c.category() == QChar::Other_Control;
        word += bad ? QLatin1Char('_') : c;
    }
    return word;
}

// The region file of a hot-spot question, its spots scaled from the size they were measured in
// to the picture's own. Coordinates are kept within the region file's range, so that a file's
// odd numbers cannot overflow.
QString regionFileText(const Question &q, const QSize &picture) {
    // A zero or negative measured size leaves that axis unscaled. For example, spots measured at
    // 400×300 on an 800×600 picture give sx = sy = 2.
    const double sx = q.spotWidth > 0 ? picture.width() / q.spotWidth : 1.0;
    const double sy = q.spotHeight > 0 ? picture.height() / q.spotHeight : 1.0;
    // Clamps to 0 through 1000000 and rounds; NaN or an infinity becomes 0.
    const auto pixel = [](double value) {
        constexpr double kLargest = 1000000;
        return std::isfinite(value) ? int(std::lround(qBound(0.0, value, kLargest))) : 0;
    };
    QString text;
    for (const Spot &spot : q.spots) {
        const QString name = regionName(spot.name);
        if (name.isEmpty())
            continue;
        // A two-point rectangle may give its corners in any order. With sx = sy = 2, points
        // (50,60) and (10,20) give "rect name 20 40 80 80". Width and height are at least 1, so a
        // flat rectangle still covers a pixel.
        if (!spot.polygon && spot.points.size() == 2) {
            const int left = pixel(qMin(spot.points[0].x(), spot.points[1].x()) * sx);
            const int top = pixel(qMin(spot.points[0].y(), spot.points[1].y()) * sy);
            const int right = pixel(qMax(spot.points[0].x(), spot.points[1].x()) * sx);
            const int bottom = pixel(qMax(spot.points[0].y(), spot.points[1].y()) * sy);
            text += QStringLiteral("rect %1 %2 %3 %4 %5\n")
                        .arg(name)
                        .arg(left)
                        .arg(top)
                        .arg(qMax(1, right - left))
                        .arg(qMax(1, bottom - top));
        } else if (spot.polygon && spot.points.size() >= 3) {
            QStringList corners;
            for (const QPointF &point : spot.points)
                corners << QStringLiteral("%1,%2")
                               .arg(pixel(point.x() * sx))
                               .arg(pixel(point.y() * sy));
            text += QStringLiteral("poly ") + name + QLatin1Char(' ') +
                    corners.join(QLatin1Char(' ')) + QLatin1Char('\n');
        }
    }
    return text;
}

// Unsupported questions keep the reason the parser gave, falling back to a generic one.
Mapped mapQuestion(const Question &q) {
    switch (q.kind) {
    case QuestionKind::Choice:
    case QuestionKind::TrueFalse:
        return mapChoice(q);
    case QuestionKind::ShortAnswer:
        return mapShortAnswer(q);
    case QuestionKind::Numerical:
        return mapNumerical(q);
    case QuestionKind::Essay:
        return mapEssay(q);
    case QuestionKind::Matching:
        return mapMatching(q);
    case QuestionKind::HotSpot:
        return mapHotSpot(q);
    case QuestionKind::Unsupported:
        break;
    }
    Mapped m;
    m.reason = q.reason.isEmpty() ? QStringLiteral("its type is not supported") : q.reason;
    return m;
}

// "@" separates the levels of nested subcategory names, so any "@" in a category is turned into
// the fullwidth at sign U+FF20.
QString subcategoryPart(const QString &name) {
    QString part = name;
    part.replace(QLatin1Char('@'), QChar(0xFF20));
    return part;
}

} // namespace

// Also turns the hyphen of a leading "C - " or "E - " into an en dash, so "C - Basics" becomes "C
// – Basics".
QString plainSubcategoryName(const QString &name) {
    QString plain = subcategoryPart(name);
    if (plain.startsWith(QLatin1String("C - ")) || plain.startsWith(QLatin1String("E - ")))
        plain[2] = QChar(0x2013);
    return plain;
}

// Names the QTypeID values set by the mappers above; type 3 is never produced in this file, and
// unknown numbers fall back to "Type N".
QString questionTypeName(int type) {
    switch (type) {
    case 1:
        return QStringLiteral("Multiple answers");
    case 2:
        return QStringLiteral("Single answer");
    case 3:
        return QStringLiteral("Web simulation");
    case 4:
        return QStringLiteral("Fill in the blank");
    case 5:
        return QStringLiteral("Essay");
    case 6:
        return QStringLiteral("Drag and drop");
    case 7:
        return QStringLiteral("Hot spot");
    default:
        return QStringLiteral("Type %1").arg(type);
    }
}

// Keys come out in ascending type order because QMap is sorted.
QMap<int, int> ImportPlan::typeCounts() const {
    QMap<int, int> counts;
    for (const ExamSourceQuestion &question : questions)
        ++counts[question.QTypeID];
    return counts;
}

ImportPlan planImport(const Document &document, const QString &sourceName,
                      const PictureWork &pictures) {
    ImportPlan plan;
    plan.questionsInFile = int(document.questions.size());
    QHash<QString, QByteArray> pictureData;
    for (const Picture &picture : document.pictures)
        pictureData.insert(picture.name, picture.data);
    QHash<QString, std::optional<QByteArray>> converted;
    QList<QStringList> paths;

    for (qsizetype i = 0; i < document.questions.size(); ++i) {
        const Question &q = document.questions.at(i);
        const int number = int(i + 1);
        const QString label = questionLabel(q);
        Mapped mapped;
        // The empty-text check comes before mapping, so every kind except Unsupported is skipped
        // for it; an Unsupported question keeps its own reason.
        if (q.kind != QuestionKind::Unsupported && q.text.isEmpty())
            mapped.reason = QStringLiteral("it has no question text");
        else
            mapped = mapQuestion(q);
        if (!mapped.question) {
            plan.skipped << QuestionRemark{number, label, mapped.reason};
            continue;
        }
        ExamSourceQuestion e = *mapped.question;
        // Numbered among accepted questions only, starting at 1. A hot-spot question skipped
        // further down does not use up its number, because it never reaches plan.questions.
        e.QID = int(plan.questions.size() + 1);
        e.Question = q.text;
        e.Priority = 1;
        // Collects the parser's notes and the mapper's notes; keepReadable adds to it while texts
        // are renamed.
        QStringList notes = q.notes + mapped.notes;

        // Pictures become PNG files of the content folder; one that cannot be read is dropped.
        const auto keepReadable = [&](const QString &name) -> QString {
            auto found = converted.constFind(name);
            if (found == converted.constEnd()) {
                const auto data = pictureData.constFind(name);
                std::optional<QByteArray> png;
                if (data != pictureData.constEnd())
                    png = pictures.toPng(*data);
                found = converted.insert(name, png);
                if (png)
                    plan.content << ContentFile{ContentFile::Kind::Picture, name, *png, QString()};
            }
            if (*found)
                return name;
            notes << QStringLiteral("The picture %1 cannot be read and is left out.").arg(name);
            return QString();
        };
        e.Question = renamePictures(e.Question, keepReadable).trimmed();
        for (QString &answer : e.Answers)
            answer = renamePictures(answer, keepReadable).trimmed();
        e.Explanation = renamePictures(e.Explanation, keepReadable).trimmed();

        // The spot picture must convert to a PNG whose header gives a non-empty size.
        // converted.value of an empty name yields nullopt, which also covers a dropped picture.
        // Answers[0] then becomes "picture;qN_regions.rgn;rightSpot;", with rightSpot in its
        // region-file form.
        if (e.QTypeID == 7) {
            const QString picture = keepReadable(q.spotPicture);
            const auto png = converted.value(picture);
            const std::optional<QSize> size = png ? pngSize(*png) : std::nullopt;
            if (picture.isEmpty() || !size || size->isEmpty()) {
                plan.skipped << QuestionRemark{number, label,
                                               QStringLiteral("its picture cannot be read")};
                continue;
            }
            const QString regions = QStringLiteral("q%1_regions.rgn").arg(e.QID);
            plan.content << ContentFile{
                ContentFile::Kind::RegionFile, regions, {}, regionFileText(q, *size)};
            e.Answers[0] = picture + QLatin1Char(';') + regions + QLatin1Char(';') +
                           regionName(q.rightSpot) + QLatin1Char(';');
        }

        // Each pair k gets Answers[k] = "item;target". An item whose words match an earlier pair's
        // reuses that pair's tile file, while every target gets its own file. With QID 2 and items
        // "red", "blue", "red", Answers[2] is "q2_item1.png;q2_target3.png".
        for (qsizetype k = 0; k < mapped.tiles.size(); ++k) {
            const Pair &tile = mapped.tiles.at(k);
            QString item;
            for (qsizetype j = 0; j < k; ++j) {
                // The same words are one tile, so that either row accepts it.
                if (mapped.tiles.at(j).item == tile.item)
                    item = e.Answers[std::size_t(j)].section(QLatin1Char(';'), 0, 0);
            }
            if (item.isEmpty()) {
                item = QStringLiteral("q%1_item%2.png").arg(e.QID).arg(k + 1);
                plan.content << ContentFile{ContentFile::Kind::ItemTile, item, {}, tile.item};
            }
            const QString target = QStringLiteral("q%1_target%2.png").arg(e.QID).arg(k + 1);
            plan.content << ContentFile{ContentFile::Kind::TargetTile, target, {}, tile.target};
            e.Answers[std::size_t(k)] = item + QLatin1Char(';') + target;
        }

        // Notes are emitted only for questions that were kept.
        for (const QString &note : std::as_const(notes))
            plan.notes << QuestionRemark{number, label, note};
        plan.questions << e;
        // paths stays index-aligned with plan.questions, which the group loop relies on.
        paths << q.category;
    }

    // Subcategories: the category paths of the file. Nested ones are named "@top@rest" so that
    // the main window's selector offers the top levels.
    bool nested = false;
    // One path with more than one level switches every question to the "@top@rest" form.
    for (const QStringList &path : std::as_const(paths))
        nested = nested || path.size() > 1;
    const QString fallback =
        oneLine(sourceName).isEmpty() ? QStringLiteral("Imported questions") : oneLine(sourceName);
    QHash<QString, int> groupIds;
    for (qsizetype i = 0; i < plan.questions.size(); ++i) {
        const QStringList &path = paths.at(i);
        QString name;
        // When nested, ["Math","Algebra","Linear"] gives "@Math@Algebra / Linear", ["Math"] gives
        // "@Math@Math", and an empty path gives "@fallback@fallback". Otherwise only the first
        // level or the fallback is used, in plain form.
        if (path.isEmpty() && !nested)
            name = plainSubcategoryName(fallback);
        else if (path.isEmpty())
            name = QLatin1Char('@') + subcategoryPart(fallback) + QLatin1Char('@') +
                   subcategoryPart(fallback);
        else if (!nested)
            name = plainSubcategoryName(path.first());
        else {
            QStringList rest;
            for (qsizetype k = 1; k < path.size(); ++k)
                rest << subcategoryPart(path.at(k));
            if (rest.isEmpty())
                rest << subcategoryPart(path.first());
            name = QLatin1Char('@') + subcategoryPart(path.first()) + QLatin1Char('@') +
                   rest.join(QStringLiteral(" / "));
        }
        // Group ids start at 1, so the 0 that value() returns for an unknown name marks a new
        // group.
        int id = groupIds.value(name);
        if (id == 0) {
            id = int(plan.groups.size() + 1);
            groupIds.insert(name, id);
            plan.groups << ExamSourceGroup{id, name};
        }
        plan.questions[i].Groups = {id};
    }

    // The exam is named after the one top category all questions share, else after the file.
    QString top;
    // An import with no accepted questions, or any question without a category, falls back to the
    // source name. The top name is used raw, without the "@" or dash replacements.
    bool shared = !paths.isEmpty();
    for (const QStringList &path : std::as_const(paths)) {
        if (path.isEmpty() || (!top.isEmpty() && path.first() != top)) {
            shared = false;
            break;
        }
        top = path.first();
    }
    plan.defaultExamName = shared ? top : fallback;
    return plan;
}

} // namespace exchange
