#pragma once

#include <QLabel>
#include <QPixmap>
#include <QTimer>

class QGraphicsOpacityEffect;

namespace platform {

// The picture control: shows a PNG or BMP file, tells its size, and can bring a picture in
// with a transition (effect 0 = none) that reports effectFinished.
class FxImage : public QLabel {
    Q_OBJECT

public:
    explicit FxImage(QWidget *parent = nullptr);

    // Loads a picture file (found without regard to letter case). False when it cannot be read.
    bool loadPicture(const QString &path);
    void clearPicture();
    QString picturePath() const { return m_path; }
    QSize pictureSize() const { return m_pixmap.size(); }
    bool hasPicture() const { return !m_pixmap.isNull(); }

    int effect() const { return m_effect; }
    void setEffect(int effect);
    bool isPlaying() const { return m_timer.isActive(); }

signals:
    void effectFinished();

private:
    void tick();

    QPixmap m_pixmap;
    QString m_path;
    int m_effect = 0;
    int m_step = 0;
    QTimer m_timer;
    QGraphicsOpacityEffect *m_opacity = nullptr;
};

} // namespace platform
