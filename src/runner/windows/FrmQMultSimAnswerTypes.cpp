// The controls of the typed and picture answers (fill in the blank, essay, drag and drop, hot
// spot) and what their layouts share.
#include "runner/windows/FrmQMultSim.h"

#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/windows/FxImage.h"
#include "presentation/MarkupText.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

using platform::twipsToPixels;

void FrmQMultSim::buildAnswerTypeControls() {
    // A typed answer keeps its selection visible when the focus moves on, and Tab leaves it.
    txtAnswer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtAnswer->setTabChangesFocus(true);
    QPalette palette = txtAnswer->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    txtAnswer->setPalette(palette);

    lblHotSpot->setTextFormat(Qt::PlainText);
    lblHotSpot->setText(QStringLiteral("Hot Spot Answer"));
    connect(PicHotSpot, &platform::FxImage::regionClicked, this, &FrmQMultSim::onRegionClicked);

    for (int column = 0; column < 3; ++column)
        dragDropPicture(column, 0)->hide();
    connect(CmdReset, &QPushButton::clicked, this, &FrmQMultSim::onResetAll);
}

void FrmQMultSim::couldNotLocateQuestion() {
    platform::msgBox(QStringLiteral("Could not locate a question."), platform::MsgIcon::Critical,
                     platform::MsgButtons::OK, basGlobals::AppTitle);
}

void FrmQMultSim::showReviewResult(bool right) {
    if (!inReview())
        return;
    LblCorrect->show();
    CmdYourAnswer->show();
    if (right) {
        SetResultLabel(QStringLiteral("RIGHT"));
        CmdYourAnswer->setEnabled(false);
    } else {
        SetResultLabel(QStringLiteral("WRONG"));
        CmdYourAnswer->setEnabled(true);
        CmdYourAnswer->setText(QStringLiteral("Correct &Answer"));
    }
}

// The last steps of every layout: the Mark box, the buttons that depend on the question, the
// surface shown at its height (twips), and Back.
void FrmQMultSim::endAnswerLayout(const SessionQuestion &question, int index, int surfaceHeight) {
    ChkMark->setChecked(question.Marked);
    setQuestionDependentButtons(question);
    picBack->resize(picBack->width(), twipsToPixels(surfaceHeight));
    picBack->show();
    if (m_sessionType != SessionType::Adaptive || inReview())
        CmdBack->setEnabled(index != 1);
}

// Shows a picture named by exam data at its own size. A missing picture shows "error.png", as
// missing pictures of question texts do, so that it can still be seen and dragged.
bool FrmQMultSim::showProgramPicture(platform::FxImage *picture, const QString &name) {
    const bool loaded = !name.isEmpty() && picture->loadPicture(ProgramFilePath(name));
    if (!loaded) {
        LogDebug(QStringLiteral("Picture not found: ") + name);
        if (!picture->loadPicture(ProgramFilePath(QStringLiteral("error.png"))))
            picture->clearPicture();
    }
    picture->resize(picture->pictureSize());
    return loaded;
}
