#pragma once

#include "platform/Registry.h"

#include <QString>

// Creates or opens keyPath under root and writes a string value (an empty value name writes
// the key's default value). On failure *error holds the registry error text.
bool SetRegString(platform::RegistryRoot root, const QString &keyPath, const QString &valueName,
                  const QString &data, QString *error);
