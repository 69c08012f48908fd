#pragma once

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

// A broken invariant ends the run like a crash, so libFuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #cond);      \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// As FUZZ_CHECK for a == b, printing both sides.
#define FUZZ_CHECK_EQ(a, b)                                                                        \
    do {                                                                                           \
        const auto& fuzzA = (a);                                                                   \
        const auto& fuzzB = (b);                                                                   \
        if (!(fuzzA == fuzzB)) {                                                                   \
            std::fprintf(stderr, "%s:%d: invariant broken: %s == %s\n  left:  %s\n  right: %s\n",  \
                         __FILE__, __LINE__, #a, #b, fuzzDescribe(fuzzA).constData(),              \
                         fuzzDescribe(fuzzB).constData());                                         \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

inline QByteArray fuzzDescribe(const QString& text) {
    return "\"" + text.toUtf8() + "\"";
}
inline QByteArray fuzzDescribe(const QStringList& list) {
    return "[" + list.join(QStringLiteral(" | ")).toUtf8() + "]";
}
inline QByteArray fuzzDescribe(const QByteArray& bytes) {
    return bytes.toHex(' ');
}
template <typename T> QByteArray fuzzDescribe(const T& value) {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
        return QByteArray::number(static_cast<long long>(value));
    else
        return "(value)";
}

// A scratch folder for the targets that need real files: in memory where the system
// offers one, since a disk file replaced on every run makes the kernel flush it.
inline QString fuzzScratchFolder() {
    static const QTemporaryDir dir((QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                        ? QStringLiteral("/dev/shm")
                                        : QDir::tempPath()) +
                                   QStringLiteral("/hb362-fuzz-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "no scratch folder\n");
        std::abort();
    }
    return dir.path();
}

// True for about one input in `every`, picked by the bytes alone (FNV-1a), so that a
// finding runs the same way again. The checks that need the file system or the event
// loop cost milliseconds; each target keeps the rest of its work in memory and runs
// those only on this sample.
inline bool fuzzSampled(const uint8_t* data, size_t size, uint32_t every) {
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    return hash % every == 0;
}

inline QByteArray fuzzBytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}
