#pragma once

#include <QList>

// The QIDs whose history counter (times asked or times right) is raised when the session ends.
// Each QID appears once, in the order it was first added; its increment is 1 once it exists.
class HistoryList {
public:
    static constexpr int kCapacity = 500;

    struct Entry {
        qint32 QID = 0;
        qint16 increment = 0;
        bool operator==(const Entry &) const = default;
    };

    // Adds qid unless it is there already. False when the list is full and qid is new.
    bool add(qint32 qid);
    bool contains(qint32 qid) const;
    const QList<Entry> &entries() const { return m_entries; }
    QList<qint32> qids() const;
    void clear() { m_entries.clear(); }

private:
    QList<Entry> m_entries;
};
