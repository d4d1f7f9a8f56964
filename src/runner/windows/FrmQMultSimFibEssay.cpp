// Fill-in-the-blank and essay questions: the answer is typed into txtAnswer.
#include "runner/windows/FrmQMultSim.h"

#include "platform/Twips.h"
#include "presentation/FibEssayLayout.h"
#include "presentation/PictureAnswerLayout.h"
#include "runner/windows/ClickLabel.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

using platform::pixelsToTwips;
using platform::twipsToPixels;

void FrmQMultSim::FillFieldsFIBEssay(int index) {
    if (!SessionQuestions::isPosition(index)) {
        couldNotLocateQuestion();
        return;
    }
    const SessionQuestion &question = m_questions[index];
    const QString text = TrimmedQuestionText(question.Question);
    cmdAnsw[5]->hide();
    PrepareAnswerControls(question.QTypeID);
    const int textBottom = LayoutQuestionText(text);
    m_currentWebLinks = question.Web;

    // One line of answer text in the answer font: the hidden first answer label measures it.
    ClickLabel *measure = lblAnsw[0];
    measure->setText(kFibEssayMeasureCaption);
    const int measureWidth = std::max(1, twipsToPixels(viewportWidthTwips() - 1500));
    int lineHeight = measure->heightForWidth(measureWidth);
    if (lineHeight < 0)
        lineHeight = measure->sizeHint().height();
    measure->resize(measureWidth, lineHeight);

    const FibEssayGeometry geometry =
        FibEssayGeometryFor(question.QTypeID, pixelsToTwips(lineHeight), textBottom,
                            viewportWidthTwips(), viewportHeightTwips());
    txtAnswer->setGeometry(twipsToPixels(geometry.left), twipsToPixels(geometry.top),
                           twipsToPixels(geometry.width), twipsToPixels(geometry.height));
    txtAnswer->show();
    txtAnswer->clear();
    VScroll1->setVisible(geometry.showScrollBar);

    if (inReview()) {
        const FibEssayReview review = FibEssayReviewOf(question);
        showReviewResult(review.right);
    }
    // After an exam the answer given is only looked at.
    m_modelAnswerShown = false;
    txtAnswer->setReadOnly(inReview());
    txtAnswer->setPlainText(question.Answers[1]);
    endAnswerLayout(question, index, geometry.surfaceHeight);
    // The answer can be typed at once.
    if (isActiveWindow())
        txtAnswer->setFocus();
}
