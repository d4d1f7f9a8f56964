// Hot-spot questions: one picture with named regions; the answer is the region clicked last.
#include "runner/ExamResults.h"
#include "runner/windows/FrmQMultSim.h"

#include "platform/Twips.h"
#include "platform/windows/Contrast.h"
#include "platform/windows/FxImage.h"
#include "presentation/MarkupText.h"
#include "presentation/PictureAnswerLayout.h"
#include "runner/QuestionTypes.h"
#include "storage/DebugLog.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

using platform::pixelsToTwips;
using platform::twipsToPixels;

namespace {

// Converts a twips rectangle to pixels one component at a time; HotSpotPlacesFor works in twips.
QRect pixels(const QRect &twips) {
    return QRect(twipsToPixels(twips.x()), twipsToPixels(twips.y()), twipsToPixels(twips.width()),
                 twipsToPixels(twips.height()));
}

} // namespace

// Index 0 is taken as "no question located".
void FrmQMultSim::LayoutHotSpotQuestion(int index) {
    if (index == 0) {
        couldNotLocateQuestion();
        return;
    }
    const SessionQuestion &question = m_questions[index];
    const QString text = TrimmedQuestionText(question.Question);
    cmdAnsw[5]->hide();
    const bool examMode =
        m_sessionType == SessionType::Exam || m_sessionType == SessionType::Adaptive;
    // Exam and adaptive sessions give the region caption a filled white background.
    if (examMode) {
        platform::setBackgroundColour(lblHotSpot, Qt::white);
        lblHotSpot->setAutoFillBackground(true);
    }
    PrepareAnswerControls(QType::HotSpot);

    const int textBottom = LayoutQuestionText(text);
    m_currentWebLinks = question.Web;
    PicHotSpot->show();
    loadHotSpotPicture(question);
    // Flash cards hold the answer in the hidden label, spelled as the region file has it.
    if (m_sessionType == SessionType::Flash)
        lblHotSpot->setText(correctRegionCaption(question));

    // The size is read after loadHotSpotPicture, so placement follows the picture that was
    // actually loaded.
    const QSize size(pixelsToTwips(PicHotSpot->width()), pixelsToTwips(PicHotSpot->height()));
    const HotSpotPlaces places =
        HotSpotPlacesFor(textBottom, size, pixelsToTwips(picBack->width()));
    PicHotSpot->move(pixels(places.picture).topLeft());
    lblHotSpot->setGeometry(pixels(places.label));
    VScroll1->setVisible(places.bottom > viewportHeightTwips());
    // Right as the results count it: a puzzle never answered is not right.
    showReviewResult(CountsRight(question));
    // The scrollable surface extends 500 twips below the lowest placed item.
    endAnswerLayout(question, index, places.bottom + 500);
}

void FrmQMultSim::loadHotSpotPicture(const SessionQuestion &question) {
    showProgramPicture(PicHotSpot, question.HotSpotPicture);
    QString error;
    // A region file that cannot be read is only logged; the picture is still shown, with no
    // regions to click.
    if (!PicHotSpot->setRegionFile(ProgramFilePath(question.HotSpotRegions), &error))
        LogDebug(QStringLiteral("Hot spot of QID#") + QString::number(question.QID) +
                 QStringLiteral(": ") + error);
}

// Returns the region's own spelling of the stored answer, matched without regard to case. For
// example, the answer "left door" against a region "Left Door" gives "Left Door". When no region
// matches, Answers[0] is returned as stored.
QString FrmQMultSim::correctRegionCaption(const SessionQuestion &question) const {
    const QStringList names = PicHotSpot->regions().names();
    for (const QString &name : names) {
        if (name.compare(question.Answers[0], Qt::CaseInsensitive) == 0)
            return name;
    }
    return question.Answers[0];
}

void FrmQMultSim::onRegionClicked(const QString &name) {
    // Flash cards only show the answer; after an exam the answer stays as given.
    if (name.isEmpty() || m_sessionType == SessionType::Flash || inReview())
        return;
    // Clicks are also dropped when the current question is not a hot-spot question.
    if (!SessionQuestions::isPosition(m_position) || current().QTypeID != QType::HotSpot)
        return;
    lblHotSpot->setText(name);
    current().HotSpotChosen = name;
    // A new region counts as a new answer, so whether the result window is wanted is judged
    // afresh.
    m_answerShown = false;
}
