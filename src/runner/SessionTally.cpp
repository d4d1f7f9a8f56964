#include "runner/SessionTally.h"

#include "storage/DebugLog.h"

// A session holds at most 500 questions, so a full list means a fault elsewhere; the counters
// of the questions already listed are still worth writing.
void SessionTally::AddToAskedList(qint32 qid) {
    if (!askedList.add(qid))
        LogDebug(QStringLiteral("Error in AddToAskedList: Subscript out of range"));
}

void SessionTally::AddToRightList(qint32 qid) {
    if (!rightList.add(qid))
        LogDebug(QStringLiteral("Error in AddToRightList: Subscript out of range"));
}
