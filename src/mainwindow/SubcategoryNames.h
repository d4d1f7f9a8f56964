#pragma once

#include <QString>
#include <QStringList>

// Subcategory names carry their grouping in the name itself:
//   kind 1, plain: the whole name is shown;
//   kind 2, "C - name" (classroom) or "E - name" (final exam), case matters;
//   kind 3, "@group@name".

int GetSubCatType(const QString &name);
// "C - "/"E - " for kind 2, the text between the two "@" for kind 3, empty otherwise.
QString GetSubGroup(const QString &name);
// The part shown in the list: after the prefix, after the second "@", or the whole name.
QString GetSubPart2(const QString &name);
// The name without a leading "C - " or "E - ".
QString SubcatDisplayName(const QString &name);
// Appends text unless an item equal to it without regard to case is already there.
void AddToComboNoDup(QStringList &items, const QString &text);

// The items of the group selector for an exam of the given kind, and the one to start on.
QStringList SubcategoryGroups(int kind, const QStringList &names);
int InitialGroupIndex(const QStringList &groups);

struct SubcategoryItem {
    QString text;
    int groupId = 0;
    bool operator==(const SubcategoryItem &) const = default;
};
struct SubcategoryRow {
    int groupId = 0;
    QString name;
};
// The exam's kind: that of the first row of kind 2 or 3, else 1.
int ExamSubcategoryKind(const QList<SubcategoryRow> &rows);
// The list items shown for one group (unsorted; the list sorts itself).
QList<SubcategoryItem> SubcategoriesOfGroup(int kind, const QString &group,
                                            const QList<SubcategoryRow> &rows);
