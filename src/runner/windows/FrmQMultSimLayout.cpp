// The content area: question text, answer controls of the choice questions, the buttons that
// depend on the question, fonts, scrolling, arranging the window and following links.
#include "runner/windows/FrmQMultSim.h"

#include "documents/Launcher.h"
#include "documents/RunTimeError.h"
#include "mainwindow/windows/fMain.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/windows/Controls.h"
#include "platform/windows/FxImage.h"
#include "presentation/LabelCaption.h"
#include "presentation/MarkupText.h"
#include "presentation/QuestionFont.h"
#include "presentation/QuestionMarkup.h"
#include "runner/QuestionTypes.h"
#include "runner/ResultPrompt.h"
#include "runner/windows/ClickLabel.h"
#include "runner/windows/ExplanationLauncher.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/SettingsStore.h"
#include "storage/VbText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

using platform::pixelsToTwips;
using platform::twipsToPixels;

namespace {

// Question texts have loaded markers for the indices 0 to 50; further elements are left out.
constexpr int kLastElementIndex = 50;
// Tag given to the letter buttons in use; LayoutChoiceQuestion moves only the buttons carrying it.
const QString kActive = QStringLiteral("Active");
// The result label's type, and the widest text it shows.
constexpr double kResultPointSize = 13.5;
const QString kWidestResult = QStringLiteral("WRONG!");

int heightTwips(const QWidget *widget) {
    return pixelsToTwips(widget->height());
}

// Auto-size at a fixed width: the height the wrapped text needs.
void fitLabel(QLabel *label, int widthTwips) {
    // The width is at least one pixel. heightForWidth returns a negative value when the label has
    // no height-for-width, and the size hint is used instead.
    const int width = std::max(1, twipsToPixels(widthTwips));
    int height = label->heightForWidth(width);
    if (height < 0)
        height = label->sizeHint().height();
    label->resize(width, height);
}

// A label from the pool may have been a link for an earlier question, so every style attribute is
// set both ways. Links get blue, underlined text, a hand cursor and keyboard access; plain text
// gets the palette's text colour.
void styleLabel(ClickLabel *label, bool link) {
    platform::setTextColour(label, link ? QColor(Qt::blue)
                                        : QApplication::palette().color(QPalette::WindowText));
    platform::setKeyboardClickable(label, link);
    QFont font = label->font();
    font.setUnderline(link);
    label->setFont(font);
    if (link)
        label->setCursor(Qt::PointingHandCursor);
    else
        label->unsetCursor();
}

bool isBlankAnswer(const QString &plain) {
    return vb::trimBlanks(plain).isEmpty();
}

// Strips leading spaces only; tabs and other blanks stay.
QString withoutLeadingBlanks(const QString &text) {
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char(' '))
        ++start;
    return text.mid(start);
}

} // namespace

// Labels are created on demand up to the requested index and kept for reuse, so lbl only grows.
// Indexes above 50 return null, and the caller logs them. New labels start in MS Sans Serif 8.25.
// Labels after the first also get the settings font at creation, while the first keeps the default
// until ApplyQuestionFonts runs.
ClickLabel *FrmQMultSim::questionLabel(int index) {
    if (index > kLastElementIndex)
        return nullptr;
    while (lbl.size() <= index) {
        auto *label = new ClickLabel(picBack);
        label->setObjectName(QStringLiteral("lbl(%1)").arg(lbl.size()));
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setPointSizeF(8.25);
        label->setFont(font);
        label->hide();
        if (!lbl.isEmpty()) {
            if (!GetSetting(QStringLiteral("FontName")).isEmpty() &&
                !QuestionFontFromSettings(basGlobals::SettingsText))
                LogDebug(QStringLiteral("Error setting fonts"));
            applyFontTo(label);
        }
        // A mouse click and a keyboard press both go to followLink. Keyboard access stays off
        // until styleLabel marks the label as a link.
        connect(label, &ClickLabel::clicked, this, [this, label] { followLink(label); });
        // A link is reached with Tab and followed with Space or Enter, as with a click.
        platform::makeKeyboardClickable(label, [this, label] { followLink(label); });
        platform::setKeyboardClickable(label, false);
        lbl.append(label);
    }
    return lbl.at(index);
}

// Same on-demand pool as questionLabel, with the same 50-index limit; new pictures start parked.
platform::FxImage *FrmQMultSim::questionPicture(int index) {
    if (index > kLastElementIndex)
        return nullptr;
    while (pic.size() <= index) {
        auto *picture = new platform::FxImage(picBack);
        picture->setObjectName(QStringLiteral("pic(%1)").arg(pic.size()));
        picture->setNamedAfterPicture(true);
        parkPicture(picture);
        pic.append(picture);
    }
    return pic.at(index);
}

// Has no upper limit; PrepareAnswerControls trims the pool back to one picture for each question.
platform::FxImage *FrmQMultSim::answerPicture(int index) {
    while (PicAnsw.size() <= index) {
        auto *picture = new platform::FxImage(picBack);
        picture->setObjectName(QStringLiteral("PicAnsw(%1)").arg(PicAnsw.size()));
        picture->setNamedAfterPicture(true);
        parkPicture(picture);
        PicAnsw.append(picture);
    }
    return PicAnsw.at(index);
}

// A parked picture is hidden and zero-sized at picBack's right edge, out of the laid-out area.
void FrmQMultSim::parkPicture(platform::FxImage *picture) {
    picture->hide();
    picture->setGeometry(picBack->width(), 0, 0, 0);
}

int FrmQMultSim::viewportWidthTwips() const {
    return pixelsToTwips(picWindow->width());
}

int FrmQMultSim::viewportHeightTwips() const {
    return pixelsToTwips(picWindow->height());
}

// Counts as large when the first question label is at least 15 points. This selects the wider
// choice column and deeper label offsets.
bool FrmQMultSim::largeQuestionFont() const {
    return !lbl.isEmpty() && lbl.first()->font().pointSizeF() >= 15;
}

// Stacks pictures and texts from 120 twips down, with a 120-twip gap after each. For example, a
// 1000-twip picture and then a 300-twip label place the picture at 120 and the label at 1240, and
// return 1660. The bottom is also kept for the Flash reveal. m_layoutInProgress makes
// ArrangeQuestionWindow return early meanwhile.
int FrmQMultSim::LayoutQuestionText(const QString &storedText) {
    const QuestionElements elements = ParseQuestionText(UnscrambleText(storedText));
    m_layoutInProgress = true;
    // The previous question's elements are hidden; their widgets stay in the pools for reuse.
    for (platform::FxImage *picture : pic)
        parkPicture(picture);
    for (ClickLabel *label : lbl)
        label->hide();
    cmdCaseStudy->hide();
    m_caseStudyLink = nullptr;

    int y = 120;
    int pictures = 0;
    int labels = 0;
    const int labelWidth = viewportWidthTwips() - 1000;
    for (const QuestionElement &element : elements.items) {
        switch (element.EType) {
        case EType::Picture: {
            // Pictures and labels keep separate counters, each indexing its own pool.
            platform::FxImage *picture = questionPicture(pictures++);
            if (!picture) {
                LogDebug(QStringLiteral("Too many pictures in the question text"));
                break;
            }
            picture->move(twipsToPixels(120), twipsToPixels(y));
            // A failed load clears the picture, so no earlier image is left showing.
            if (!picture->loadPicture(ProgramFilePath(element.text)))
                picture->clearPicture();
            picture->resize(picture->pictureSize());
            picture->show();
            y += heightTwips(picture) + 120;
            break;
        }
        case EType::Text:
        case EType::Link: {
            ClickLabel *label = questionLabel(labels++);
            if (!label) {
                LogDebug(QStringLiteral("Too many texts in the question text"));
                break;
            }
            const bool link = element.EType == EType::Link;
            label->move(twipsToPixels(120), twipsToPixels(y));
            const QString caption =
                link ? GetLinkCaption(element.text) : DoubleAmpersands(element.text);
            label->setText(LabelCaptionText(caption));
            // The tag holds the link's path; an empty tag makes followLink do nothing.
            label->tag = link ? GetLinkPath(element.text) : QString();
            styleLabel(label, link);
            fitLabel(label, labelWidth);
            label->show();
            if (link && !label->tag.isEmpty()) {
                // "Case Study" follows the first link, wherever it stands in the text.
                if (!m_caseStudyLink)
                    m_caseStudyLink = label;
                cmdCaseStudy->show();
                cmdCaseStudy->setEnabled(true);
            }
            y += heightTwips(label) + 120;
            break;
        }
        default:
            LogDebug(QStringLiteral("Invalid EType: ") + QString::number(element.EType));
            break;
        }
    }
    m_questionTextBottom = y;
    m_layoutInProgress = false;
    return y;
}

// Resets every per-type control, then decides which rows a question type shows. The answer-picture
// pool is cut back to a single parked picture.
void FrmQMultSim::PrepareAnswerControls(int questionType) {
    parkPicture(answerPicture(0));
    while (PicAnsw.size() > 1)
        delete PicAnsw.takeLast();
    // The picture count restarts only if the previous question loaded answer pictures.
    if (m_answerPicturesLoaded) {
        m_answerPictureCount = 0;
        m_answerPicturesLoaded = false;
    }
    ClearDragDropControls();
    PicHotSpot->hide();
    lblHotSpot->hide();

    const bool flash = m_sessionType == SessionType::Flash;
    // Single-answer questions in m_cfaStyle use letter buttons instead of radio buttons.
    const bool letters = questionType == QType::SingleAnswer && m_cfaStyle;
    const bool choice =
        questionType == QType::MultipleAnswers || questionType == QType::SingleAnswer;
    for (std::size_t i = 0; i < 5; ++i) {
        const bool rowShown = choice && !flash;
        ChkAnsw[i]->setVisible(rowShown && questionType == QType::MultipleAnswers);
        OpAnsw[i]->setVisible(rowShown && questionType == QType::SingleAnswer && !letters);
        cmdAnsw[i]->setVisible(rowShown && letters);
        cmdAnsw[i]->setProperty("tag", rowShown && letters ? kActive : QString());
        lblAnsw[i]->setVisible(rowShown);
    }
    // Flash cards show no choice rows. The hidden hot-spot label holds the stored answer, and the
    // per-type captions below are skipped.
    if (flash) {
        TxtQType->setText(QStringLiteral("Press F4 to view correct answer"));
        if (questionType == QType::HotSpot && SessionQuestions::isPosition(m_position))
            lblHotSpot->setText(current().Answers[0]);
        return;
    }
    switch (questionType) {
    case QType::MultipleAnswers:
        TxtQType->setText(QStringLiteral("Mark all correct answers"));
        break;
    case QType::SingleAnswer:
        TxtQType->setText(letters ? QStringLiteral("Click the best answer")
                                  : QStringLiteral("Mark the best answer"));
        break;
    case QType::FillInBlank:
    case QType::Essay:
        TxtQType->setText(QStringLiteral("Type in the answer"));
        break;
    case QType::HotSpot:
        TxtQType->setText(QStringLiteral("Click on the Hot Spots"));
        // Shows the region chosen earlier for this question, if any.
        lblHotSpot->setText(SessionQuestions::isPosition(m_position) ? current().HotSpotChosen
                                                                     : QString());
        lblHotSpot->show();
        break;
    case QType::DragAndDrop:
        TxtQType->setText(QStringLiteral("Drag and Drop"));
        CmdReset->show();
        break;
    default:
        TxtQType->clear();
        break;
    }
}

void FrmQMultSim::LayoutChoiceQuestion(int index) {
    if (index == 0) {
        platform::msgBox(QStringLiteral("Could not locate a question."),
                         platform::MsgIcon::Critical, platform::MsgButtons::OK,
                         basGlobals::AppTitle);
        return;
    }
    const SessionQuestion &question = m_questions[index];
    cmdAnsw[5]->hide();
    PrepareAnswerControls(question.QTypeID);
    int y = LayoutQuestionText(question.Question);
    m_currentWebLinks = question.Web;

    const bool large = largeQuestionFont();
    // Large fonts push the label column right and add more space above each label.
    const int choiceWidth = large ? 1000 : 650;
    const int labelLeft = large ? 1050 : 650;
    const int labelOffset = large ? 100 : 50;
    const bool flash = m_sessionType == SessionType::Flash;
    const int answerWidth = viewportWidthTwips() - 1500;

    // The first choice starts 250 twips below the question text.
    y += 250;
    std::array<bool, 5> empty{};
    for (std::size_t i = 0; i < 5; ++i) {
        // Blank answers are skipped here and their rows hidden afterwards. For a row without a
        // picture, with a small font at y = 2000 and a 300-twip label: the controls go at 2000,
        // the label at 2050, and the next row at 2050 + 300 + 250 = 2600.
        const QString plain = UnscrambleText(question.Answers[i]);
        empty[i] = isBlankAnswer(plain);
        if (!empty[i]) {
            for (QWidget *choice :
                 {static_cast<QWidget *>(ChkAnsw[i]), static_cast<QWidget *>(OpAnsw[i])}) {
                choice->setGeometry(0, twipsToPixels(y), twipsToPixels(choiceWidth),
                                    twipsToPixels(300));
            }
            if (cmdAnsw[i]->property("tag").toString() == kActive)
                cmdAnsw[i]->move(0, twipsToPixels(y));
            y += labelOffset;
            ClickLabel *label = lblAnsw[i];
            label->move(twipsToPixels(labelLeft), twipsToPixels(y));
            QString caption = DoubleAmpersands(withoutLeadingBlanks(plain));
            QString rest = caption;
            // Splits picture markup from the caption. The label is sized first so that the picture
            // can be placed under it, then the caption is set again without the markup.
            const AnswerPicture found = ExtractAnswerPicture(caption, rest);
            if (found.found) {
                platform::FxImage *picture = answerPicture(m_answerPictureCount);
                // The tag ties the picture to its answer for revealAnswerLabel. In Flash mode
                // pictures stay hidden until revealed.
                picture->setProperty("tag", QString::number(i));
                platform::setSpokenDescription(picture,
                                               QStringLiteral("Answer ") + QChar(u'A' + int(i)));
                caption = rest;
                label->setText(LabelCaptionText(caption));
                fitLabel(label, answerWidth);
                picture->setVisible(!flash);
                m_answerPicturesLoaded = true;
                if (!picture->loadPicture(ProgramFilePath(found.name)))
                    picture->clearPicture();
                picture->resize(picture->pictureSize());
                y = y + heightTwips(label) + 120;
                picture->move(twipsToPixels(labelLeft), twipsToPixels(y));
                y += heightTwips(picture) + 120;
                ++m_answerPictureCount;
            }
            label->setText(LabelCaptionText(caption));
            fitLabel(label, answerWidth);
            y += heightTwips(label) + 250;
            for (QWidget *choice :
                 {static_cast<QWidget *>(ChkAnsw[i]), static_cast<QWidget *>(OpAnsw[i]),
                  static_cast<QWidget *>(cmdAnsw[i])})
                platform::setSpokenDescription(choice, label->text());
        }
    }
    // Clears any leftover ticks before restoreChoices applies this question's saved answer.
    clearChoices();
    VScroll1->setVisible(y > viewportHeightTwips());
    // Blank rows are hidden after the loop, overriding what PrepareAnswerControls showed.
    for (std::size_t i = 0; i < 5; ++i) {
        if (!empty[i])
            continue;
        lblAnsw[i]->hide();
        ChkAnsw[i]->hide();
        OpAnsw[i]->hide();
        cmdAnsw[i]->hide();
    }
    ChkMark->setChecked(question.Marked);

    // The toggle button is enabled only when the answer was wrong. It starts at "Correct &Answer",
    // so the first press shows the correct answer.
    if (inReview()) {
        LblCorrect->show();
        CmdYourAnswer->show();
        if (question.UserCode == question.CorrectCode) {
            SetResultLabel(QStringLiteral("RIGHT"));
            CmdYourAnswer->setEnabled(false);
        } else {
            SetResultLabel(QStringLiteral("WRONG"));
            CmdYourAnswer->setEnabled(true);
            CmdYourAnswer->setText(QStringLiteral("Correct &Answer"));
        }
    }
    setQuestionDependentButtons(question);
    // A UserCode of 0 means nothing was chosen yet.
    if (question.UserCode > 0)
        restoreChoices(question.UserCode, question.QTypeID);

    // The surface ends 500 twips below the last row; onScroll scrolls over the part beyond the
    // viewport.
    picBack->resize(picBack->width(), twipsToPixels(y + 500));
    picBack->show();
    // In an adaptive exam outside review, the Back button is left as it is; elsewhere only the
    // first question disables it.
    if (m_sessionType != SessionType::Adaptive || inReview())
        CmdBack->setEnabled(index != 1);
}

// In Exam and Adaptive sessions, Explain (and Notes, where notes exist) appear only in review. A
// Bitmap shorter than two characters hides Display; one that starts with "SIM" once unscrambled is
// captioned "Simulator". The Notes caption turns bold when this question has notes.
void FrmQMultSim::setQuestionDependentButtons(const SessionQuestion &question) {
    const bool examMode =
        m_sessionType == SessionType::Exam || m_sessionType == SessionType::Adaptive;
    CmdExplain->setVisible(HasExplanation(question.Explanation) && (!examMode || inReview()));
    OpenExam *exam = m_main ? m_main->exam() : nullptr;
    if (exam && exam->hasBitmapColumn()) {
        if (question.Bitmap.size() < 2) {
            cmdDisplay->hide();
        } else {
            const bool simulator = UnscrambleText(question.Bitmap)
                                       .startsWith(QStringLiteral("SIM"), Qt::CaseInsensitive);
            cmdDisplay->setText(simulator ? QStringLiteral("Simulator")
                                          : QStringLiteral("Display"));
            cmdDisplay->setEnabled(true);
            cmdDisplay->show();
        }
    }
    if (exam && exam->notesAvailable()) {
        if (examMode)
            cmdNotes->setVisible(inReview());
        QFont font = cmdNotes->font();
        font.setBold(!vb::trimBlanks(question.Notes).isEmpty());
        cmdNotes->setFont(font);
    }
}

// Bit i of code selects answer i; for example, code 4 gives answer C (i = 2). Single answers set
// the radio and the check box together, because evaluation reads the check boxes.
void FrmQMultSim::restoreChoices(qint16 code, qint16 questionType) {
    for (int i = 0; i < 5; ++i) {
        if (!(code & (1 << i)))
            continue;
        if (questionType == QType::SingleAnswer) {
            OpAnsw[std::size_t(i)]->setChecked(true);
            ChkAnsw[std::size_t(i)]->setChecked(true);
            if (m_cfaStyle)
                MarkChosenLetter(i);
        } else if (questionType == QType::MultipleAnswers) {
            ChkAnsw[std::size_t(i)]->setChecked(true);
        }
    }
}

// The group's exclusivity is switched off while unchecking, because an exclusive QButtonGroup does
// not let its checked button be unchecked.
void FrmQMultSim::clearChoices() {
    for (QCheckBox *box : ChkAnsw)
        box->setChecked(false);
    m_options->setExclusive(false);
    for (QRadioButton *option : OpAnsw)
        option->setChecked(false);
    m_options->setExclusive(true);
}

// Moves the pressed button over letter i and hides that letter. Any letter it covered before is
// shown again first. The index stored in its tag is read by restoreLetterButton and
// onLetterClicked.
void FrmQMultSim::MarkChosenLetter(int i) {
    if (i < 0 || i > 4)
        return;
    QPushButton *pressed = cmdAnsw[5];
    if (!pressed->isHidden()) {
        const int shown = pressed->property("tag").toInt();
        if (shown >= 0 && shown <= 4)
            cmdAnsw[std::size_t(shown)]->show();
    }
    QPushButton *chosen = cmdAnsw[std::size_t(i)];
    chosen->hide();
    pressed->move(chosen->pos());
    pressed->setProperty("tag", i);
    platform::setSpokenName(pressed, QStringLiteral("Chosen answer ") + QChar(u'A' + i));
    platform::setSpokenDescription(pressed, chosen->accessibleDescription());
    pressed->show();
}

// Skipped during layout and for windows smaller than 9070 by 6000 twips. The bottom-row buttons
// sit 27 pixels above the client's bottom, at fractions of its width; for example, with a width of
// 1000, Next goes to x = 736.
void FrmQMultSim::ArrangeQuestionWindow() {
    if (m_layoutInProgress)
        return;
    const QRect outer = frameGeometry();
    if (outer.height() < twipsToPixels(6000) || outer.width() < twipsToPixels(9070))
        return;
    const int sw = m_client->width();
    const int sh = m_client->height();
    const int top = sh - 27;
    const auto place = [sw, top](QWidget *widget, double fraction) {
        widget->move(int(fraction * sw), top);
    };
    place(LblCorrect, 0.19934);
    place(CmdReset, 0.30506);
    place(cmdCaseStudy, 0.41078);
    place(cmdDisplay, 0.5165);
    place(CmdBack, 0.622222);
    place(CmdNext, 0.7365);
    place(CmdExit, 0.876);
    placeResultRow();
    // The type caption stretches up to the result label, with a minimum width of 40 pixels.
    TxtQType->setGeometry(24, sh - 50, std::max(40, LblCorrect->x() - 28), 48);
    LblTimer->move(int(0.9065 * sw), LblTimer->y());
    FrameReview->move(8, sh - 50);

    Frame3D1->resize(sw - 20, sh - 80);
    // The viewport is the frame less 200 twips across and 400 down. Label widths of w-1000 and
    // w-1500 match those used by LayoutQuestionText and LayoutChoiceQuestion.
    const int w = pixelsToTwips(Frame3D1->width()) - 200;
    const int h = pixelsToTwips(Frame3D1->height()) - 400;
    picWindow->resize(twipsToPixels(w), twipsToPixels(h));
    picBack->resize(twipsToPixels(w), picBack->height());
    // At the viewport's right edge: the frame holds both, the viewport at its own offset.
    VScroll1->setGeometry(picWindow->x() + twipsToPixels(w - 250), picWindow->y(),
                          twipsToPixels(255), twipsToPixels(h));
    VScroll1->raise();
    VScroll1->setVisible(picBack->height() > picWindow->height());
    for (ClickLabel *label : lbl)
        label->resize(twipsToPixels(w - 1000), label->height());
    for (ClickLabel *label : lblAnsw)
        label->resize(twipsToPixels(w - 1500), label->height());
    txtAnswer->resize(picWindow->width() - twipsToPixels(280), txtAnswer->height());
}

void FrmQMultSim::placeResultRow() {
    // The buttons a question may add stand side by side left of Back, each as wide as its
    // caption needs; the result label has the room left of them, its type made smaller where
    // the widest result would not fit, so that no button covers it.
    constexpr int gap = 6;
    int left = CmdBack->x();
    // The buttons are placed leftwards from Back in this order. Hidden buttons are still sized but
    // take no room. Each is at least 960 twips wide.
    for (QPushButton *button : {cmdDisplay, cmdCaseStudy, CmdReset}) {
        const QString caption = QString(button->text()).remove(QLatin1Char('&'));
        const int width =
            std::max(twipsToPixels(960), button->fontMetrics().horizontalAdvance(caption) + 12);
        button->resize(width, button->height());
        if (button->isHidden())
            continue;
        button->move(left - gap - width, button->y());
        left = button->x();
    }
    const int room = std::max(1, left - gap - LblCorrect->x());
    LblCorrect->resize(room, CmdNext->height());
    QFont font = LblCorrect->font();
    font.setPointSizeF(kResultPointSize);
    // The size drops by half a point until "WRONG!" fits, but not below 6 points.
    while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(kWidestResult) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    LblCorrect->setFont(font);
}

// Does nothing when the settings hold no font; other attributes of the widget's font are kept.
void FrmQMultSim::applyFontTo(QWidget *widget) const {
    const std::optional<QuestionFont> chosen = QuestionFontFromSettings(basGlobals::SettingsText);
    if (!chosen)
        return;
    QFont font = widget->font();
    font.setFamily(chosen->name);
    font.setPointSize(chosen->size);
    font.setBold(chosen->bold);
    font.setItalic(chosen->italic);
    widget->setFont(font);
}

void FrmQMultSim::ApplyQuestionFonts() {
    if (!QuestionFontFromSettings(basGlobals::SettingsText))
        return;
    for (ClickLabel *label : lbl)
        applyFontTo(label);
    for (std::size_t i = 0; i < 5; ++i) {
        applyFontTo(lblAnsw[i]);
        applyFontTo(ChkAnsw[i]);
        applyFontTo(OpAnsw[i]);
    }
    applyFontTo(txtAnswer);
}

// The scroll bar runs from 0 to 100 as a percentage of the hidden height (see onScroll). The
// widget is brought into view with a 120-twip margin. Rounding goes down when scrolling up and up
// when scrolling down; for example, a range of 1000 pixels and a target of 333 give 34, an offset
// of 340.
void FrmQMultSim::scrollIntoView(QWidget *widget) {
    if (!widget || !VScroll1->isVisible() || !picBack->isAncestorOf(widget))
        return;
    const int range = picBack->height() - picWindow->height();
    if (range <= 0)
        return;
    const QRect shownAt(widget->mapTo(picBack, QPoint(0, 0)), widget->size());
    const int margin = twipsToPixels(120);
    const int shownTop = -picBack->y();
    int top = shownTop;
    if (shownAt.top() - margin < shownTop)
        top = shownAt.top() - margin;
    else if (shownAt.bottom() + margin > shownTop + picWindow->height())
        top = std::min(shownAt.top() - margin, shownAt.bottom() + margin - picWindow->height());
    if (top == shownTop)
        return;
    const double value = top * 100.0 / range;
    VScroll1->setValue(
        std::clamp(int(top < shownTop ? std::floor(value) : std::ceil(value)), 0, 100));
}

// Only the first visible label with text is announced.
void FrmQMultSim::announceQuestion() {
    for (ClickLabel *label : std::as_const(lbl)) {
        if (!label->isHidden() && !label->text().isEmpty()) {
            platform::announceChange(label, QAccessible::NameChanged);
            return;
        }
    }
}

// Shifts the surface up by the given percentage of the hidden height; 100 shows the bottom.
void FrmQMultSim::onScroll(int value) {
    const int range = std::max(0, picBack->height() - picWindow->height());
    picBack->move(picBack->x(), -int(value * 0.01 * range));
}

// Mirrors the radio choice into ChkAnsw, which is what evaluation reads.
void FrmQMultSim::onOptionClicked(int i) {
    for (QCheckBox *box : ChkAnsw)
        box->setChecked(false);
    if (CmdNext->isEnabled())
        CmdNext->setFocus();
    ChkAnsw[std::size_t(i)]->setChecked(true);
    m_answerShown = false;
}

void FrmQMultSim::onCheckClicked(int) {
    if (CmdNext->isEnabled())
        CmdNext->setFocus();
    m_answerShown = false;
}

// For multiple answers the check box is toggled. Otherwise the radio button is clicked as the user
// would click it, after all choices are cleared.
void FrmQMultSim::onAnswerLabelClicked(int i) {
    if (current().QTypeID == QType::MultipleAnswers) {
        ChkAnsw[std::size_t(i)]->toggle();
        m_answerShown = false;
        if (CmdNext->isEnabled())
            CmdNext->setFocus();
        return;
    }
    clearChoices();
    OpAnsw[std::size_t(i)]->click();
}

// Index 5 is the pressed button and resubmits the letter stored in its tag. Any letter click
// answers at once through onNext.
void FrmQMultSim::onLetterClicked(int i) {
    const int chosen = i == 5 ? cmdAnsw[5]->property("tag").toInt() : i;
    for (int j = 0; j < 5; ++j)
        ChkAnsw[std::size_t(j)]->setChecked(j == chosen);
    if (i != 5)
        MarkChosenLetter(i);
    m_answerShown = false;
    onNext();
}

// The tag is joined to the program folder with a backslash. A failed launch is reported in a
// message box, and an exception is only logged.
void FrmQMultSim::followLink(const ClickLabel *label) {
    if (!label || label->tag.isEmpty())
        return;
    try {
        const QString path = platform::programFolder() + QStringLiteral("\\") + label->tag;
        QString errorText;
        qint16 errorNumber = 0;
        if (!LaunchDoc(path, &errorText, &errorNumber, QStringLiteral("QuestionLink"))) {
            platform::msgBox(
                QStringLiteral("Error linking to document ") + path + QStringLiteral(".") +
                    basGlobals::BlankLine + errorText + QStringLiteral(" (") +
                    QString::number(errorNumber) + QStringLiteral(")"),
                platform::MsgIcon::Information, platform::MsgButtons::OK, basGlobals::AppTitle);
        }
    } catch (const std::exception &e) {
        LogDebug(QStringLiteral("Question text link error: ") + runTimeError(e).description);
    }
}
