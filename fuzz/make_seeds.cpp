// Writes the seed corpora: real parameter files, settings files, byte texts, blocks
// and controller messages, made with the library's own writers where it has them.
// Usage: make_seeds <corpus folder>   (the folder that holds one folder per target)
#include "params/blocks.h"
#include "params/gbk_text.h"
#include "params/parameter_file.h"
#include "serial/byte_text.h"

#include <QDir>
#include <QFile>
#include <cstdio>

using namespace hb362;

namespace {

QDir root;

// Writes bytes to root/target/name, creating the target folder first; an open failure or a short
// write ends the program with status 1, so a run that could not write every seed never reports
// success.
void put(const QString& target, const QString& name, const QByteArray& bytes) {
    root.mkpath(target);
    QFile file(root.filePath(target + QLatin1Char('/') + name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

// Parameter and settings seeds are written as GBK bytes, the way those files are encoded on disk.
QByteArray gbk(const QString& text) {
    return *toGbk(text);
}

// A set with a bit of everything a user or an upload leaves in it.
ParameterValues variedSet() {
    ParameterValues values;
    values.baudRates = {QStringLiteral("19200"), QStringLiteral("57600"), QStringLiteral("115200")};
    values.serialFlag = 0;
    values.keyboardFlag = 2;
    const QStringList samples{
        QStringLiteral("F5 04 "), QStringLiteral("01 02 03"),
        QStringLiteral("0a 1b "), QStringLiteral("1C"),
        QStringLiteral("123"),    QStringLiteral("01 02 03 04 05 06 07 08 09 "),
        QStringLiteral("遥控 "),  QString()};
    // Each code is picked by (entry + page) modulo the eight samples, so neighbouring entries and
    // pages differ: entry 1 of page 1 gets samples[2], "0a 1b ". The samples mix lower case, a
    // missing last blank, an odd digit count, nine bytes, non-hex text and an empty code.
    for (int page = 1; page <= kPages; ++page)
        for (int entry = 1; entry <= kEntries; ++entry)
            values.code(entry, page) = samples[(entry + page) % samples.size()];
    return values;
}

QByteArray parameterFile(const ParameterValues& values) {
    // The composed file gets a closing CRLF before it is encoded.
    return gbk(composeParameterFile(values) + QStringLiteral("\r\n"));
}

void parameterFiles() {
    const QString t = QStringLiteral("parameter_file");
    put(t, QStringLiteral("defaults.HB362"), parameterFile(ParameterValues{}));
    const QByteArray varied = parameterFile(variedSet());
    put(t, QStringLiteral("varied.HB362"), varied);
    QByteArray lf = varied;
    // replace changes the copy in place and returns it, so varied itself stays unchanged for the
    // next variant.
    put(t, QStringLiteral("lf_only.HB362"), lf.replace("\r\n", "\n"));
    QByteArray lower = varied;
    put(t, QStringLiteral("lower_header.HB362"), lower.replace("HB362", "hb362"));
    // One file with only a header line, and one that stops after five lines.
    put(t, QStringLiteral("header_only.HB362"), gbk(QStringLiteral("HB362协议 copy\r\n")));
    put(t, QStringLiteral("five_lines.HB362"),
        gbk(QStringLiteral("HB362协议\r\n波特率1=9600\r\n波特率2=\r\n波特率3=1200\r\n"
                           "中控串口到VOD=2\r\n")));
}

void settingsFiles() {
    const QString t = QStringLiteral("settings_file");
    put(t, QStringLiteral("typical.n"),
        gbk(QStringLiteral("name01=大厅灯光\r\nname02=音量+\r\nname20=a=b\r\n上传参数=1\r\n"
                           "中控到VOD串口控件可调=1\r\npicture=1\r\nCOM1=/dev/pts/7\r\n")));
    // Hand edits: a leading control byte, blanks around keys and values, a key with extra letters,
    // other letter case, an empty line, a line without "=", lone LF and CR line ends, repeated
    // keys and no final line end.
    put(t, QStringLiteral("hand_edited.n"),
        gbk(QStringLiteral("\x01上传参数=1\r\nname20 =x\r\nname20abc=x\r\npicture = 1\r\n"
                           "Picture=1\r\n\r\nno equals sign\r\n上传参数=0\nname7=abc\r"
                           "name20=old\r\nname20=old")));
    put(t, QStringLiteral("empty.n"), QByteArray());
    put(t, QStringLiteral("odd_bytes.n"),
        QByteArray("\x02name01=\xff\x80 half\r\nname01=\xb4\xf3\r\n\x81\r\n", 30));
}

void byteTexts() {
    const QString t = QStringLiteral("byte_text_blocks");
    put(t, QStringLiteral("release.txt"), "F5 04 ");
    put(t, QStringLiteral("lower_case.txt"), "f5 0a ");
    put(t, QStringLiteral("short_group.txt"), "F5 4");
    const ParameterValues values = variedSet();
    put(t, QStringLiteral("system_block.txt"), buildSystemBlock(values).toLatin1());
    // A page-3 block followed by the first 12 codes of page 3, each on its own line.
    QString page = buildPageBlock(values, 3);
    for (int entry = 1; entry <= 12; ++entry)
        page += QLatin1Char('\n') + values.code(entry, 3);
    // UTF-8 because the sample codes include non-ASCII text.
    put(t, QStringLiteral("page_block_and_codes.txt"), page.toUtf8());
    put(t, QStringLiteral("codes.txt"),
        "01 02 03\n1C\n123\n12345\n1234567\n01 02 03 04 05 06 07 08 09\nzz\n\n1\n");
}

void messages() {
    const QString t = QStringLiteral("dispatch");
    // Each message seed is F5, a kind byte and a tail, turned from byte text into raw bytes;
    // two_in_one_burst holds two messages, not_a_message lacks the leading F5, and unknown names a
    // kind that no other seed uses.
    put(t, QStringLiteral("infrared"), byteTextToBytes(QStringLiteral("F5 77 01 FE 12 ED ")));
    put(t, QStringLiteral("infrared_empty"), byteTextToBytes(QStringLiteral("F5 77 ")));
    put(t, QStringLiteral("wall_panel"), byteTextToBytes(QStringLiteral("F5 88 0A 0B ")));
    put(t, QStringLiteral("two_in_one_burst"),
        byteTextToBytes(QStringLiteral("F5 77 11 F5 88 22 ")));
    put(t, QStringLiteral("not_a_message"), byteTextToBytes(QStringLiteral("88 00 ")));
    put(t, QStringLiteral("unknown"), byteTextToBytes(QStringLiteral("F5 99 01 ")));
    put(t, QStringLiteral("version"), byteTextToBytes(QStringLiteral("F5 BB 56 31 2E 30 ")));
    // A version reply whose tail is a real upload: system block and seven pages, then a
    // last byte that lets every exchange succeed (FF) or fails the third page (03).
    const ParameterValues values = variedSet();
    QByteArray upload = byteTextToBytes(QStringLiteral("F5 BB "));
    // The system block and then pages 1 to kPages, each 496 bytes once converted, so block k of
    // the payload starts at byte k * 496 after F5 BB and the blocks line up with the real ones.
    upload += byteTextToBytes(buildSystemBlock(values));
    for (int page = 1; page <= kPages; ++page)
        upload += byteTextToBytes(buildPageBlock(values, page));
    put(t, QStringLiteral("version_then_upload"), upload + '\xff');
    put(t, QStringLiteral("version_then_upload_fails_page_3"), upload + '\x03');
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds <corpus folder>\n");
        return 2;
    }
    // The path is decoded from local 8-bit text, and root is set before any of the writers below
    // call put.
    root = QDir(QString::fromLocal8Bit(argv[1]));
    parameterFiles();
    settingsFiles();
    byteTexts();
    messages();
    return 0;
}
