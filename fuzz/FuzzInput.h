#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>

// The fuzz input twice: as a plain array (the mapping copies it into padded memory) and with
// the padding reserved (the mapping parses it in place). Both must map the same way.
struct FuzzInput
{
    QByteArray plain;
    QByteArray padded;

    FuzzInput(const uint8_t *data, size_t size, qsizetype padding)
        : plain(reinterpret_cast<const char *>(data), qsizetype(size))
    {
        padded.reserve(qsizetype(size) + padding);
        padded.append(reinterpret_cast<const char *>(data), qsizetype(size));
    }
};

#define FUZZ_REQUIRE(condition)                                                                    \
    do {                                                                                           \
        if (!(condition))                                                                          \
            __builtin_trap();                                                                      \
    } while (false)
