// Drag-and-drop questions: rows of an item to drag, a slot to drop it into and a fixed target.
#include "runner/ExamResults.h"
#include "runner/windows/FrmQMultSim.h"

#include "platform/Twips.h"
#include "platform/windows/Accessibility.h"
#include "platform/windows/FxImage.h"
#include "presentation/PictureAnswerLayout.h"
#include "runner/QuestionTypes.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>

using platform::pixelsToTwips;
using platform::twipsToPixels;

namespace {

const QString kSlotName = QStringLiteral("PicMAns");

QSize twipsSize(const QWidget *widget) {
    return QSize(pixelsToTwips(widget->width()), pixelsToTwips(widget->height()));
}

// A control array element's name without its index: "PicMAns(2)" is a "PicMAns".
QString controlName(const QObject *control) {
    const QString name = control->objectName();
    const qsizetype open = name.indexOf(QLatin1Char('('));
    return open < 0 ? name : name.left(open);
}

// An item or a target is called by the text its picture carries, else by its kind and row; a
// picture without text at least gives its file name.
void nameRowPicture(platform::FxImage *picture, const QString &kind, int row) {
    const QString text = picture->pictureText();
    platform::setSpokenName(
        picture, text.isEmpty() ? kind + QLatin1Char(' ') + QString::number(row + 1) : text);
    if (picture != platform::FxImage::takenUp())
        platform::setSpokenDescription(picture, text.isEmpty() && picture->hasPicture()
                                                    ? QStringLiteral("Picture: ") +
                                                          picture->pictureFileTitle()
                                                    : QString());
}

} // namespace

platform::FxImage *FrmQMultSim::dragDropPicture(int column, int row) {
    QList<platform::FxImage *> &list = column == 0 ? PicLAns : column == 1 ? PicMAns : PicRAns;
    const QString base = column == 0   ? QStringLiteral("PicLAns")
                         : column == 1 ? kSlotName
                                       : QStringLiteral("PicRAns");
    while (list.size() <= row) {
        const int index = int(list.size());
        auto *picture = new platform::FxImage(picBack);
        picture->setObjectName(base + QStringLiteral("(%1)").arg(index));
        picture->setAccessibleName((column == 0   ? QStringLiteral("Item ")
                                    : column == 1 ? QStringLiteral("Slot ")
                                                  : QStringLiteral("Target ")) +
                                   QString::number(index + 1));
        picture->hide();
        if (column == 0)
            picture->setDragAutomatic(true);
        if (column == 1) {
            picture->setDropTarget(true);
            connect(picture, &platform::FxImage::dragDropped, this,
                    [this, index](platform::FxImage *source) { onSlotDropped(index, source); });
            connect(picture, &platform::FxImage::clearRequested, this,
                    [this, index] { onSlotCleared(index); });
        }
        // The arrow keys move between items and slots as they stand on the screen.
        if (column < 2)
            picture->installEventFilter(this);
        list.append(picture);
    }
    return list.at(row);
}

// Rows above 0 are loaded per question; the keyboard goes item, slot, next item, next slot.
void FrmQMultSim::loadDragDropRow(int row, bool shown) {
    platform::FxImage *item = dragDropPicture(0, row);
    platform::FxImage *slot = dragDropPicture(1, row);
    platform::FxImage *target = dragDropPicture(2, row);
    for (platform::FxImage *picture : {item, slot, target})
        picture->setVisible(shown);
    setTabOrder(item, slot);
    if (row > 0)
        setTabOrder(PicMAns.at(row - 1), item);
}

void FrmQMultSim::ClearDragDropControls() {
    for (QList<platform::FxImage *> *list : {&PicLAns, &PicMAns, &PicRAns}) {
        while (list->size() > 1)
            delete list->takeLast();
        if (list->isEmpty())
            continue;
        platform::FxImage *first = list->first();
        first->clearPicture();
        first->setTag(QString());
        first->hide();
        // An item taken up from the keyboard is put down; the next layout enables dragging.
        if (list == &PicLAns)
            first->setDragAutomatic(false);
    }
    CmdReset->hide();
}

void FrmQMultSim::LayoutDragDropQuestion(int index) {
    if (index == 0) {
        couldNotLocateQuestion();
        return;
    }
    const SessionQuestion &question = m_questions[index];
    const bool flash = m_sessionType == SessionType::Flash;
    m_emptySlotPicture = EmptySlotPicture(m_sessionType);
    cmdAnsw[5]->hide();
    PrepareAnswerControls(QType::DragAndDrop);
    m_dragRowCount = DragDropRowCount(question);
    // In flash cards the rows are laid out but stay hidden until the answer is revealed.
    for (int r = 0; r <= m_dragRowCount; ++r)
        loadDragDropRow(r, !flash);
    // After the exam the answer given is only looked at.
    for (platform::FxImage *item : PicLAns)
        item->setDragAutomatic(!inReview());
    CmdReset->setEnabled(!inReview());

    int y = LayoutQuestionText(TrimmedQuestionText(question.Question)) + 500;
    m_dragFirstTop = y;
    m_currentWebLinks = question.Web;
    for (int r = 0; r <= m_dragRowCount; ++r) {
        const std::size_t i = std::size_t(r);
        // Flash cards show each row's own item, so that the reveal shows matching rows.
        const QString item = flash ? question.PairItems[i] : question.DragItems[i];
        showProgramPicture(PicLAns.at(r), item);
        PicLAns.at(r)->setTag(item);
        showProgramPicture(PicRAns.at(r), question.PairTargets[i]);
        const QString placed = question.PlacedItems[i];
        showProgramPicture(PicMAns.at(r), placed.isEmpty() ? m_emptySlotPicture : placed);
        ArrangeDragDropRow(r, y);
    }
    VScroll1->setVisible(y > viewportHeightTwips());
    nameDragDropRows();
    // Right as the results count it: a puzzle never answered is not right.
    showReviewResult(CountsRight(question));
    endAnswerLayout(question, index, y + 500);
}

void FrmQMultSim::nameDragDropRows() {
    for (int r = 0; r <= m_dragRowCount && r < PicMAns.size(); ++r) {
        nameRowPicture(PicLAns.at(r), QStringLiteral("Item"), r);
        nameRowPicture(PicRAns.at(r), QStringLiteral("Target"), r);
    }
    // A slot says what it shows: the item whose picture it shows, or nothing.
    for (int r = 0; r <= m_dragRowCount && r < PicMAns.size(); ++r) {
        const platform::FxImage *slot = PicMAns.at(r);
        QString holds = QStringLiteral("Empty");
        for (const platform::FxImage *item : std::as_const(PicLAns)) {
            if (slot->hasPicture() && item->picturePath() == slot->picturePath()) {
                holds = item->accessibleName();
                break;
            }
        }
        platform::setSpokenDescription(PicMAns.at(r), holds);
    }
}

bool FrmQMultSim::dragDropKey(QObject *watched, QKeyEvent *event) {
    auto *picture = qobject_cast<platform::FxImage *>(watched);
    if (!picture || event->modifiers() & ~Qt::KeypadModifier)
        return false;
    const qsizetype itemRow = PicLAns.indexOf(picture);
    const qsizetype slotRow = PicMAns.indexOf(picture);
    if (itemRow < 0 && slotRow < 0)
        return false;
    const bool item = itemRow >= 0;
    const int row = int(item ? itemRow : slotRow);
    QWidget *next = nullptr;
    switch (event->key()) {
    case Qt::Key_Right:
        next = item ? PicMAns.value(row) : nullptr;
        break;
    case Qt::Key_Left:
        next = item ? nullptr : PicLAns.value(row);
        break;
    case Qt::Key_Up:
        next = row > 0 ? (item ? PicLAns : PicMAns).value(row - 1) : nullptr;
        break;
    case Qt::Key_Down:
        next = row < m_dragRowCount ? (item ? PicLAns : PicMAns).value(row + 1) : nullptr;
        break;
    default:
        return false;
    }
    if (next && next->isVisible() && next->focusPolicy() & Qt::TabFocus)
        next->setFocus(Qt::TabFocusReason);
    return true;
}

void FrmQMultSim::ArrangeDragDropRow(int row, int &y) {
    if (row < 0 || row >= PicLAns.size() || row >= PicMAns.size() || row >= PicRAns.size())
        return;
    platform::FxImage *left = PicLAns.at(row);
    platform::FxImage *middle = PicMAns.at(row);
    platform::FxImage *right = PicRAns.at(row);
    const DragDropRowPlaces places =
        ArrangeDragDropRowPlaces(twipsSize(left), twipsSize(middle), twipsSize(right), y);
    left->move(twipsToPixels(places.left.x()), twipsToPixels(places.left.y()));
    middle->move(twipsToPixels(places.middle.x()), twipsToPixels(places.middle.y()));
    right->move(twipsToPixels(places.right.x()), twipsToPixels(places.right.y()));
    y = places.nextY;
    VScroll1->setVisible(y > viewportHeightTwips());
    picBack->resize(picBack->width(), twipsToPixels(y + 500));
}

void FrmQMultSim::onSlotDropped(int row, platform::FxImage *source) {
    // A slot dropped onto a slot changes nothing; after an exam the answer stays as given.
    if (!source || controlName(source) == kSlotName || inReview())
        return;
    if (!SessionQuestions::isPosition(m_position) || current().QTypeID != QType::DragAndDrop ||
        row > m_dragRowCount || row >= PicMAns.size())
        return;
    platform::FxImage *slot = PicMAns.at(row);
    current().PlacedItems[std::size_t(row)] = source->tag();
    slot->copyPictureFrom(*source);
    slot->resize(slot->pictureSize());
    const int width = pixelsToTwips(source->pictureSize().width());
    slot->move(twipsToPixels(DroppedSlotLeft(width)), PicLAns.at(row)->y());
    PicRAns.at(row)->move(twipsToPixels(DroppedTargetLeft(width)), PicRAns.at(row)->y());
    m_answerShown = false;
    nameDragDropRows();
}

// The keyboard's way to take an item out of one slot: the slot shows empty again, as after
// Reset All, and the rest of the answer stays.
void FrmQMultSim::onSlotCleared(int row) {
    if (inReview() || !SessionQuestions::isPosition(m_position) ||
        current().QTypeID != QType::DragAndDrop || row > m_dragRowCount || row >= PicMAns.size())
        return;
    current().PlacedItems[std::size_t(row)].clear();
    showProgramPicture(PicMAns.at(row), m_emptySlotPicture);
    const int top =
        pixelsToTwips(std::min({PicLAns.at(row)->y(), PicMAns.at(row)->y(), PicRAns.at(row)->y()}));
    const DragDropRowPlaces places = ArrangeDragDropRowPlaces(
        twipsSize(PicLAns.at(row)), twipsSize(PicMAns.at(row)), twipsSize(PicRAns.at(row)), top);
    PicLAns.at(row)->move(twipsToPixels(places.left.x()), twipsToPixels(places.left.y()));
    PicMAns.at(row)->move(twipsToPixels(places.middle.x()), twipsToPixels(places.middle.y()));
    PicRAns.at(row)->move(twipsToPixels(places.right.x()), twipsToPixels(places.right.y()));
    m_answerShown = false;
    nameDragDropRows();
}

void FrmQMultSim::onResetAll() {
    if (inReview() || !SessionQuestions::isPosition(m_position) ||
        current().QTypeID != QType::DragAndDrop)
        return;
    int y = m_dragFirstTop;
    for (int r = 0; r <= m_dragRowCount && r < PicMAns.size(); ++r) {
        showProgramPicture(PicMAns.at(r), m_emptySlotPicture);
        current().PlacedItems[std::size_t(r)].clear();
        ArrangeDragDropRow(r, y);
    }
    m_answerShown = false;
    nameDragDropRows();
    picBack->update();
}

// Flash cards show every row's item and target; elsewhere every slot shows its own row's item,
// and outside review that counts as placed, as the boxes a reveal ticks count as chosen.
void FrmQMultSim::showCorrectDragDrop() {
    SessionQuestion &question = current();
    if (m_sessionType == SessionType::Flash) {
        for (int r = 0; r <= m_dragRowCount && r < PicLAns.size(); ++r) {
            PicLAns.at(r)->show();
            PicRAns.at(r)->show();
        }
        return;
    }
    const bool review = inReview();
    int y = m_dragFirstTop;
    for (int r = 0; r <= m_dragRowCount && r < PicMAns.size(); ++r) {
        const QString item = question.PairItems[std::size_t(r)];
        showProgramPicture(PicMAns.at(r), item);
        if (!review)
            question.PlacedItems[std::size_t(r)] = item;
        ArrangeDragDropRow(r, y);
    }
    nameDragDropRows();
}

void FrmQMultSim::showUserDragDrop() {
    const SessionQuestion &question = current();
    int y = m_dragFirstTop;
    for (int r = 0; r <= m_dragRowCount && r < PicMAns.size(); ++r) {
        const QString placed = question.PlacedItems[std::size_t(r)];
        showProgramPicture(PicMAns.at(r), placed.isEmpty() ? m_emptySlotPicture : placed);
        ArrangeDragDropRow(r, y);
    }
    nameDragDropRows();
}
