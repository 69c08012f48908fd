// Any bytes as a parameter file. Invariants: a refused file leaves the set as it was;
// read from a device (as a file is, only its first lines) it gives what the same bytes
// give in memory; an accepted set that GBK can hold is composed, written as bytes and
// read back unchanged. The two that read a whole file a second time run for a sample
// of inputs (the others check the device's first lines alone); for a smaller sample
// within it the same goes through real files: the bytes loaded from disk, the set
// saved and loaded again.
#include "fuzz_check.h"
#include "params/gbk_text.h"
#include "params/parameter_file.h"
#include "params/text_lines.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

using namespace hb362;

namespace {

// Inputs read a second time in full, from a device, and whose set is also saved and
// read back: about one in this many.
constexpr uint32_t kSavedSample = 4;
// Inputs that also go through the file system: about one in this many, all of them
// among the saved ones.
constexpr uint32_t kOnDiskSample = 64;
static_assert(kOnDiskSample % kSavedSample == 0);

// A set that no file gives by accident: a field the reader failed to take shows.
// Made once; copies share its texts.
const ParameterValues& sentinelSet() {
    static const ParameterValues set = [] {
        ParameterValues values;
        for (int page = 1; page <= kPages; ++page)
            for (int entry = 1; entry <= kEntries; ++entry)
                values.code(entry, page) = QStringLiteral("sentinel %1 %2").arg(entry).arg(page);
        values.baudRates = {QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("b3")};
        values.serialFlag = 2;
        values.keyboardFlag = 0;
        return values;
    }();
    return set;
}

// The first lines of a parameter file in a and in b are the same, and as many.
bool sameFirstLines(const QByteArray& a, const QByteArray& b) {
    LineSplitter inA(a);
    LineSplitter inB(b);
    for (int n = 0; n < kParameterFileLines; ++n) {
        QByteArrayView lineA;
        QByteArrayView lineB;
        const bool hasA = inA.next(lineA);
        if (hasA != inB.next(lineB))
            return false;
        if (!hasA)
            return true;
        if (lineA != lineB)
            return false;
    }
    return true;
}

void writeRaw(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}

void checkSameSet(const ParameterValues& reread, const ParameterValues& values) {
    for (int k = 0; k < kBaudSlots; ++k)
        FUZZ_CHECK_EQ(reread.baudRates[k], values.baudRates[k]);
    for (int page = 1; page <= kPages; ++page)
        for (int entry = 1; entry <= kEntries; ++entry)
            FUZZ_CHECK_EQ(reread.code(entry, page), values.code(entry, page));
    FUZZ_CHECK(reread == values);
}

// The same bytes on disk load as they read in memory; the saved set loads back.
void checkOnDisk(const QByteArray& bytes, LoadStatus status, const ParameterValues& values,
                 const QString* saved) {
    const QString inputPath = QDir(fuzzScratchFolder()).filePath(QStringLiteral("input.HB362"));
    writeRaw(inputPath, bytes);
    ParameterValues loaded = sentinelSet();
    FUZZ_CHECK_EQ(readParameterFileAt(inputPath, loaded), status);
    FUZZ_CHECK(loaded == values);
    if (!saved)
        return;
    const QString savedPath = QDir(fuzzScratchFolder()).filePath(QStringLiteral("saved.HB362"));
    FUZZ_CHECK(WriteTextFile(savedPath, *saved));
    ParameterValues reread = sentinelSet();
    FUZZ_CHECK_EQ(readParameterFileAt(savedPath, reread), LoadStatus::Ok);
    checkSameSet(reread, values);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    const ParameterValues& before = sentinelSet();

    ParameterValues values = before;
    const LoadStatus status = parseParameterFile(bytes, values);
    if (status != LoadStatus::Ok)
        FUZZ_CHECK(values == before);
    FUZZ_CHECK(isValidFlag(values.serialFlag) && isValidFlag(values.keyboardFlag));

    // Read as a file is read: only the first lines, with the same result. On every
    // input the bytes taken from a device hold the same first lines; the whole reading
    // (a second full parse) runs for a sample.
    QBuffer device;
    device.setData(bytes);
    FUZZ_CHECK(device.open(QIODevice::ReadOnly));
    if (fuzzSampled(data, size, kSavedSample)) {
        ParameterValues read = before;
        FUZZ_CHECK_EQ(readParameterFile(device, read), status);
        FUZZ_CHECK(read == values);
    } else {
        bool complete = false;
        const QByteArray head =
            readLeadingBytes(device, kParameterFileLines, kMaxParameterFileBytes, &complete);
        FUZZ_CHECK(complete);
        FUZZ_CHECK(sameFirstLines(head, bytes));
    }

    // Saving refuses a set GBK cannot hold (a decoded U+FFFD, for example).
    std::optional<QString> saved;
    if (status == LoadStatus::Ok && fuzzSampled(data, size, kSavedSample)) {
        const QString text = composeParameterFile(values);
        // What saving writes: the text and one more line end, as GBK.
        if (const auto file = toGbk(text + QStringLiteral("\r\n"))) {
            saved = text;
            ParameterValues reread = sentinelSet();
            FUZZ_CHECK_EQ(parseParameterFile(*file, reread), LoadStatus::Ok);
            checkSameSet(reread, values);
        }
    }
    if (fuzzSampled(data, size, kOnDiskSample))
        checkOnDisk(bytes, status, values, saved ? &*saved : nullptr);
    return 0;
}
