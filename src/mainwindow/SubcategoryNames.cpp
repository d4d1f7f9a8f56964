/*
 * Sorts subcategory names into three kinds and splits each one into the group it belongs to and
 * the part the list shows. GetSubCatType is the test every other function relies on. GetSubGroup
 * and GetSubPart2 cut a name according to its kind. SubcategoryGroups and InitialGroupIndex fill
 * the group selector and pick the entry to start on. SubcategoriesOfGroup then filters the rows
 * for the chosen group, matching each name against an upper-case "@GROUP@" key, which for kind 2
 * is swapped for the "C - " or "E - " prefix.
 */
#include "mainwindow/SubcategoryNames.h"

#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/VbText.h"

namespace {
const QString kClassroom = QStringLiteral("C - ");
const QString kExam = QStringLiteral("E - ");
const QString kMiscellaneous = QStringLiteral("<Miscellaneous>");
const QString kAll = QStringLiteral("<All>");
} // namespace

// Only the first "@" is tested. "@A@b" gives at 0 and 0 + 2 < 4, so kind 3. "ab@" gives at 2 and 4
// < 3 fails. "@abc" is also kind 3, even though no second "@" follows.
int GetSubCatType(const QString &name) {
    const qsizetype at = name.indexOf(QLatin1Char('@'));
    // "@" at 1-based position p with p + 1 below the length.
    if (at >= 0 && at + 2 < name.size())
        return 3;
    // The prefix test is case-sensitive, so "c - x" is kind 1.
    if (name.startsWith(kClassroom) || name.startsWith(kExam))
        return 2;
    return 1;
}

QString GetSubGroup(const QString &name) {
    switch (GetSubCatType(name)) {
    case 2:
        return name.left(4);
    case 3: {
        const qsizetype first = name.indexOf(QLatin1Char('@'));
        const qsizetype second = name.indexOf(QLatin1Char('@'), first + 1);
        // A kind-3 name with only one "@" logs the error and gives an empty group, so
        // SubcategoryGroups files it under <Miscellaneous>.
        if (second < 0) {
            LogDebug(QStringLiteral("Error in GetSubGroup") + basGlobals::BlankLine +
                     QStringLiteral("Invalid procedure call or argument"));
            return QString();
        }
        return name.mid(first + 1, second - first - 1);
    }
    default:
        return QString();
    }
}

QString GetSubPart2(const QString &name) {
    switch (GetSubCatType(name)) {
    case 2:
        return name.mid(4);
    case 3: {
        const qsizetype first = name.indexOf(QLatin1Char('@'));
        const qsizetype second = name.indexOf(QLatin1Char('@'), first + 1);
        // Without a second "@", the whole name is shown.
        return second < 0 ? name : name.mid(second + 1);
    }
    default:
        return name;
    }
}

QString SubcatDisplayName(const QString &name) {
    if (name.startsWith(kClassroom) || name.startsWith(kExam))
        return name.mid(4);
    return name;
}

void AddToComboNoDup(QStringList &items, const QString &text) {
    // Each append is a linear scan, and the first spelling added is the one kept.
    for (const QString &item : std::as_const(items)) {
        if (item.compare(text, Qt::CaseInsensitive) == 0)
            return;
    }
    items << text;
}

QStringList SubcategoryGroups(int kind, const QStringList &names) {
    QStringList groups;
    // Kind 2 always offers these two groups, whatever the names are. Kind 1 falls through and
    // returns an empty list.
    if (kind == 2)
        return {QStringLiteral("Classroom"), QStringLiteral("Exam")};
    if (kind == 3) {
        for (const QString &name : names) {
            const QString group = GetSubGroup(name);
            // Groups appear in the order they are first met. An empty group maps to
            // "<Miscellaneous>", so "@@x" and "@x" both land there.
            AddToComboNoDup(groups, group.isEmpty() ? kMiscellaneous : group);
        }
    }
    return groups;
}

int InitialGroupIndex(const QStringList &groups) {
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QString upper = vb::upper(groups.at(i));
        if (upper.contains(QStringLiteral("BOOK")) || upper.contains(QStringLiteral("EXAM")))
            return int(i);
    }
    // If no group mentions BOOK or EXAM, the first entry is used, and -1 when there is none. For
    // example, {"Classroom", "Exam"} gives 1.
    return groups.isEmpty() ? -1 : 0;
}

int ExamSubcategoryKind(const QList<SubcategoryRow> &rows) {
    for (const SubcategoryRow &row : rows) {
        const int kind = GetSubCatType(row.name);
        if (kind == 2 || kind == 3)
            return kind;
    }
    return 1;
}

QList<SubcategoryItem> SubcategoriesOfGroup(int kind, const QString &group,
                                            const QList<SubcategoryRow> &rows) {
    QList<SubcategoryItem> items;
    if (kind == 1) {
        for (const SubcategoryRow &row : rows)
            items << SubcategoryItem{row.name, row.groupId};
        return items;
    }
    // Group "Net" becomes key "@NET@", and the row "@net@Routing" matches through the
    // case-insensitive prefix test below, producing the item "Routing".
    QString key = vb::upper(QLatin1Char('@') + group + QLatin1Char('@'));
    if (kind == 2) {
        if (key == QStringLiteral("@CLASSROOM@"))
            key = kClassroom;
        else if (key == QStringLiteral("@EXAM@"))
            key = kExam;
    }
    const QString miscKey = vb::upper(QLatin1Char('@') + kMiscellaneous + QLatin1Char('@'));
    const QString allKey = vb::upper(QLatin1Char('@') + kAll + QLatin1Char('@'));
    for (const SubcategoryRow &row : rows) {
        // Miscellaneous items keep the full name, because a name with no group has no separate
        // part to show.
        if (key == miscKey) {
            if (GetSubGroup(row.name).isEmpty())
                items << SubcategoryItem{row.name, row.groupId};
        } else if (key == allKey) {
            // "<All>" takes every row, whatever its group.
            items << SubcategoryItem{GetSubPart2(row.name), row.groupId};
        } else if (row.name.startsWith(key, Qt::CaseInsensitive)) {
            items << SubcategoryItem{GetSubPart2(row.name), row.groupId};
        }
    }
    return items;
}
