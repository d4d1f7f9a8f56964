#pragma once

#include <QString>

// The testing mode of a question window.
enum class SessionType : qint16 { Exam = 4, Study = 8, Adaptive = 16, Flash = 20 };

// The mode chosen by the SIM value of WindowMessage: "TRUE" an exam, "ADAPTIVE" an adaptive
// exam, "FLASH" flash cards, anything else a study session.
SessionType SessionTypeFromSim(const QString &simValue);
