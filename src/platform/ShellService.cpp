#include "platform/ShellService.h"

namespace platform {

QString quoteArgument(const QString &argument) {
    // Inside quotes, three quotes in a row stand for one quote character.
    QString quoted = argument;
    quoted.replace(u'"', QStringLiteral("\"\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace platform
