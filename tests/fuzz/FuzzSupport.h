#pragma once

// What every fuzz target shares: the input cut into fields, quiet and repeatable platform
// services, and a check that stops the run with a message when a property does not hold.

#include "platform/Services.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

// The input's fields, separated by NUL bytes; missing fields are empty.
class Fields {
public:
    Fields(const uint8_t *data, size_t size)
        : m_parts(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size))
                      .split('\0')) {}
    QByteArray bytes(int i) const { return i < m_parts.size() ? m_parts.at(i) : QByteArray(); }
    QString text(int i) const { return QString::fromUtf8(bytes(i)); }
    // The field as UTF-16 code units: any QString, half surrogate pairs included.
    QString units(int i) const {
        const QByteArray raw = bytes(i);
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(raw.constData()),
                                  raw.size() / 2);
    }
    // A small number taken from the first byte of the field.
    int number(int i, int modulo) const {
        const QByteArray raw = bytes(i);
        return raw.isEmpty() ? 0 : static_cast<unsigned char>(raw.at(0)) % modulo;
    }
    int count() const { return int(m_parts.size()); }

private:
    QList<QByteArray> m_parts;
};

// Stops the run: libFuzzer keeps the input as a reproducer.
[[noreturn]] inline void failed(const char *what, const QString &detail = QString()) {
    std::fprintf(stderr, "property broken: %s\n%s\n", what, qPrintable(detail));
    std::abort();
}
#define FUZZ_CHECK(condition, detail)                                                              \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::fuzz::failed(#condition, detail);                                                    \
    } while (false)

class QuietMessageBox final : public platform::MessageBoxService {
public:
    platform::MsgAnswer ask(const platform::MessageRequest &request) override {
        return platform::answersOf(request.buttons).value(0, platform::MsgAnswer::OK);
    }
};

// The same numbers on every run, so that a finding reproduces.
class FixedRandom final : public platform::RandomSource {
public:
    double next() override {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(m_state >> 11) / double(1ULL << 53);
    }
    void randomize() override { m_state = 1; }

private:
    quint64 m_state = 1;
};

// A program folder that does not exist: pictures are never found, nothing is read.
class NoFolderEnvironment final : public platform::Environment {
public:
    QString programFolder() override { return QStringLiteral("/nonexistent/tesmora-fuzz"); }
    QString variable(const QString &) override { return QString(); }
    QString windowsFolder() override { return programFolder(); }
};

inline void installQuietServices() {
    static const bool installed = [] {
        platform::installMessageBox(std::make_unique<QuietMessageBox>());
        platform::installRandom(std::make_unique<FixedRandom>());
        platform::installEnvironment(std::make_unique<NoFolderEnvironment>());
        return true;
    }();
    (void)installed;
}

} // namespace fuzz
