/*
 * Sets up the grey look and the fixed placement that the question information and score windows
 * share. The constructor makes the dialog modal, copies the question window's icon and builds a
 * small gradient picture. paintEvent stretches that picture over the whole window. event() moves
 * the window on every show and every activation: place() puts it at the question window's position
 * plus the twip offset. captionLabel and numberLabel create the labels, with their geometry given
 * in twips.
 */
#include "results/windows/QuestionFigureWindow.h"

#include "documents/windows/HelpKey.h"
#include "platform/Twips.h"
#include "platform/windows/Controls.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

using platform::twipsToPixels;

namespace {

QFont boldFont(double size) {
    return platform::windowFont(QStringLiteral("MS Sans Serif"), size, true);
}

// The background: light grey shading into a paler grey, stretched over the whole window.
QPixmap backgroundPicture() {
    // 64 by 64 pixels is enough, because paintEvent stretches the picture with smooth scaling to
    // whatever size the window has.
    QPixmap picture(64, 64);
    QPainter painter(&picture);
    QLinearGradient shade(0, 0, 64, 64);
    shade.setColorAt(0, QColor(0xE8, 0xE8, 0xE8));
    shade.setColorAt(1, QColor(0xC0, 0xC0, 0xC0));
    painter.fillRect(picture.rect(), shade);
    return picture;
}

} // namespace

QuestionFigureWindow::QuestionFigureWindow(QWidget *questionWindow, const QPoint &offset,
                                           Qt::WindowFlags flags)
    : QDialog(questionWindow, flags)
    , m_questionWindow(questionWindow)
    , m_offset(offset) {
    setModal(true);
    // Texts are kept readable on the darker end of the background picture.
    platform::setBackgroundColour(this, QColor(0xC0, 0xC0, 0xC0));
    setAutoFillBackground(true);
    // Without a question window the dialog keeps its own icon, and place() never moves it.
    if (questionWindow)
        setWindowIcon(questionWindow->windowIcon());
    m_background = backgroundPicture();
    HelpKeyFilter::install(this);
}

QLabel *QuestionFigureWindow::captionLabel(const QString &name, const QString &text,
                                           const QRect &r) {
    auto *label = new QLabel(text, this);
    label->setObjectName(name);
    label->setFont(boldFont(9.75));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(twipsToPixels(r.x()), twipsToPixels(r.y()), twipsToPixels(r.width()),
                       twipsToPixels(r.height()));
    return label;
}

QLabel *QuestionFigureWindow::numberLabel(const QString &name, const QRect &r,
                                          const QLabel *caption) {
    // The number label starts as a caption label with no text, then gets a larger font and centred
    // text; caption must not be null because its text is read.
    QLabel *label = captionLabel(name, QString(), r);
    label->setFont(boldFont(12));
    label->setAlignment(Qt::AlignCenter);
    label->setAccessibleDescription(caption->text());
    return label;
}

bool QuestionFigureWindow::event(QEvent *event) {
    // Placing on activation as well as on show means the window follows the question window
    // whenever it is brought forward again.
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
        place();
    return QDialog::event(event);
}

void QuestionFigureWindow::paintEvent(QPaintEvent *event) {
    // The base paint runs first; the picture then covers the whole client area, and the child
    // labels are painted on top of it.
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_background);
}

void QuestionFigureWindow::place() {
    // The QPointer becomes null once the question window is deleted; after that the window stays
    // where it last was.
    if (!m_questionWindow)
        return;
    move(m_questionWindow->pos() +
         QPoint(twipsToPixels(m_offset.x()), twipsToPixels(m_offset.y())));
}
