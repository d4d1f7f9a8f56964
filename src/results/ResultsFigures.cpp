/*
 * Reads a finished exam's figures from the hand-over text, and derives the verdict and the gauge
 * position from the scores.
 */
#include "results/ResultsFigures.h"

#include "storage/DebugLog.h"
#include "storage/ParameterString.h"
#include "storage/VbNumber.h"

#include <algorithm>

namespace {

// A whole number, 0 when the key is missing or its value is not numeric.
qint16 countOf(const QString &text, const QString &key) {
    // A non-numeric value gives 0. So does a value that converts but overflows qint16, which
    // GetParamInt reports through overflow.
    if (!vb::isNumeric(GetParam(text, key)))
        return 0;
    QString overflow;
    const qint16 value = GetParamInt(text, key, &overflow);
    return overflow.isEmpty() ? value : qint16(0);
}

} // namespace

ResultsFigures ReadResultsFigures(const QString &handOver, qint16 passingScore) {
    ResultsFigures figures;
    figures.testType = GetParamInt(handOver, QStringLiteral("TYPE"));
    figures.yourScore = countOf(handOver, QStringLiteral("PERCENTSCORE"));
    figures.numQuestions = countOf(handOver, QStringLiteral("NUMQ"));
    figures.numCorrect = countOf(handOver, QStringLiteral("NUMCORRECT"));
    // Only types 4 and 16 set requiredScore; any other type keeps the default 0.
    switch (figures.testType) {
    case 4:
        figures.requiredScore = passingScore;
        break;
    case 16:
        figures.requiredScore = GetParamInt(handOver, QStringLiteral("REQUIREDSCORE"));
        break;
    default:
        LogDebug(QStringLiteral("Major Error!"));
        break;
    }
    return figures;
}

bool ResultsPassed(qint16 yourScore, qint16 requiredScore) {
    return yourScore >= requiredScore;
}

QString ResultsVerdict(qint16 yourScore, qint16 requiredScore) {
    return ResultsPassed(yourScore, requiredScore) ? QStringLiteral("PASS")
                                                   : QStringLiteral("FAIL");
}

int ResultsGaugeValue(int score) {
    // The division is integer division, so 875 gives 87 and 1000 gives 100, and anything below 0
    // is held at 0.
    return std::clamp(score / 10, 0, 100);
}
