#pragma once

#include <QString>
#include <array>
#include <vector>

// The question window's record of one question of a session. Texts marked "as stored" keep the
// database's scrambling and are unscrambled just before they are shown.
struct SessionQuestion {
    using Five = std::array<QString, 5>;

    // Drag and drop: the items in the order shown (a shuffle of PairItems), the item and the
    // fixed target of each row (upper case), and what the user dropped into each row's slot
    // (empty = nothing).
    Five DragItems;
    Five PairItems;
    Five PairTargets;
    Five PlacedItems;
    // Hot spot: the picture, its region file (both relative to the program folder) and the
    // region the user clicked last (empty = none).
    QString HotSpotPicture;
    QString HotSpotRegions;
    QString HotSpotChosen;

    qint32 QID = 0;
    QString Question;    // as stored
    QString Explanation; // as stored (plain)
    qint16 CorrectCode = 0;
    // Types 1, 2, 6: the answer texts in display order (0 = A ... 4 = E), as stored without
    // trailing scrambled line breaks. Types 4, 5: 0 = the answer pattern, 1 = the text the user
    // typed (plain), 2 = the model answer. Type 7: 0 = the correct region's name (plain).
    Five Answers;
    qint16 QTypeID = 0;
    bool Answered = false;
    qint16 UserCode = 0;
    qint32 TimesRight = 0; // as read at load time
    qint32 TimesAsked = 0;
    bool Marked = false;
    QString Bitmap;    // as stored; empty when the table has no such column
    QString Notes;     // empty when the table has no such column
    QString Web;       // unscrambled; empty when the table has no such column
    qint16 Points = 0; // adaptive exam only
};

// The records of a session at positions 1 to 500; position 0 is not used.
class SessionQuestions {
public:
    static constexpr int kMaxPosition = 500;

    SessionQuestions()
        : m_records(kMaxPosition + 1) {}

    static bool isPosition(int position) { return position >= 1 && position <= kMaxPosition; }
    // position must satisfy isPosition.
    SessionQuestion &operator[](int position) { return m_records[std::size_t(position)]; }
    const SessionQuestion &operator[](int position) const {
        return m_records[std::size_t(position)];
    }

private:
    std::vector<SessionQuestion> m_records;
};
