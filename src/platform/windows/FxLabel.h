#pragma once

#include <QLabel>
#include <QTimer>

class QGraphicsOpacityEffect;

namespace platform {

// The effects label: a label whose text arrives with a numbered transition. Effect 0 shows
// text at once; any other number plays one of the transitions and then reports
// effectFinished. The busy form cycles a short text until stopped.
class FxLabel : public QLabel {
    Q_OBJECT

public:
    enum Transition { None = 0, TypeOn = 1, FadeIn = 2, SlideIn = 3, Reveal = 4 };

    explicit FxLabel(QWidget *parent = nullptr);

    int effect() const { return m_effect; }
    void setEffect(int effect);
    // Shows text with the current effect.
    void setCaption(const QString &text);
    QString caption() const { return m_caption; }
    bool isPlaying() const { return m_timer.isActive(); }
    // Ends a running transition at once, showing the whole caption.
    void stopEffect();
    // The transition an effect number plays (numbers beyond the named ones wrap around).
    static Transition transitionOf(int effect);

    void setBusy(bool busy);

signals:
    void effectFinished();

private:
    void tick();
    void finish();

    int m_effect = 0;
    QString m_caption;
    QTimer m_timer;
    int m_step = 0;
    int m_steps = 0;
    bool m_busy = false;
    QGraphicsOpacityEffect *m_opacity = nullptr;
};

} // namespace platform
