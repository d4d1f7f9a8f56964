// Web simulation questions: the exam's own web page in the embedded browser, in place of the
// content area. The page is not scored.
#include "runner/windows/FrmQMultSim.h"

#include "platform/Services.h"
#include "platform/windows/BusyCursor.h"
#include "platform/windows/FxImage.h"
#include "presentation/WebSimulation.h"
#include "runner/windows/ClickLabel.h"
#include "runner/windows/WebSimPane.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

// The pane is created on first use only. If creation fails, m_webSimMissing makes every later call
// return null without showing the message again.
WebSimPane *FrmQMultSim::webSimPane() {
    if (m_webSim || m_webSimMissing)
        return m_webSim;
    QString error;
    m_webSim = WebSimPane::create(Frame3D1, picWindow, &error);
    if (!m_webSim) {
        m_webSimMissing = true;
        LogDebug(QStringLiteral("Web browser: ") + error);
        platform::msgBox(QStringLiteral("Web simulation questions need the embedded browser "
                                        "component, which is not installed."),
                         platform::MsgIcon::Exclamation, platform::MsgButtons::OK,
                         basGlobals::AppTitle);
        return nullptr;
    }
    // wbMain is the browser widget that ShowWebControl shows, hides and raises.
    wbMain = m_webSim->widget();
    return m_webSim;
}

// An index that is not a valid position does nothing. The common question fields are set first,
// and the page is shown and loaded only if a browser is available.
void FrmQMultSim::FillFieldsWebSim(int index) {
    if (!SessionQuestions::isPosition(index))
        return;
    const SessionQuestion &question = m_questions[index];
    // What every question display sets; a web simulation has no instruction and no result.
    TxtQType->clear();
    cmdCaseStudy->hide();
    CmdReset->hide();
    m_currentWebLinks = question.Web;
    ChkMark->setChecked(question.Marked);
    setQuestionDependentButtons(question);
    if (inReview())
        SetResultLabel(QString());
    // In an adaptive session that is not in review, Back keeps its current state; otherwise it is
    // disabled only on question 1.
    if (m_sessionType != SessionType::Adaptive || inReview())
        CmdBack->setEnabled(index != 1);

    cmdDisplay->hide();
    // Your Answer is disabled because the page is not scored.
    CmdYourAnswer->setEnabled(false);
    // Without a browser, the fields above stay set and the content area is not covered.
    if (!webSimPane())
        return;
    ShowWebControl(true);
    LogDebug(QStringLiteral("Before ShowWebControl"));
    LogDebug(QStringLiteral("Before FillWebControl"));
    FillWebControl(index);
    LogDebug(QStringLiteral("After FillWebControl"));
}

// Does nothing when the state would not change or there is no pane. This keeps a second show from
// replacing the saved visibility with all-hidden states.
void FrmQMultSim::ShowWebControl(bool show) {
    if (show == m_webShown || !m_webSim)
        return;
    if (show) {
        // QList::value returns null for a missing entry; null widgets are skipped below.
        QList<QWidget *> covered{lbl.value(0), picBack, picWindow, VScroll1, pic.value(0)};
        for (int i = 0; i < 5; ++i)
            covered << OpAnsw[std::size_t(i)] << ChkAnsw[std::size_t(i)] << cmdAnsw[std::size_t(i)];
        m_coveredByWeb.clear();
        for (QWidget *widget : covered) {
            if (!widget)
                continue;
            // isHidden is saved instead of isVisible, so the saved state does not depend on
            // whether the window itself is shown at that moment.
            m_coveredByWeb.append({widget, !widget->isHidden()});
            widget->hide();
        }
        wbMain->show();
        // Raising puts the browser above the sibling widgets in its area.
        wbMain->raise();
    } else {
        wbMain->hide();
        // The content area comes back as it was; the next layout sets it for its question.
        for (const auto &[widget, visible] : std::as_const(m_coveredByWeb)) {
            if (widget)
                widget->setVisible(visible);
        }
        m_coveredByWeb.clear();
    }
    m_webShown = show;
}

// The address comes from the question text; an empty address is logged with the QID and nothing is
// loaded.
void FrmQMultSim::FillWebControl(int index) {
    if (!SessionQuestions::isPosition(index) || !m_webSim)
        return;
    // The busy cursor stays until Load returns.
    platform::BusyCursor busy;
    const QUrl address = WebSimAddress(m_questions[index].Question);
    if (address.isEmpty()) {
        LogDebug(QStringLiteral("Web simulation without a page: QID#") +
                 QString::number(m_questions[index].QID));
        return;
    }
    m_webSim->loader().Load(address);
}
