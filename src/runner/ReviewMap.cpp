/*
 * Turns each question's status bits into the review map's captions, spoken descriptions and
 * summary, and lays the shown questions out as labels. BuildMapGrid fills one column top to bottom
 * before it starts the next, and records the canvas height the scrolling view needs. Each caption
 * starts with its question number, so MapCaptionNumber can trace a clicked label back to its
 * question.
 */
#include "runner/ReviewMap.h"

#include "runner/ExamResults.h"

QString MapLetters(int status, bool review) {
    QString letters;
    if (status & MapStatus::Marked)
        letters += QLatin1Char('M');
    // Incomplete takes the place of right and wrong: an incomplete question never gets R or W,
    // even in review.
    if (status & MapStatus::Incomplete)
        letters += QLatin1Char('I');
    else if (review)
        letters += (status & MapStatus::Right) ? QLatin1Char('R') : QLatin1Char('W');
    return letters;
}

QString MapCaption(int number, int status, bool review) {
    return QString::number(number).leftJustified(4, QLatin1Char(' ')) + MapLetters(status, review);
}

QString MapCellDescription(int number, int status, bool review) {
    QStringList words;
    for (const QChar letter : MapLetters(status, review)) {
        switch (letter.unicode()) {
        case u'M':
            words << QStringLiteral("marked");
            break;
        case u'I':
            words << QStringLiteral("incomplete");
            break;
        case u'R':
            words << QStringLiteral("right");
            break;
        // Only W reaches this branch, since MapLetters yields nothing but M, I, R and W.
        default:
            words << QStringLiteral("wrong");
            break;
        }
    }
    const QString question = QStringLiteral("Question ") + QString::number(number);
    return words.isEmpty() ? question : question + QStringLiteral(": ") + words.join(u", ");
}

QString MapSummary(const QList<int> &statuses, bool review) {
    int marked = 0;
    int incomplete = 0;
    int right = 0;
    for (int status : statuses) {
        // Marked is counted apart from the other two, so a marked incomplete question counts in
        // both.
        marked += (status & MapStatus::Marked) ? 1 : 0;
        if (status & MapStatus::Incomplete)
            ++incomplete;
        else if (status & MapStatus::Right)
            ++right;
    }
    const auto count = [](int n, const char *what) {
        return QString::number(n) + QLatin1Char(' ') + QLatin1String(what);
    };
    QStringList parts{count(marked, "marked"), count(incomplete, "incomplete")};
    if (review)
        parts << count(right, "right") << count(int(statuses.size()) - incomplete - right, "wrong");
    // Example: three questions, one marked and incomplete, one right and one with no bits, give in
    // review "3 questions: 1 marked, 1 incomplete, 1 right, 1 wrong".
    return count(int(statuses.size()), statuses.size() == 1 ? "question" : "questions") +
           QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

int MapCaptionNumber(const QString &caption) {
    qsizetype end = 0;
    // Stops at the first non-digit, so "12  MI" yields 12; a caption that does not start with a
    // digit gives toInt of an empty string, which is 0.
    while (end < caption.size() && caption.at(end).isDigit())
        ++end;
    return caption.left(end).toInt();
}

MapGrid BuildMapGrid(const QList<int> &statuses, bool review, bool incorrectOnly) {
    const bool filtered = review && incorrectOnly;
    int shown = 0;
    for (int status : statuses) {
        if (!filtered || !(status & MapStatus::Right))
            ++shown;
    }
    MapGrid grid;
    // Example: 20 shown questions give 3 rows per column (20/8+1), so 7 columns; 16 shown also
    // give 3, and 7 shown give 1, putting each question in a column of its own.
    grid.rowsPerColumn = shown / 8 + 1;

    int cell = 0;
    int left = 240;
    int top = 120;
    int lowest = 0;
    for (qsizetype j = 0; j < statuses.size(); ++j) {
        const int status = statuses.at(j);
        if (filtered && (status & MapStatus::Right))
            continue;
        // The first cell stays at 240,120. Each later one moves down 360 twips, or starts a new
        // column 900 twips to the right once the current column holds rowsPerColumn cells.
        if (cell > 0) {
            if (cell % grid.rowsPerColumn == 0) {
                left += 900;
                top = 120;
            } else {
                top += 360;
            }
        }
        // The number is the position in the full list, so filtered-out questions leave gaps in the
        // numbering but not in the layout.
        const int number = int(j) + 1;
        grid.cells.append({number, MapCaption(number, status, review), left, top});
        lowest = std::max(lowest, top + kMapLabelHeight);
        ++cell;
    }
    // With no question shown, lowest stays 0 and the canvas is 700 twips high.
    grid.canvasHeight = lowest + 200 + 500;
    return grid;
}
