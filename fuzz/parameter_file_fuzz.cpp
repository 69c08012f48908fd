// Any bytes as a parameter file. Invariants: a refused file leaves the set as it was;
// a file on disk reads like the same bytes in memory; an accepted set that GBK can
// hold is saved and read back unchanged.
#include "fuzz_check.h"
#include "params/gbk_text.h"
#include "params/parameter_file.h"

#include <QDir>
#include <QFile>

using namespace hb362;

namespace {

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

void writeRaw(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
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

    // The same bytes on disk: loading reads only the first lines, with the same result.
    const QString inputPath = QDir(fuzzScratchFolder()).filePath(QStringLiteral("input.HB362"));
    writeRaw(inputPath, bytes);
    ParameterValues loaded = before;
    FUZZ_CHECK_EQ(loadParameterFile(inputPath, loaded), status);
    FUZZ_CHECK(loaded == values);

    if (status != LoadStatus::Ok)
        return 0;
    // Saving refuses a set GBK cannot hold (a decoded U+FFFD, for example).
    const QString text = composeParameterFile(values);
    if (!toGbk(text))
        return 0;
    const QString savedPath = QDir(fuzzScratchFolder()).filePath(QStringLiteral("saved.HB362"));
    FUZZ_CHECK(WriteTextFile(savedPath, text));
    ParameterValues reread = sentinelSet();
    FUZZ_CHECK_EQ(loadParameterFile(savedPath, reread), LoadStatus::Ok);
    for (int k = 0; k < kBaudSlots; ++k)
        FUZZ_CHECK_EQ(reread.baudRates[k], values.baudRates[k]);
    for (int page = 1; page <= kPages; ++page)
        for (int entry = 1; entry <= kEntries; ++entry)
            FUZZ_CHECK_EQ(reread.code(entry, page), values.code(entry, page));
    FUZZ_CHECK(reread == values);
    return 0;
}
