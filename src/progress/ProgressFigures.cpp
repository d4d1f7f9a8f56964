/*
 * Turns an exam's attempts, given oldest first, into the figures and texts the Progress window
 * shows. ComputeReadiness walks the list backwards twice: once for the latest simulated exams,
 * once for the latest scored attempts that carry subcategories. ReadinessText puts the result into
 * words. ScorePoints and SubcategoryTrends walk the list forwards and number the scored attempts
 * from 1, so every chart uses the same numbers. ScoreSummary and TrendSummary turn those points
 * into text for a screen reader. The functions share no state.
 */
#include "progress/ProgressFigures.h"

#include <QHash>
#include <algorithm>

int SharePercent(int right, int asked) {
    if (asked <= 0)
        return 0;
    // Gives right/asked as a percent, with halves rounded up, computed in 64 bits so large counts
    // cannot overflow. For 1 of 8: (200 + 8) / 16 = 13, from 12.5. For 2 of 3: (400 + 3) / 6 = 67.
    return int((200LL * right + asked) / (2LL * asked));
}

Readiness ComputeReadiness(const QList<Attempt> &attempts) {
    Readiness r;
    qint64 total = 0;
    // Walks newest first and stops after kReadinessWindow simulated exams. The passing score comes
    // from the first exam met, which is the newest.
    for (auto it = attempts.crbegin(); it != attempts.crend() && r.examsCounted < kReadinessWindow;
         ++it) {
        if (it->mode != AttemptMode::SimulatedExam)
            continue;
        if (r.examsCounted == 0)
            r.passingScore = it->passingScore;
        total += it->score;
        ++r.examsCounted;
    }
    if (r.examsCounted > 0)
        r.averageScore = int((2 * total + r.examsCounted) / (2LL * r.examsCounted));

    QList<SubcategoryShare> shares;
    QHash<qint32, qsizetype> byGroup;
    // A second walk with its own count, in which any scored mode with subcategories counts. The
    // subcategory figures can therefore cover attempts the average leaves out, and can exist while
    // examsCounted is 0.
    for (auto it = attempts.crbegin();
         it != attempts.crend() && r.examsForSubcategories < kReadinessWindow; ++it) {
        if (!IsScoredMode(it->mode) || it->subcategories.isEmpty())
            continue;
        ++r.examsForSubcategories;
        for (const SubcategoryResult &sub : it->subcategories) {
            // A subcategory with no questions asked adds nothing, so no share is ever taken over
            // zero.
            if (sub.asked <= 0)
                continue;
            // byGroup maps a group id to its index in shares. A subcategory's totals are summed
            // across attempts, while shares keeps groups in the order they were first met.
            auto at = byGroup.find(sub.groupId);
            if (at == byGroup.end()) {
                // Newest first: the first name met is the one the exam uses now.
                at = byGroup.insert(sub.groupId, shares.size());
                shares << SubcategoryShare{sub.groupId, sub.name, 0, 0};
            }
            shares[*at].asked += sub.asked;
            shares[*at].right += sub.right;
        }
    }
    // right/asked compared exactly: a < b when a.right * b.asked < b.right * a.asked.
    std::stable_sort(shares.begin(), shares.end(),
                     [](const SubcategoryShare &a, const SubcategoryShare &b) {
                         // Cross-multiplying in 64 bits compares the shares without rounding. 1 of
                         // 3 and 2 of 6 tie, and 2 of 6 sorts first because it has more questions.
                         const qint64 left = qint64(a.right) * b.asked;
                         const qint64 right = qint64(b.right) * a.asked;
                         if (left != right)
                             return left < right;
                         if (a.asked != b.asked)
                             return a.asked > b.asked;
                         return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
                     });
    // The list is shorter than three when fewer subcategories were met.
    r.weakest = shares.mid(0, 3);
    return r;
}

QString ReadinessText(const Readiness &r) {
    QString text;
    if (r.examsCounted == 0) {
        text = QStringLiteral("Take a simulated exam to see whether you are ready: it is scored "
                              "like the real exam, against its passing score.");
    } else {
        const QString lead =
            r.examsCounted == 1
                ? QStringLiteral("Your last simulated exam scored %1").arg(r.averageScore)
                : QStringLiteral("Your last %1 simulated exams averaged %2")
                      .arg(r.examsCounted)
                      .arg(r.averageScore);
        const int gap = r.averageScore - r.passingScore;
        QString against;
        // The passing score stays as %2 and is filled at the end. arg replaces the lowest
        // placeholder left, so %1 takes the gap here, and in the exact case the final arg takes
        // %2. An average of 676 against 700 reads "24 below the passing score of 700".
        if (gap > 0)
            against = QStringLiteral("%1 above the passing score of %2").arg(gap);
        else if (gap < 0)
            against = QStringLiteral("%1 below the passing score of %2").arg(-gap);
        else
            against = QStringLiteral("exactly the passing score of %2");
        text = lead + QStringLiteral(", ") + against.arg(r.passingScore) + QLatin1Char('.');
    }
    // Added whenever any subcategory was found, even with no simulated exam. In that case it
    // follows the invitation sentence.
    if (!r.weakest.isEmpty()) {
        QStringList parts;
        for (const SubcategoryShare &share : r.weakest)
            parts << QStringLiteral("%1 (%2% right)").arg(share.name).arg(share.percent());
        const QString where =
            r.examsForSubcategories == 1
                ? QStringLiteral("your last exam")
                : QStringLiteral("your last %1 exams").arg(r.examsForSubcategories);
        text += QStringLiteral(" Weakest subcategories in %1: %2.")
                    .arg(where, parts.join(QStringLiteral(", ")));
    }
    return text;
}

QString EmptyHistoryText() {
    return QStringLiteral("Nothing has been recorded for this exam yet. Finish a simulated exam, "
                          "a skills assessment or an adaptive exam and its score appears here; "
                          "study sessions and flash cards are listed too.");
}

QList<ScorePoint> ScorePoints(const QList<Attempt> &attempts, bool adaptive) {
    QList<ScorePoint> points;
    int number = 0;
    for (const Attempt &a : attempts) {
        if (!IsScoredMode(a.mode))
            continue;
        // Counted before the adaptive filter, so both charts number attempts alike. A simulated,
        // then an adaptive, then a simulated exam give points 1 and 3 on the score chart and point
        // 2 on the adaptive one.
        ++number;
        if ((a.mode == AttemptMode::AdaptiveExam) == adaptive)
            points << ScorePoint{number, a.mode, a.score, a.passingScore};
    }
    return points;
}

QList<SubcategoryTrend> SubcategoryTrends(const QList<Attempt> &attempts) {
    QList<SubcategoryTrend> trends;
    QHash<qint32, qsizetype> byGroup;
    int number = 0;
    for (const Attempt &a : attempts) {
        if (!IsScoredMode(a.mode))
            continue;
        ++number;
        for (const SubcategoryResult &sub : a.subcategories) {
            if (sub.asked <= 0)
                continue;
            auto at = byGroup.find(sub.groupId);
            if (at == byGroup.end()) {
                at = byGroup.insert(sub.groupId, trends.size());
                // Created with an empty name, which the next line fills. Attempts run oldest
                // first, so the name that remains is the one from the latest attempt that asked
                // this group.
                trends << SubcategoryTrend{sub.groupId, QString(), {}};
            }
            trends[*at].name = sub.name;
            // Only attempts that asked the group add a point, so the numbers can skip, as in 1, 3.
            trends[*at].points << qMakePair(number, SharePercent(sub.right, sub.asked));
        }
    }
    // stable_sort keeps first-met order for names that are equal when case is ignored.
    std::stable_sort(trends.begin(), trends.end(),
                     [](const SubcategoryTrend &a, const SubcategoryTrend &b) {
                         return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
                     });
    return trends;
}

QString ScoreSummary(const QList<ScorePoint> &points, bool adaptive) {
    QStringList parts;
    QList<int> passing;
    for (const ScorePoint &point : points) {
        parts << QStringLiteral("%1: %2").arg(point.number).arg(point.score);
        // Each distinct passing score is listed once, in the order first met: 700, 700, 720 gives
        // "700, 720".
        if (!passing.contains(point.passingScore))
            passing << point.passingScore;
    }
    QStringList passingTexts;
    for (int score : std::as_const(passing))
        passingTexts << QString::number(score);
    return QStringLiteral("%1 by exam: %2. %3: %4.")
        .arg(adaptive ? QStringLiteral("Points") : QStringLiteral("Scores"),
             parts.join(QStringLiteral(", ")),
             adaptive ? QStringLiteral("Passing points") : QStringLiteral("Passing score"),
             passingTexts.join(QStringLiteral(", ")));
}

QString TrendSummary(const SubcategoryTrend &trend) {
    QStringList parts;
    for (const auto &[number, percent] : trend.points)
        parts << QStringLiteral("%1: %2%").arg(number).arg(percent);
    return QStringLiteral("Percent right by exam: %1.").arg(parts.join(QStringLiteral(", ")));
}

QString ResultText(const Attempt &attempt) {
    if (!IsScoredMode(attempt.mode))
        return QString();
    return attempt.passed ? QStringLiteral("Passed") : QStringLiteral("Failed");
}

QString TimeText(const Attempt &attempt) {
    // Attempts that are not scored, and untimed ones, get an empty time.
    if (!IsScoredMode(attempt.mode) || attempt.secondsAllowed <= 0)
        return QString();
    return QStringLiteral("%1 of %2 min")
        .arg(MinutesText(attempt.secondsUsed), MinutesText(attempt.secondsAllowed));
}
