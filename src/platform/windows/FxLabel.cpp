/*
 * A QLabel whose caption arrives through a timed transition. setCaption picks the transition from
 * the current effect number, runs the first step at once and starts a 30 ms timer. tick advances
 * one step and calls finish at the last step; finish shows the whole caption, resets opacity and
 * margins and emits effectFinished. Busy mode shares the same timer and m_step to cycle trailing
 * dots, and setBusy(false) restores the caption without emitting anything.
 */
#include "platform/windows/FxLabel.h"

#include <QGraphicsOpacityEffect>

namespace platform {

FxLabel::FxLabel(QWidget *parent)
    : QLabel(parent) {
    m_timer.setInterval(30);
    connect(&m_timer, &QTimer::timeout, this, &FxLabel::tick);
}

FxLabel::Transition FxLabel::transitionOf(int effect) {
    if (effect <= 0)
        return None;
    // Maps every positive number onto 1..4. Example: 5 gives (4 % 4) + 1 = 1, TypeOn; 50 gives (49
    // % 4) + 1 = 2, FadeIn.
    return Transition((effect - 1) % 4 + 1);
}

void FxLabel::setEffect(int effect) {
    m_effect = effect;
    // Effect 0 ends a running transition (not the busy cycle) at once, through finish, so
    // effectFinished is still emitted.
    if (effect == 0 && m_timer.isActive() && !m_busy)
        finish();
}

void FxLabel::setCaption(const QString &text) {
    m_caption = text;
    // A new caption leaves busy mode.
    m_busy = false;
    // A screen reader hears the whole caption, not the part a transition shows so far.
    setAccessibleName(text);
    const Transition transition = transitionOf(m_effect);
    m_playing = transition;
    // Hidden or effect-free, the text shows at once with opacity and margins undone, and no
    // effectFinished is emitted.
    if (transition == None || !isVisible()) {
        m_timer.stop();
        setText(text);
        if (m_opacity)
            m_opacity->setOpacity(1.0);
        setContentsMargins(0, 0, 0, 0);
        return;
    }
    m_step = 0;
    // TypeOn takes one tick per character; the others take 20 ticks, about 600 ms. An empty TypeOn
    // caption has 0 steps and shows at once without effectFinished.
    m_steps = transition == TypeOn ? int(text.size()) : 20;
    if (m_steps <= 0) {
        setText(text);
        return;
    }
    if (transition == FadeIn && !m_opacity) {
        m_opacity = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(m_opacity);
    }
    // The first step shows immediately instead of after the first 30 ms interval.
    tick();
    m_timer.start();
}

void FxLabel::tick() {
    if (m_busy) {
        static const QString dots[] = {QStringLiteral("."), QStringLiteral(".."),
                                       QStringLiteral("...")};
        // m_step cycles the suffix ".", "..", "..." one tick at a time.
        setText(m_caption + dots[m_step++ % 3]);
        return;
    }
    ++m_step;
    const double progress = double(m_step) / m_steps;
    switch (m_playing) {
    case TypeOn:
        setText(m_caption.left(m_step));
        break;
    case FadeIn:
        setText(m_caption);
        if (m_opacity)
            m_opacity->setOpacity(progress);
        break;
    case SlideIn:
        setText(m_caption);
        // The left margin shrinks from the full width to 0, pushing the text in from the right.
        setContentsMargins(int(width() * (1.0 - progress)), 0, 0, 0);
        break;
    case Reveal:
        setText(m_caption.left(int(m_caption.size() * progress)));
        break;
    case DropIn:
        setText(m_caption);
        setContentsMargins(0, 0, 0, int(height() * (1.0 - progress)));
        break;
    case CenterOut: {
        // Example: a 10-character caption at progress 0.4 shows 4 characters from index (10 - 4) /
        // 2 = 3.
        const qsizetype shown = qsizetype(m_caption.size() * progress);
        const qsizetype from = (m_caption.size() - shown) / 2;
        setText(m_caption.mid(from, shown));
        break;
    }
    case None:
        break;
    }
    if (m_step >= m_steps)
        finish();
}

void FxLabel::stopEffect() {
    if (m_timer.isActive())
        finish();
}

void FxLabel::finish() {
    m_timer.stop();
    m_busy = false;
    setText(m_caption);
    setContentsMargins(0, 0, 0, 0);
    if (m_opacity)
        m_opacity->setOpacity(1.0);
    emit effectFinished();
}

void FxLabel::setBusy(bool busy) {
    if (busy) {
        m_busy = true;
        m_step = 0;
        tick();
        m_timer.start();
    } else if (m_busy) {
        m_busy = false;
        m_timer.stop();
        setText(m_caption);
    }
}

} // namespace platform
