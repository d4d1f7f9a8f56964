// The question markup: pictures between "\\\" and links between "\\*" in question, answer and
// explanation texts, and the small routines that take them apart.
// Fields: text.

#include "FuzzSupport.h"
#include "presentation/MarkupText.h"
#include "presentation/QuestionMarkup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::installQuietServices();
    const fuzz::Fields fields(data, size);
    const QString text = fields.text(0);

    const QuestionElements elements = ParseQuestionText(text);
    FUZZ_CHECK(elements.items.size() <= QuestionElements::kCapacity, text);
    for (const QuestionElement &element : elements.items) {
        FUZZ_CHECK(element.EType == EType::Picture || element.EType == EType::Text ||
                       element.EType == EType::Link,
                   text);
        if (element.EType == EType::Link) {
            GetLinkCaption(element.text);
            GetLinkPath(element.text);
        }
        DoubleAmpersands(element.text);
    }
    ParseExplanationText(text);

    // The tokenizer always moves forward, so walking a text ends.
    qsizetype start = 1;
    for (int steps = 0; start <= text.size(); ++steps) {
        const NextTag tag = GetNextTag(start, text);
        FUZZ_CHECK(tag.end >= start && steps <= text.size(), text);
        start = tag.end + 1;
    }

    QString rest = text;
    const AnswerPicture picture = ExtractAnswerPicture(text, rest);
    if (!picture.found)
        FUZZ_CHECK(rest == text, text);
    return 0;
}
