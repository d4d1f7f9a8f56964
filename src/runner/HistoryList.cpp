/*
 * Keeps an ordered list of up to 500 QIDs, each at most once. add searches linearly. A new QID is
 * appended with increment 0, and its increment is then raised to 1.
 */
#include "runner/HistoryList.h"

#include <algorithm>

bool HistoryList::add(qint32 qid) {
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
                              [qid](const Entry &entry) { return entry.QID == qid; });
    if (found == m_entries.end()) {
        if (m_entries.size() >= kCapacity)
            return false;
        m_entries.append({qid, 0});
        found = m_entries.end() - 1;
    }
    // Only a zero increment is raised, so adding a QID again leaves its increment unchanged.
    if (found->increment == 0)
        found->increment = 1;
    return true;
}

bool HistoryList::contains(qint32 qid) const {
    return std::any_of(m_entries.cbegin(), m_entries.cend(),
                       [qid](const Entry &entry) { return entry.QID == qid; });
}

QList<qint32> HistoryList::qids() const {
    QList<qint32> result;
    result.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        result.append(entry.QID);
    return result;
}
