#pragma once

#include <QString>
#include <exception>

namespace platform {

// An error the way the program reports it: a number, the routine it came from and a text.
// Thrown only for unexpected failures that end up in a routine's own error box.
class VbError : public std::exception {
public:
    VbError(int number, QString description, QString source = QString())
        : m_number(number)
        , m_description(std::move(description))
        , m_source(std::move(source))
        , m_what(m_description.toUtf8()) {}
    int number() const { return m_number; }
    const QString &description() const { return m_description; }
    const QString &source() const { return m_source; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_description;
    QString m_source;
    QByteArray m_what;
};

} // namespace platform
