// The answer patterns of fill-in and essay questions and the expression evaluator behind them:
// the pattern and the typed answer are both outside text.
// Fields: pattern, typed answer.

#include "FuzzSupport.h"
#include "presentation/ScriptExpression.h"
#include "presentation/basFIBEssay.h"

namespace {

QString describe(const ScriptResult &result) {
    if (!result.ok)
        return QStringLiteral("error %1").arg(result.error.number); // positions differ
    const ScriptValue &v = result.value;
    return QStringLiteral("%1:%2:%3:%4").arg(int(v.kind)).arg(v.flag).arg(v.number).arg(v.text);
}

// What parses reads back from its bracketed form as the same expression with the same value.
void bracketedFormAgrees(const QString &text) {
    const ScriptExpression parsed = ScriptExpression::parse(text);
    const ScriptResult result = parsed.evaluate();
    if (!parsed.isValid())
        return;
    const ScriptExpression again = ScriptExpression::parse(parsed.structure());
    FUZZ_CHECK(again.isValid(), parsed.structure());
    FUZZ_CHECK(again.structure() == parsed.structure(), parsed.structure());
    FUZZ_CHECK(describe(again.evaluate()) == describe(result), parsed.structure());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::installQuietServices();
    const fuzz::Fields fields(data, size);
    const QString pattern = fields.text(0);
    const QString typed = fields.text(1);

    QString error;
    const bool matched = FIBEssayMatches(pattern, typed, &error);
    FUZZ_CHECK(!(matched && !error.isEmpty()), error);
    if (pattern.startsWith(QLatin1Char('#'))) {
        const QString expression = FIBEssayExpression(pattern, typed);
        bracketedFormAgrees(expression);
        FUZZ_CHECK(matched == EvaluateScriptExpression(expression).isTrue(), expression);
    }
    bracketedFormAgrees(pattern);
    return 0;
}
