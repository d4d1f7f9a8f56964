// Drag-and-drop questions: rows of an item to drag, a slot to drop it into and a fixed target.
#include "runner/ExamResults.h"
#include "runner/windows/FrmQMultSim.h"

#include "platform/Twips.h"
#include "platform/windows/FxImage.h"
#include "presentation/PictureAnswerLayout.h"
#include "runner/QuestionTypes.h"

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

} // namespace

platform::FxImage *FrmQMultSim::dragDropPicture(int column, int row) {
    QList<platform::FxImage *> &list = column == 0 ? PicLAns : column == 1 ? PicMAns : PicRAns;
    const QString base = column == 0   ? QStringLiteral("PicLAns")
                         : column == 1 ? kSlotName
                                       : QStringLiteral("PicRAns");
    while (list.size() <= row) {
        const int index = int(list.size());
        auto *picture = new platform::FxImage(picBack);
        const QString name = base + QStringLiteral("(%1)").arg(index);
        picture->setObjectName(name);
        picture->setAccessibleName(name);
        picture->hide();
        if (column == 0)
            picture->setDragAutomatic(true);
        if (column == 1) {
            picture->setDropTarget(true);
            connect(picture, &platform::FxImage::dragDropped, this,
                    [this, index](platform::FxImage *source) { onSlotDropped(index, source); });
        }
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
    // Right as the results count it: a puzzle never answered is not right.
    showReviewResult(CountsRight(question));
    endAnswerLayout(question, index, y + 500);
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
}

void FrmQMultSim::showUserDragDrop() {
    const SessionQuestion &question = current();
    int y = m_dragFirstTop;
    for (int r = 0; r <= m_dragRowCount && r < PicMAns.size(); ++r) {
        const QString placed = question.PlacedItems[std::size_t(r)];
        showProgramPicture(PicMAns.at(r), placed.isEmpty() ? m_emptySlotPicture : placed);
        ArrangeDragDropRow(r, y);
    }
}
