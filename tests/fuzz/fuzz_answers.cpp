// The stored answers of every question type as the loader reads them, and a user's answer
// judged against them.
// Fields: "QTypeID,CorrectAnswer", Answer0 ... Answer4 (plain, scrambled on the way),
// the typed answer, the hot-spot region clicked.

#include "FuzzSupport.h"
#include "presentation/basFIBEssay.h"
#include "runner/AnswerEvaluation.h"
#include "runner/AnswerParser.h"
#include "runner/QuestionLoader.h"
#include "storage/SettingsStore.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::installQuietServices();
    const fuzz::Fields fields(data, size);
    const QStringList head = fields.text(0).split(QLatin1Char(','));
    QuestionRow row;
    row.QID = 1;
    row.QTypeID = head.value(0).toInt();
    row.CorrectAnswer = head.value(1).toInt();
    for (int k = 0; k < 5; ++k)
        row.Answer[std::size_t(k)] = ScrambleText(fields.text(k + 1));

    SessionQuestion question;
    QString error;
    if (!FillSessionQuestion(question, row, &error))
        return 0;

    if (row.QTypeID == 1 || row.QTypeID == 2) {
        // The display order is a shuffle of the stored answers.
        QStringList shown(question.Answers.begin(), question.Answers.end());
        QStringList stored;
        for (int k = 0; k < 5; ++k)
            stored << WithoutTrailingScrambledBreaks(row.Answer[std::size_t(k)]);
        shown.sort();
        stored.sort();
        FUZZ_CHECK(shown == stored, stored.join(QLatin1Char('|')));
    }
    if (row.QTypeID == 6) {
        QStringList items(question.DragItems.begin(), question.DragItems.end());
        QStringList pairs(question.PairItems.begin(), question.PairItems.end());
        items.sort();
        pairs.sort();
        FUZZ_CHECK(items == pairs, pairs.join(QLatin1Char('|')));
    }

    AnswerInput input;
    for (int k = 0; k < 5; ++k)
        input.ticked[std::size_t(k)] = fields.number(6, 32) & (1 << k);
    input.typedText = fields.text(6);
    input.hotSpotCaption = fields.text(7);
    UserCodeOf(question, input, DefaultFibEssayMatcher());
    return 0;
}
