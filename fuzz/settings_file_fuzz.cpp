// Any bytes as the settings file "name.n". The first byte also picks the key and value
// to write. Invariants: reading finds the value after "key=" on the last line that
// starts so; writing replaces exactly the lines that begin with the key (or appends
// one), keeps every other line byte for byte (and a UTF-8 byte-order mark in front),
// ends every line with CR LF, and the written value reads back exactly while the other
// keys keep theirs; a UTF-16 file is refused and left as it was.
#include "fuzz_check.h"
#include "params/gbk_text.h"
#include "params/text_lines.h"
#include "params/settings_file.h"

#include <QDir>
#include <QFile>
#include <QStringList>

using namespace hb362;

namespace {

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
QString expectedSetting(const QList<QByteArray>& lines, const QString& key) {
    QString result;
    const QString prefix = key + QLatin1Char('=');
    for (const QByteArray& raw : lines) {
        const QString line = fromGbk(raw);
        if (line.startsWith(prefix))
            result = line.mid(prefix.size());
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray old = fuzzBytes(data, size);
    const int pick = size > 0 ? data[0] : 0;
    const QString key = keys()[pick % keys().size()];
    const QString value = values()[(pick / keys().size()) % values().size()];

    const QString path = QDir(fuzzScratchFolder()).filePath(kSettingsFile);
    writeRaw(path, old);
    // A UTF-8 byte-order mark belongs to no line: reading skips it, a rewrite keeps it.
    const QByteArray utf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");
    const bool marked = old.startsWith(utf8Mark);
    const QList<QByteArray> oldLines = splitLines(marked ? old.mid(utf8Mark.size()) : old);
    for (const QString& k : keys())
        FUZZ_CHECK_EQ(ReadSetting(path, k), expectedSetting(oldLines, k));

    // A UTF-16 file is never rewritten line by line: refused, and left as it was.
    if (old.startsWith("\xFF\xFE") || old.startsWith("\xFE\xFF")) {
        FUZZ_CHECK(!WriteSetting(path, key, value));
        FUZZ_CHECK_EQ(readRaw(path), old);
        return 0;
    }
    FUZZ_CHECK(WriteSetting(path, key, value));
    const QByteArray keyBytes = *toGbk(key);
    const QByteArray setting = keyBytes + '=' + *toGbk(value);
    QByteArray expected = marked ? utf8Mark : QByteArray();
    bool replaced = false;
    for (const QByteArray& line : oldLines) {
        const bool ours = line.startsWith(keyBytes);
        replaced = replaced || ours;
        expected += (ours ? setting : line) + kCrLf;
    }
    if (!replaced)
        expected += setting + kCrLf;
    FUZZ_CHECK_EQ(readRaw(path), expected);

    FUZZ_CHECK_EQ(ReadSetting(path, key), value);
    for (const QString& k : keys()) {
        if (k != key)
            FUZZ_CHECK_EQ(ReadSetting(path, k), expectedSetting(oldLines, k));
    }
    return 0;
}
