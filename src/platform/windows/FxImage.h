#pragma once

#include "presentation/HotSpotRegions.h"

#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

class QGraphicsOpacityEffect;

namespace platform {

class FxImage;

// What a drag of a picture control carries: the control it started from.
class FxImageDragData : public QMimeData {
    Q_OBJECT

public:
    static const QString kFormat; // names the source control by its object name
    explicit FxImageDragData(FxImage *source);
    FxImage *source() const { return m_source.data(); }

private:
    QPointer<FxImage> m_source;
};

// The picture control: shows a PNG or BMP file, tells its size, and can bring a picture in
// with a transition (effect 0 = none) that reports effectFinished.
//
// Automatic drag: a control with dragAutomatic set is dragged by the mouse; a drop target
// raises dragDropped with the control the drag came from. From the keyboard, Space or Enter
// takes up a focused draggable control and Space or Enter on a focused drop target drops it
// there (Space or Enter on the taken control again puts it down); Delete or Backspace on a
// focused drop target raises clearRequested.
//
// Regions: with a region file given, a click raises regionClicked with the name of the region
// hit (empty when none). From the keyboard the picture shows a cross-hair that the arrow keys
// move (Shift: larger steps); Space or Enter clicks where it stands, exactly as the mouse
// would, and the description of the control names the region the cross-hair is in.
//
// Controls that take part in dragging or regions are reached with Tab only: a mouse click does
// not give them the focus, so a mouse user never sees the keyboard's marks.
class FxImage : public QLabel {
    Q_OBJECT

public:
    explicit FxImage(QWidget *parent = nullptr);

    // Loads a picture file (found without regard to letter case). False when it cannot be read.
    bool loadPicture(const QString &path);
    void clearPicture();
    // Shows the picture another control shows.
    void copyPictureFrom(const FxImage &other);
    QString picturePath() const { return m_path; }
    QSize pictureSize() const { return m_pixmap.size(); }
    bool hasPicture() const { return !m_pixmap.isNull(); }
    // The text the picture file carries about itself (its "Title", else its "Description"),
    // empty when it carries none; and its file name without the extension.
    QString pictureText() const { return m_text; }
    QString pictureFileTitle() const;
    // When set, the control is announced as "Picture: " and the picture's text, or its file
    // name when it carries no text, and follows every picture loaded.
    void setNamedAfterPicture(bool named);

    // The control's tag: a text the program keeps with it.
    QString tag() const;
    void setTag(const QString &tag);

    int effect() const { return m_effect; }
    void setEffect(int effect);
    bool isPlaying() const { return m_timer.isActive(); }

    void setDragAutomatic(bool automatic);
    bool dragAutomatic() const { return m_dragAutomatic; }
    void setDropTarget(bool target);
    bool isDropTarget() const { return m_dropTarget; }
    // The data a drag of this control carries; the caller owns it.
    FxImageDragData *createDragData();
    // The control taken up from the keyboard and not yet dropped, if any.
    static FxImage *takenUp();

    // Reads the region file (found without regard to letter case). False, and no regions,
    // when it cannot be read; lines that cannot be read are skipped.
    bool setRegionFile(const QString &path, QString *error = nullptr);
    void clearRegions();
    const HotSpotRegions &regions() const { return m_regions; }
    // The name of the region hit by the last click or arrow key; empty when it hit none.
    QString lastRegion() const { return m_lastRegion; }
    // The region at a point of the control, mapped to the picture's own pixels.
    QString regionAt(const QPoint &point) const;
    // The picture pixel under a point of the control (as the picture is drawn: aligned, or
    // stretched when the contents are scaled).
    QPoint picturePixelAt(const QPoint &point) const;
    // The keyboard's cross-hair, in the control's coordinates; shown while the control has the
    // focus from the keyboard.
    QPoint crossHair() const { return m_crossHair; }
    bool crossHairShown() const { return m_crossHairShown; }
    // Arrow steps of the cross-hair in pixels of the control: plain and with Shift.
    static constexpr int kCrossHairStep = 4;
    static constexpr int kCrossHairLargeStep = 20;

signals:
    void effectFinished();
    void dragDropped(platform::FxImage *source);
    void clearRequested();
    void regionClicked(const QString &name);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void tick();
    void updateFocusPolicy();
    bool acceptsDrag(const QMimeData *data) const;
    QRect pictureRect() const;
    void clickAt(const QPoint &point);
    void chooseRegion(const QString &name);
    void moveCrossHair(int dx, int dy);
    void followCrossHair();
    static void setTakenUp(FxImage *control);

    QPixmap m_pixmap;
    QString m_path;
    QString m_text;
    bool m_namedAfterPicture = false;
    int m_effect = 0;
    int m_step = 0;
    QTimer m_timer;
    QGraphicsOpacityEffect *m_opacity = nullptr;

    bool m_dragAutomatic = false;
    bool m_dropTarget = false;
    QPoint m_pressAt;
    bool m_pressed = false;
    bool m_dragging = false;

    HotSpotRegions m_regions;
    QString m_lastRegion;
    QPoint m_crossHair;
    bool m_crossHairShown = false;
    QString m_crossHairRegion; // the region the cross-hair is in, as last announced
    QString m_descriptionBeforeTakenUp;
};

} // namespace platform
