// Any bytes as the settings file "name.n". The first byte also picks the key and value
// to write. Invariants: reading finds the value after "key=" on the last line that
// starts so; writing replaces exactly the lines that begin with the key (or appends
// one), keeps every other line byte for byte (and a UTF-8 byte-order mark in front),
// ends every line with CR LF, and the written value reads back exactly while the other
// keys keep theirs; a UTF-16 file is refused. All of it runs on the bytes in memory;
// for a sample of inputs the same goes through a real file, which a refused rewrite
// leaves as it was.
#include "fuzz_check.h"
#include "params/gbk_text.h"
#include "params/settings_file.h"
#include "params/text_lines.h"

#include <QDir>
#include <QFile>
#include <QStringList>

using namespace hb362;

namespace {

// Inputs that also go through the file system: about one in this many.
constexpr uint32_t kOnDiskSample = 64;

const QStringList& keys() {
    static const QStringList list{
        QStringLiteral("name01"), QStringLiteral("name20"), QStringLiteral("上传参数"),
        QStringLiteral("中控到VOD串口控件可调"), QStringLiteral("picture")};
    return list;
}

const QStringList& values() {
    static const QStringList list{QString(), QStringLiteral("新名字 "), QStringLiteral("a=b"),
                                  QStringLiteral("1")};
    return list;
}

QByteArray readRaw(const QString& path) {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void writeRaw(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}

// What a reader of the decoded text finds: the last line that starts with "key=".
QString expectedSetting(const QList<QString>& lines, const QString& key) {
    QString result;
    const QString prefix = key + QLatin1Char('=');
    for (const QString& line : lines) {
        if (line.startsWith(prefix))
            result = line.mid(prefix.size());
    }
    return result;
}

// The same through a real file: read, rewritten (or refused and left as it was).
void checkOnDisk(const QByteArray& old, const QString& key, const QString& value,
                 const std::optional<QByteArray>& expected, const QList<QString>& oldLines) {
    const QString path = QDir(fuzzScratchFolder()).filePath(kSettingsFile);
    writeRaw(path, old);
    for (const QString& k : keys())
        FUZZ_CHECK_EQ(ReadSetting(path, k), expectedSetting(oldLines, k));
    FUZZ_CHECK_EQ(WriteSetting(path, key, value), expected.has_value());
    FUZZ_CHECK_EQ(readRaw(path), expected.value_or(old));
    if (expected)
        FUZZ_CHECK_EQ(ReadSetting(path, key), value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray old = fuzzBytes(data, size);
    const int pick = size > 0 ? data[0] : 0;
    const QString key = keys()[pick % keys().size()];
    const QString value = values()[(pick / keys().size()) % values().size()];

    // A UTF-8 byte-order mark belongs to no line: reading skips it, a rewrite keeps it.
    const QByteArray utf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");
    const bool marked = old.startsWith(utf8Mark);
    QList<QByteArrayView> oldLines;
    LineSplitter split(QByteArrayView(old).sliced(marked ? utf8Mark.size() : 0));
    for (QByteArrayView line; split.next(line);)
        oldLines << line;
    QList<QString> oldText;
    oldText.reserve(oldLines.size());
    for (const QByteArrayView line : oldLines)
        oldText << fromGbk(line);
    const SettingsMap settings = parseSettings(old);
    for (const QString& k : keys())
        FUZZ_CHECK_EQ(settings.value(k), expectedSetting(oldText, k));

    // A UTF-16 file is never rewritten line by line: refused.
    std::optional<QByteArray> expected;
    if (!old.startsWith("\xFF\xFE") && !old.startsWith("\xFE\xFF")) {
        const QByteArray keyBytes = *toGbk(key);
        const QByteArray setting = keyBytes + '=' + *toGbk(value);
        expected = marked ? utf8Mark : QByteArray();
        bool replaced = false;
        for (const QByteArrayView line : oldLines) {
            const bool ours = line.startsWith(keyBytes);
            replaced = replaced || ours;
            if (ours)
                *expected += setting;
            else
                *expected += line;
            *expected += kCrLf;
        }
        if (!replaced)
            *expected += setting + kCrLf;
    }
    const std::optional<QByteArray> rewritten = rewriteSettings(old, key, value);
    FUZZ_CHECK_EQ(rewritten.has_value(), expected.has_value());
    if (rewritten) {
        FUZZ_CHECK_EQ(*rewritten, *expected);
        const SettingsMap after = parseSettings(*rewritten);
        FUZZ_CHECK_EQ(after.value(key), value);
        for (const QString& k : keys()) {
            if (k != key)
                FUZZ_CHECK_EQ(after.value(k), expectedSetting(oldText, k));
        }
    }
    if (fuzzSampled(data, size, kOnDiskSample))
        checkOnDisk(old, key, value, expected, oldText);
    return 0;
}
