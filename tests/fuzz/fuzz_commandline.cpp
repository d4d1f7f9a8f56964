// The command line: the start mode, the shell launcher's target, and a single session's
// database name and subcategories, which go on into SQL only when they are whole numbers.
// Fields: the argument text.

#include "FuzzSupport.h"
#include "sessions/StudySelection.h"
#include "startup/CommandLine.h"
#include "storage/ExamSql.h"
#include "storage/VbText.h"

namespace {

// The text a statement builder spliced in must be nothing but digits, signs, white space,
// commas and brackets.
void onlyNumbersReachSql(const QString &sql, const QString &spliced) {
    if (sql.isEmpty())
        return;
    for (const QChar c : spliced)
        FUZZ_CHECK(c.isDigit() || c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char('(') ||
                       c == QLatin1Char(')') || c == QLatin1Char('-') || c == QLatin1Char('+'),
                   sql);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::installQuietServices();
    const fuzz::Fields fields(data, size);
    const QString text = fields.text(0);

    ChooseStartMode(text);
    ShellLauncherTarget(text);
    const SingleSessionRequest request =
        ParseSingleSession(vb::upper(text), QStringLiteral("/nonexistent/tesmora-fuzz"));
    if (!request.error.isEmpty())
        return 0;
    const QString ids = StudyIdList({}, request.subcategory);
    QString why;
    onlyNumbersReachSql(ExamSql::StudyQuestions(ids, &why), ids);
    onlyNumbersReachSql(ExamSql::ExamQuestionsInGroups(request.subcategory, &why),
                        request.subcategory);
    onlyNumbersReachSql(ExamSql::SectionQuestions(request.subcategory, &why), request.subcategory);
    onlyNumbersReachSql(ExamSql::SkillsQuestions(request.subcategory, &why), request.subcategory);
    return 0;
}
