#pragma once

#include "platform/VbError.h"

#include <QString>
#include <exception>
#include <new>

// An unexpected failure as the launcher's routines report it: a number and a description.
struct RunTimeError {
    int number;
    QString description;
};

inline RunTimeError runTimeError(const std::exception &e) {
    if (const auto *vb = dynamic_cast<const platform::VbError *>(&e))
        return {vb->number(), vb->description()};
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return {7, QStringLiteral("Out of memory")};
    return {51, QString::fromUtf8(e.what())};
}
