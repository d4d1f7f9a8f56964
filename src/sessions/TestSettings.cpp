/*
 * Turns a difficulty settings text into its numbered levels, and turns the chosen levels back into
 * a parenthesised priority list.
 */
#include "sessions/TestSettings.h"

#include "storage/ParameterString.h"

#include <QStringList>

// A missing or non-positive NumLevels gives an empty list.
QList<DifficultyLevel> DifficultyLevels(const QString &settings) {
    QList<DifficultyLevel> levels;
    const int count = GetParamInt(settings, QStringLiteral("NumLevels"));
    for (int i = 1; i <= count; ++i)
        levels << DifficultyLevel{i, GetParam(settings, QStringLiteral("Text%1").arg(i)),
                                  GetParam(settings, QStringLiteral("NumGroup%1").arg(i))};
    return levels;
}

// For example, levels whose numGroup values are "1" and "2,3" give "(1,2,3)".
QString PriorityList(const QList<DifficultyLevel> &taken) {
    QStringList groups;
    for (const DifficultyLevel &level : taken)
        groups << level.numGroup;
    return QLatin1Char('(') + groups.join(QLatin1Char(',')) + QLatin1Char(')');
}
