/*
 * Checks the key=value settings file stored as GBK bytes with CRLF line ends. Reading takes the
 * value after the first '=' on the last line whose key matches exactly. A switch is on only for
 * the value 1. Writing rewrites every line of the key, or appends the key, and keeps all other
 * bytes. A write that cannot encode its text or reach its file returns false and leaves the file
 * as it was; each test gets a fresh temporary directory, and gbk() turns test text into the bytes
 * that writeBytes stores and readBytes compares.
 */
#include "files.h"
#include "params/settings_file.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace hb362;
using hb362::test::gbk;
using hb362::test::readBytes;
using hb362::test::writeBytes;

class SettingsFile : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    // Built from dir, so dir must stay declared before it, since members start in declaration
    // order.
    QString path = dir.filePath("name.n");
};

TEST_F(SettingsFile, ReadingMatchesWholeKeysAndTheLastLineWins) {
    // Keys match whole, case by case and untrimmed: name7 is not name07, and "picture = 1",
    // "Picture=1" and "name20 =x" match none of the keys asked for.
    writeBytes(path, gbk("上传参数=1\r\nname7=abc\r\nname20=a=b\r\npicture = 1\r\n"
                         "Picture=1\r\nname20 =x\r\n上传参数=0\r\nname05=Scene\r\nlast=no end"));
    EXPECT_EQ(ReadSetting(path, "上传参数"), "0");
    EXPECT_EQ(ReadSetting(path, "name07"), "");
    // Only the first '=' splits the line, so name20 reads a=b, and the later "name20 =x" does not
    // replace it.
    EXPECT_EQ(ReadSetting(path, "name20"), "a=b");
    EXPECT_EQ(ReadSetting(path, "name05"), "Scene");
    EXPECT_EQ(ReadSetting(path, "picture"), "");
    // The final line has no CRLF and is still read.
    EXPECT_EQ(ReadSetting(path, "last"), "no end");
    EXPECT_EQ(ReadSetting(dir.filePath("missing"), "name01"), "");
}

TEST_F(SettingsFile, SwitchesAreOnOnlyForExactlyOne) {
    // Padded, zero-led, empty and zero values are all off; the streamed value names the failing
    // case.
    for (const char* value : {"1 ", " 1", "01", "", "0"}) {
        writeBytes(path, gbk(QString("picture=") + value + "\r\n"));
        EXPECT_FALSE(settingSwitchOn(path, "picture")) << value;
    }
    writeBytes(path, gbk("picture=1\r\n"));
    EXPECT_TRUE(settingSwitchOn(path, "picture"));
}

TEST_F(SettingsFile, WritingReplacesEveryLineOfTheKeyAndAppendsNewKeys) {
    writeBytes(path,
               gbk("name20=old\r\n\r\nother text\r\nname20abc=x\r\n上传参数=1\r\nname20=old"));
    ASSERT_TRUE(WriteSetting(path, "name20", "新名字 "));
    // Both name20 lines are rewritten in place, while name20abc and the blank line stay. The last
    // line gains a CRLF, and the value's trailing space is kept.
    EXPECT_EQ(readBytes(path), gbk("name20=新名字 \r\n\r\nother text\r\nname20=新名字 \r\n"
                                   "上传参数=1\r\nname20=新名字 \r\n"));
    ASSERT_TRUE(WriteSetting(path, "name21", ""));
    // A key absent from the file is appended as one new line, even with an empty value.
    EXPECT_TRUE(readBytes(path).endsWith(gbk("name20=新名字 \r\nname21=\r\n")));
    EXPECT_EQ(ReadSetting(path, "name21"), "");
}

TEST_F(SettingsFile, WritingCreatesOrFillsAnEmptyFile) {
    ASSERT_TRUE(WriteSetting(path, "name15", "a"));
    EXPECT_EQ(readBytes(path), QByteArray("name15=a\r\n"));
    writeBytes(path, "");
    ASSERT_TRUE(WriteSetting(path, "name15", "b"));
    EXPECT_EQ(readBytes(path), QByteArray("name15=b\r\n"));
}

TEST_F(SettingsFile, WritingKeepsEveryOtherLineByteForByte) {
    QByteArray lines;
    for (int i = 0; i < 600; ++i)
        lines += "line" + QByteArray::number(i) + "=\xff\x80 odd bytes\r\n";
    lines += "bare LF line\nbare CR line\r";
    writeBytes(path, lines);
    ASSERT_TRUE(WriteSetting(path, "name30", "x"));
    // The 26 bytes cut are the two bare-ended lines, which come back ending in CRLF; the 600 lines
    // of odd bytes must come back unchanged.
    const QByteArray expected =
        lines.left(lines.size() - 26) + "bare LF line\r\nbare CR line\r\nname30=x\r\n";
    EXPECT_EQ(readBytes(path), expected);
}

TEST_F(SettingsFile, ATextGbkCannotHoldIsRefusedAndTheFileStays) {
    writeBytes(path, "name20=old\r\n");
    QString error;
    // The emoji has no GBK form, so the write fails with an error text and the file is left
    // untouched.
    EXPECT_FALSE(WriteSetting(path, "name20", QString::fromUtf8("😀"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readBytes(path), QByteArray("name20=old\r\n"));
}

TEST_F(SettingsFile, AFileThatCannotBeWrittenFails) {
    EXPECT_FALSE(WriteSetting(dir.filePath("no such folder/name.n"), "name20", "new"));
    QDir(dir.path()).mkdir("folder");
    // A path naming a directory fails like a path into a missing folder.
    EXPECT_FALSE(WriteSetting(dir.filePath("folder"), "name20", "new"));
}
