#pragma once

#include <QLabel>
#include <QTimer>

class QGraphicsOpacityEffect;

namespace platform {

// The effects label: a label whose text arrives with a numbered transition. Effect 0 shows
// text at once; any other number plays one of the transitions and then reports
// effectFinished. Its accessible name is always the whole caption. The effect in force when a
// caption is set is the one that caption plays: turning the effect off afterwards does not cut it
// short. The busy form cycles a short text until stopped.
class FxLabel : public QLabel {
    Q_OBJECT

public:
    enum Transition {
        None = 0,
        TypeOn = 1,
        FadeIn = 2,
        SlideIn = 3,
        Reveal = 4,
        DropIn = 5,
        CenterOut = 6
    };

    explicit FxLabel(QWidget *parent = nullptr);

    int effect() const { return m_effect; }
    void setEffect(int effect);
    // Shows text with the current effect.
    void setCaption(const QString &text);
    QString caption() const { return m_caption; }
    bool isPlaying() const { return m_timer.isActive(); }
    // Ends a running transition at once, showing the whole caption.
    void stopEffect();
    // The transition an effect number plays. The six codes the credits cycle through (50, 112,
    // 113, 85, 100, 49) each have their own; other numbers wrap around the six.
    static Transition transitionOf(int effect);
    // Milliseconds between two steps of a transition.
    int effectDelay() const { return m_timer.interval(); }

    void setBusy(bool busy);

signals:
    void effectFinished();

private:
    void tick();
    void finish();

    int m_effect = 0;
    Transition m_playing = None;
    QString m_caption;
    QTimer m_timer;
    int m_step = 0;
    int m_steps = 0;
    bool m_busy = false;
    QGraphicsOpacityEffect *m_opacity = nullptr;
};

} // namespace platform
