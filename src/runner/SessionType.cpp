/*
 * Maps the SIM value of WindowMessage to a session mode, falling back to study for any unmatched
 * or empty value.
 */
#include "runner/SessionType.h"

SessionType SessionTypeFromSim(const QString &simValue) {
    if (simValue == QStringLiteral("TRUE"))
        return SessionType::Exam;
    if (simValue == QStringLiteral("ADAPTIVE"))
        return SessionType::Adaptive;
    if (simValue == QStringLiteral("FLASH"))
        return SessionType::Flash;
    return SessionType::Study;
}
