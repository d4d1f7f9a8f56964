#pragma once

#include "runner/HistoryList.h"
#include "runner/SessionType.h"

// What evaluating answers keeps for the whole session: the mode, the running counts of a study
// session and the asked and right lists that finishing writes to the history counters.
struct SessionTally {
    SessionType sessionType = SessionType::Study;
    // An exam or adaptive exam in review: answers are no longer recorded.
    bool inReview = false;
    qint16 answeredCount = 0;       // study: questions evaluated at least once
    qint16 firstTimeRightCount = 0; // study: questions right at their first evaluation
    HistoryList askedList;
    HistoryList rightList;

    void AddToAskedList(qint32 qid);
    void AddToRightList(qint32 qid);
};
