/*
 * Checks saving a parameter set as a GBK text file of fixed lines and reading one back. The file
 * has a header, three baud lines, two flag lines and five reserved lines. Then each of the seven
 * pages has a caption line and 55 entry lines. The reader takes each value from the line's
 * position and a fixed label width, not from the label. fileBytes writes the expected bytes
 * without the composer, so the two are compared on their own. A refused file leaves the target
 * values unchanged.
 */
#include "files.h"
#include "params/parameter_file.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace hb362;
using hb362::test::gbk;
using hb362::test::readBytes;
using hb362::test::writeBytes;

namespace {

// A parameter file written out line by line here, independent of the composer.
QByteArray fileBytes(const ParameterValues& v) {
    // Page captions in page order, each written between runs of dashes.
    const char* captions[] = {"墙板到中控",    "中控到墙板",  "中控串口到VOD", "中控键盘到VOD",
                              "VOD到中控串口", "DSP串口输出", "红外发射"};
    QString text = "HB362协议\r\n";
    text += "波特率1=" + v.baudRates[0] + "\r\n";
    text += "波特率2=" + v.baudRates[1] + "\r\n";
    text += "波特率3=" + v.baudRates[2] + "\r\n";
    text += "中控串口到VOD=" + QString::number(v.serialFlag) + "\r\n";
    text += "中控键盘到VOD=" + QString::number(v.keyboardFlag) + "\r\n";
    text += QString("预留\r\n").repeated(5);
    for (int p = 1; p <= 7; ++p) {
        text += "-------------------------" + QString(captions[p - 1]) +
                "-------------------------\r\n";
        for (int e = 1; e <= 55; ++e)
            text += QString("协议%1=").arg(e, 2, 10, QChar('0')) + v.code(e, p) + "\r\n";
    }
    return gbk(text + "\r\n");
}

ParameterValues sampleValues() {
    ParameterValues v;
    v.baudRates = {"57600", "4800", "115200"};
    v.serialFlag = 2;
    v.keyboardFlag = 0;
    v.code(1, 1) = "F5 04 ";
    v.code(7, 1) = "";
    // Nine bytes is more than an entry can send, but the file keeps the text as it is.
    v.code(55, 7) = "01 02 03 04 05 06 07 08 09";
    v.code(20, 4) = "1C";
    v.code(3, 3) = "0a 0b";
    return v;
}

} // namespace

class ParameterFile : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    // QTemporaryDir removes its folder when the fixture ends, so each test writes into a fresh
    // one.
    QString path = dir.filePath("set.HB362");
};

TEST_F(ParameterFile, SavingWritesTheExactBytes) {
    ASSERT_TRUE(WriteTextFile(path, composeParameterFile(ParameterValues{})));
    const QByteArray bytes = readBytes(path);
    EXPECT_EQ(bytes, fileBytes(ParameterValues{}));
    EXPECT_TRUE(bytes.startsWith(gbk("HB362协议\r\n波特率1=1200\r\n波特率2=9600\r\n波特率3=1200\r\n"
                                     "中控串口到VOD=1\r\n中控键盘到VOD=1\r\n")));
    EXPECT_TRUE(bytes.endsWith(gbk("协议55=\r\n\r\n")));
    // 11 leading lines plus 7 * 56 page lines make 403 line ends, and the closing empty line makes
    // 404.
    EXPECT_EQ(bytes.count("\r\n"), 404);

    ASSERT_TRUE(WriteTextFile(path, composeParameterFile(sampleValues())));
    EXPECT_EQ(readBytes(path), fileBytes(sampleValues()));
    EXPECT_TRUE(readBytes(path).contains(gbk("\r\n协议01=F5 04 \r\n")));
}

TEST_F(ParameterFile, SaveAndLoadGiveTheSetBack) {
    ASSERT_TRUE(WriteTextFile(path, composeParameterFile(sampleValues())));
    ParameterValues loaded;
    ASSERT_EQ(readParameterFileAt(path, loaded), LoadStatus::Ok);
    EXPECT_EQ(loaded, sampleValues());
}

// Code page 936 differs from GB18030 in the euro sign (80) and some private-use
// characters: a set read from a file must save and read back as it was.
TEST_F(ParameterFile, EuroSignAndPrivateUseCharactersReadBack) {
    ParameterValues values = sampleValues();
    values.code(1, 6) = "€ \uE76C \uE7C7 遥控";
    values.baudRates[2] = "9600€";
    ASSERT_TRUE(WriteTextFile(path, composeParameterFile(values)));
    EXPECT_TRUE(readBytes(path).contains(QByteArray("\r\n\xd0\xad\xd2\xe9"
                                                    "01=\x80 \xa2\xe3 \xa8\xbc ")));
    ParameterValues loaded;
    ASSERT_EQ(readParameterFileAt(path, loaded), LoadStatus::Ok);
    EXPECT_EQ(loaded, values);
}

TEST_F(ParameterFile, HeaderDecidesTheFormat) {
    QByteArray bytes = fileBytes(sampleValues());
    ParameterValues v;
    // Extra text after the header word is accepted. Lower-case letters at the start give a
    // FormatError that leaves the values untouched.
    bytes.replace(0, gbk("HB362协议").size(), gbk("HB362协议 copy"));
    EXPECT_EQ(parseParameterFile(bytes, v), LoadStatus::Ok);
    EXPECT_EQ(v, sampleValues());

    ParameterValues untouched;
    bytes.replace(0, 2, "hb");
    EXPECT_EQ(parseParameterFile(bytes, untouched), LoadStatus::FormatError);
    EXPECT_EQ(untouched, ParameterValues{});
}

TEST_F(ParameterFile, ShortOrBrokenFilesAreRefusedWithNothingChanged) {
    const QByteArray full = fileBytes(sampleValues());
    const std::vector<std::pair<const char*, QByteArray>> cases{
        {"empty", QByteArray()},
        {"header only", gbk("HB362协议\r\n")},
        {"402 lines", full.left(full.indexOf(gbk("协议55="), full.size() - 40))},
        {"five lines", gbk("HB362协议\r\n波特率1=1200\r\n波特率2=1\r\n波特率3=1\r\nx=1\r\n")},
        {"short baud line", QByteArray(full).replace(gbk("波特率2=4800"), "1234")},
    };
    // Each case reads into fresh start values, which must come out unchanged. Cutting before the
    // last entry leaves 402 lines. A baud line shorter than its label is a read failure, not a
    // skipped line.
    for (const auto& [name, bytes] : cases) {
        ParameterValues v;
        EXPECT_EQ(parseParameterFile(bytes, v), LoadStatus::ReadFailed) << name;
        EXPECT_EQ(v, ParameterValues{}) << name;
    }
    ParameterValues v;
    EXPECT_EQ(readParameterFileAt(dir.filePath("missing.HB362"), v), LoadStatus::ReadFailed);
    // A folder that carries the file's name cannot be read as a file.
    QDir(dir.path()).mkdir("folder.HB362");
    EXPECT_EQ(readParameterFileAt(dir.filePath("folder.HB362"), v), LoadStatus::ReadFailed);
}

TEST_F(ParameterFile, LinesAreTakenByPositionAlone) {
    ParameterValues start = sampleValues();
    QByteArray bytes = fileBytes(ParameterValues{});
    auto replaceLine = [&](const QString& from, const QString& to) {
        const qsizetype at = bytes.indexOf(gbk(from));
        ASSERT_GE(at, 0) << from.toStdString();
        bytes.replace(at, gbk(from).size(), gbk(to));
    };
    replaceLine("中控串口到VOD=1\r\n", "中控串口到VOD=1 \r\n"); // blank after the digit
    replaceLine("中控键盘到VOD=1\r\n", "anything2\r\n");
    replaceLine("预留\r\n预留\r\n", "协议01=FF\r\n预留\r\n");
    replaceLine("协议01=\r\n", "abcdeF5 \r\n");         // wrong label, code still taken
    replaceLine("协议02=\r\n", "ab\r\n");               // too short: keeps the old code
    replaceLine("协议03=\r\n", "协议03=xyz lower\r\n"); // not hexadecimal, taken as it is
    start.code(2, 1) = "kept";
    // Parsing over start values shows how each line is handled. A flag line not ending in a valid
    // digit keeps the old flag, and the last character of a flag line is taken whatever comes
    // before it. A reserved line is never read as a code. A code is everything after the first
    // five characters, the width of the label 协议01=.
    ParameterValues v = start;
    ASSERT_EQ(parseParameterFile(bytes, v), LoadStatus::Ok);
    EXPECT_EQ(v.serialFlag, start.serialFlag);
    EXPECT_EQ(v.keyboardFlag, 2);
    EXPECT_EQ(v.code(1, 1), "F5 ");
    EXPECT_EQ(v.code(2, 1), "kept");
    EXPECT_EQ(v.code(3, 1), "xyz lower");
    // The baud line from the file replaces the 57600 of the start values.
    EXPECT_EQ(v.baudRates[0], "1200");
}

TEST_F(ParameterFile, OtherLineEndsAndTrailingTextAreRead) {
    QByteArray bytes = fileBytes(sampleValues());
    // Bare LF line ends and extra text after the last entry are both read without fault.
    bytes.replace("\r\n", "\n");
    bytes += "more text after the set\n";
    ParameterValues v;
    ASSERT_EQ(parseParameterFile(bytes, v), LoadStatus::Ok);
    EXPECT_EQ(v, sampleValues());
}

TEST_F(ParameterFile, WritingFailuresLeaveTheOldFile) {
    writeBytes(path, "old");
    ParameterValues v;
    v.code(1, 1) = QString::fromUtf8("😀");
    QString error;
    // GBK cannot hold the emoji, so writing fails with a message and the old bytes stay.
    EXPECT_FALSE(WriteTextFile(path, composeParameterFile(v), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readBytes(path), QByteArray("old"));
    EXPECT_FALSE(WriteTextFile(dir.filePath("no folder/x.HB362"), "text"));
}

TEST(ParameterFileName, SaveRuleAppendsTheExtension) {
    const std::vector<std::pair<QString, QString>> table{
        {"abc", "abc.HB362"},         {"abc.HB362", "abc.HB362"}, {"abc.hb362", "abc.hb362.HB362"},
        {"abc.txt", "abc.txt.HB362"}, {"HB362", "HB362.HB362"},   {"", ""}};
    for (const auto& [typed, saved] : table)
        EXPECT_EQ(withParameterExtension(typed), saved) << typed.toStdString();
}
