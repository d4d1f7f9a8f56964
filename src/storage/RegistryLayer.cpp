/*
 * Writes one registry string through the platform registry service and turns each failure into a
 * message naming the failed step and its code.
 */
#include "storage/RegistryLayer.h"

#include "platform/Services.h"

#include <exception>

bool SetRegString(platform::RegistryRoot root, const QString &keyPath, const QString &valueName,
                  const QString &data, QString *error) {
    QString message;
    bool ok = false;
    try {
        platform::Registry &registry = platform::registry();
        if (const int code = registry.createKey(root, keyPath); code != 0) {
            message = QStringLiteral("RegCreateKeyEx ") + keyPath + QStringLiteral(" failed (") +
                      QString::number(code) + QLatin1Char(')');
        } else if (const int code = registry.setString(root, keyPath, valueName, data); code != 0) {
            message = QStringLiteral("RegSetValueEx ") + keyPath + QLatin1Char('-') + valueName +
                      QStringLiteral(" failed (") + QString::number(code) + QLatin1Char(')');
        } else {
            ok = true;
        }
    } catch (const std::exception &e) {
        message = QStringLiteral("Error setting registry value ") + valueName +
                  QStringLiteral("\r\n") + QString::fromUtf8(e.what());
    }
    // When error is given it is always written, so success leaves it empty; a thrown
    // std::exception is caught and reported as false, with its text in the message.
    if (error)
        *error = message;
    return ok;
}
