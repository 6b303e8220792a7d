#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Once per run: a quiet log (a fuzzer feeds millions of inputs) and the
// process-wide Qt objects the parsers expect.
void fuzzSetUp();

inline QByteArray fuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A property every input must keep; a broken one is a finding like a crash.
void fuzzCheck(bool holds, const char *what);
