/*
 * Checks the hex text helpers, the baud table, the key names for codes and the start state of a
 * ParameterSet. BaudToCode and CodeToBaud match their input exactly and fall back to 01 and 1200
 * for anything else. keyIndexOfCode maps a one-byte code to a key from 1 to kKeyCount and gives 0
 * otherwise. ParameterSet holds a code per entry and page and announces only the flag changes it
 * accepts.
 */
#include "params/code_text.h"
#include "params/key_names.h"
#include "params/parameter_set.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace hb362;

TEST(CodeText, PadZeroPadsAndNeverCuts) {
    EXPECT_EQ(PadZero("", 2), "00");
    EXPECT_EQ(PadZero("A", 2), "0A");
    EXPECT_EQ(PadZero("1C", 2), "1C");
    EXPECT_EQ(PadZero("12C", 2), "12C"); // 300 in hexadecimal
}

TEST(CodeText, AddMod256WrapsOnce) {
    // 200 + 100 = 300, and 300 - 256 = 44.
    EXPECT_EQ(AddMod256(200, 100), 44);
    EXPECT_EQ(AddMod256(255, 1), 0);
    EXPECT_EQ(AddMod256(255, 0), 255);
}

TEST(CodeText, ChecksumHexSumsEveryThirdPosition) {
    EXPECT_EQ(ChecksumHex(""), "");
    // 0xF5 + 0xBB = 245 + 187 = 432, and 432 - 256 = 176 = 0xB0; the last pair needs no trailing
    // blank.
    EXPECT_EQ(ChecksumHex("F5 BB "), "B0");
    EXPECT_EQ(ChecksumHex("F5 BB"), "B0");
    EXPECT_EQ(ChecksumHex("0A"), "0A");
    EXPECT_EQ(ChecksumHex("01 02 03 "), "06");
}

TEST(CodeText, BaudCodesTranslateExactly) {
    const std::vector<std::pair<QString, QString>> table{
        {"1200", "01"},  {"2400", "02"},  {"4800", "03"}, {"9600", "04"},
        {"19200", "05"}, {"38400", "06"}, {"57600", "07"}};
    for (const auto& [baud, code] : table) {
        EXPECT_EQ(BaudToCode(baud), code) << baud.toStdString();
        EXPECT_EQ(CodeToBaud(code), baud) << code.toStdString();
    }
    for (const QString& other : {QString("115200"), QString(""), QString(" 9600")})
        EXPECT_EQ(BaudToCode(other), "01") << other.toStdString();
    for (const QString& other : {QString("00"), QString("08"), QString("7"), QString("07 ")})
        EXPECT_EQ(CodeToBaud(other), "1200") << other.toStdString();
}

TEST(KeyNames, CodeReadsAsOneKeyIndex) {
    const std::vector<std::pair<QString, int>> table{
        {"1C", 28}, {"1c", 28}, {"1C ", 28},  {"68", 104},        {"01", 1},
        {"", 0},    {"00", 0},  {"69", 0},    {"FF", 0},          {"01 02 ", 0},
        {"1G", 0},  {" 1C", 0}, {"001C", 28}, {"FFFFFFFFFFFF", 0}};
    // A trailing blank and leading zeros are accepted but a leading blank is not. Code 69 is 105,
    // past the last key at 0x68 = 104. Two bytes or a non-hex digit give 0.
    for (const auto& [code, key] : table)
        EXPECT_EQ(keyIndexOfCode(code), key) << code.toStdString();
}

TEST(KeyNames, NamesCoverTheKeyboardAndAreDistinct) {
    EXPECT_EQ(KeyName(1), "Esc");
    EXPECT_EQ(KeyName(28), "Tab");
    EXPECT_EQ(KeyName(41), "\\");
    EXPECT_EQ(KeyName(55), "左 Shift");
    EXPECT_EQ(KeyName(73), "打印");
    EXPECT_EQ(KeyName(87), "→");
    EXPECT_EQ(KeyName(104), "KP Enter");
    EXPECT_EQ(KeyName(0), "");
    EXPECT_EQ(KeyName(105), "");
    QSet<QString> names;
    for (int k = 1; k <= kKeyCount; ++k) {
        EXPECT_FALSE(KeyName(k).isEmpty()) << k;
        names.insert(KeyName(k));
    }
    EXPECT_EQ(names.size(), kKeyCount); // key 74 has a name of its own too
    EXPECT_EQ(keyCode(28), "1C");
    EXPECT_EQ(keyCode(1), "01");
}

TEST(ParameterSet, StartsEmptyAndRefusesBadFlags) {
    ParameterSet set;
    for (int page = 1; page <= kPages; ++page)
        for (int entry = 1; entry <= kEntries; ++entry)
            ASSERT_EQ(set.ProtocolCodes(entry, page), "");
    EXPECT_EQ(set.BaudRates(1), "1200");
    EXPECT_EQ(set.BaudRates(2), "9600");
    EXPECT_EQ(set.BaudRates(3), "1200");

    int announced = 0;
    // Only the two accepted calls emit flagsChanged; the refused values 5 and -1 leave the flags
    // as they were.
    QObject::connect(&set, &ParameterSet::flagsChanged, [&] { ++announced; });
    EXPECT_TRUE(set.setSerialFlag(2));
    EXPECT_FALSE(set.setSerialFlag(5));
    EXPECT_FALSE(set.setKeyboardFlag(-1));
    EXPECT_TRUE(set.setKeyboardFlag(0));
    EXPECT_EQ(set.serialFlag(), 2);
    EXPECT_EQ(set.keyboardFlag(), 0);
    EXPECT_EQ(announced, 2);

    // ProtocolCodes hands back a writable reference and does not check the text.
    set.ProtocolCodes(55, 7) = "any text, kept as it is ";
    EXPECT_EQ(set.ProtocolCodes(55, 7), "any text, kept as it is ");
}
