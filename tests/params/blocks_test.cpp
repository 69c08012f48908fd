/*
 * Checks how a parameter set becomes the system block and the page blocks sent to the controller,
 * and how received blocks parse back. A built block is a byte text of 496 bytes, each written as
 * two hex digits and a blank. Parsing takes the compact form: the same digits with the blanks
 * removed, 992 characters long. The last byte of every block is the sum of the 495 before it,
 * modulo 256. A page carries 55 entries of nine bytes each, a count and eight data bytes, and
 * checkCode and findUnsendableCode reject codes before any block is built.
 */
#include "params/blocks.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace hb362;

namespace {
// The bytes of a byte text, for comparing with bytes written out here.
std::vector<int> bytesOf(const QString& byteText) {
    // Reads two hex digits every three characters, so "0A 0B " gives {10, 11}; a missing final
    // blank changes nothing.
    std::vector<int> out;
    for (qsizetype k = 0; k < byteText.size(); k += 3)
        out.push_back(byteText.mid(k, 2).toInt(nullptr, 16));
    return out;
}
} // namespace

// Start values give the header, baud codes 01, 04 and 01, both flags as 01, then zeros; the
// checksum is 0x88+0x68+0x66+0x88+1+4+1+1+1 = 486, and 486 mod 256 = 230 = 0xE6.
TEST(SystemBlock, StartValuesGiveTheKnownBytes) {
    const QString block = buildSystemBlock(ParameterValues{});
    // 496 bytes of three characters each make 1488.
    ASSERT_EQ(block.size(), 1488);
    EXPECT_TRUE(block.endsWith(' '));
    std::vector<int> expected{0x88, 0x68, 0x66, 0x88, 0x01, 0x04, 0x01, 0x01, 0x01};
    expected.resize(495, 0x00);
    expected.push_back(0xE6);
    EXPECT_EQ(bytesOf(block), expected);
}

TEST(SystemBlock, CarriesBaudCodesAndFlagDigits) {
    ParameterValues v;
    // 115200 is not in the baud table, so it is sent as code 01; each flag is written as its
    // digit.
    v.baudRates = {"57600", "115200", "19200"};
    v.serialFlag = 2;
    v.keyboardFlag = 0;
    const auto bytes = bytesOf(buildSystemBlock(v));
    EXPECT_EQ(std::vector<int>(bytes.begin() + 4, bytes.begin() + 9),
              (std::vector<int>{0x07, 0x01, 0x05, 0x02, 0x00}));
}

TEST(SystemBlock, ParsingTakesBaudsAndOnlyValidFlags) {
    struct Case {
        QString bytes4to8;
        QStringList bauds;
        std::optional<int> serial, keyboard;
    };
    const std::vector<Case> cases{
        {"0504010002", {"19200", "9600", "1200"}, 0, 2},
        {"0008070A03", {"1200", "1200", "57600"}, std::nullopt, std::nullopt},
        {"0101010101", {"1200", "1200", "1200"}, 1, 1},
    };
    for (const Case& c : cases) {
        // Eight header digits plus the ten digits under test make 18, and zeros fill the rest up
        // to the compact length of 992.
        const QString compact = "88686688" + c.bytes4to8 + QString(992 - 18, '0');
        const SystemBlockContent content = parseSystemBlock(compact);
        EXPECT_EQ(QStringList(content.baudRates.begin(), content.baudRates.end()), c.bauds);
        // Bytes 0A and 03 lie outside 0 to 2, so those flags parse as absent, while unknown baud
        // codes 00 and 08 still read as 1200.
        EXPECT_EQ(content.serialFlag, c.serial) << c.bytes4to8.toStdString();
        EXPECT_EQ(content.keyboardFlag, c.keyboard) << c.bytes4to8.toStdString();
    }
}

TEST(PageBlock, EntryOneGivesCountDataZerosAndChecksum) {
    ParameterValues v;
    v.code(1, 1) = "01 02 03";
    const QString block = buildPageBlock(v, 1);
    EXPECT_FALSE(block.endsWith(' ')); // the checksum ends the text
    // Entry 1 is count 3 followed by the data, so the checksum is 3+1+2+3 = 9. Page 2 has no
    // codes, so its block is all zeros, checksum included.
    std::vector<int> expected{0x03, 0x01, 0x02, 0x03};
    expected.resize(495, 0x00);
    expected.push_back(0x09);
    EXPECT_EQ(bytesOf(block), expected);
    EXPECT_EQ(bytesOf(buildPageBlock(v, 2)), std::vector<int>(496, 0));
}

TEST(PageBlock, CountsAndDataFollowTheDigits) {
    struct Case {
        QString code;
        std::vector<int> entryBytes; // count and eight data bytes
    };
    const std::vector<Case> cases{
        {"1C", {0x01, 0x1C, 0, 0, 0, 0, 0, 0, 0}},
        {"123", {0x02, 0x12, 0x03, 0, 0, 0, 0, 0, 0}},
        {"12345", {0x03, 0x12, 0x34, 0x05, 0, 0, 0, 0, 0}},
        {"1", {0x01, 0x01, 0, 0, 0, 0, 0, 0, 0}},
        {"1234567", {0x04, 0x12, 0x34, 0x56, 0x07, 0, 0, 0, 0}},
        {"123456789", {0x05, 0x12, 0x34, 0x56, 0x78, 0x09, 0, 0, 0}},
        {"01 02 03 04 05 06 07 08", {0x08, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"0a 0B", {0x02, 0x0A, 0x0B, 0, 0, 0, 0, 0, 0}},
        {"0A0B", {0x02, 0x0A, 0x0B, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        ParameterValues v;
        v.code(3, 5) = c.code;
        const auto bytes = bytesOf(buildPageBlock(v, 5));
        ASSERT_EQ(bytes.size(), 496u);
        // Entry 3 starts at byte 2*9 = 18 and spans nine bytes. An odd digit count leaves the last
        // digit as a byte of its own, so 123 gives 12 03.
        EXPECT_EQ(std::vector<int>(bytes.begin() + 18, bytes.begin() + 27), c.entryBytes)
            << c.code.left(20).toStdString();
        // The checksum is recomputed here for every code rather than written out.
        int sum = 0;
        for (int i = 0; i < 495; ++i)
            sum = (sum + bytes[i]) % 256;
        EXPECT_EQ(bytes[495], sum);
    }
}

TEST(PageBlock, UnsendableCodesAreFoundBeforeBuilding) {
    EXPECT_EQ(checkCode("01 02 0A"), CodeProblem::None);
    EXPECT_EQ(checkCode(""), CodeProblem::None);
    EXPECT_EQ(checkCode("0G"), CodeProblem::NotHex);
    EXPECT_EQ(checkCode("01-02"), CodeProblem::NotHex);
    EXPECT_EQ(checkCode("01\t02"), CodeProblem::NotHex);
    // Eight bytes are all an entry carries and keeps.
    EXPECT_EQ(checkCode(QString("A").repeated(16)), CodeProblem::None);
    EXPECT_EQ(checkCode("01 02 03 04 05 06 07 08 "), CodeProblem::None);
    // Seventeen digits need a ninth byte, so they are too long; a trailing blank does not count as
    // a byte.
    EXPECT_EQ(checkCode(QString("A").repeated(17)), CodeProblem::TooLong);
    EXPECT_EQ(checkCode("01 02 03 04 05 06 07 08 09"), CodeProblem::TooLong);

    ParameterValues v;
    EXPECT_FALSE(findUnsendableCode(v));
    v.code(12, 3) = "Tab";
    v.code(1, 6) = "zz";
    const auto found = findUnsendableCode(v);
    ASSERT_TRUE(found);
    // Page 3 entry 12 is reported before page 6 entry 1, so the search runs page by page and then
    // entry by entry.
    EXPECT_EQ(found->page, 3);
    EXPECT_EQ(found->entry, 12);
    EXPECT_EQ(found->problem, CodeProblem::NotHex);
}

TEST(PageBlock, ParsingKeepsCountedBytesEachWithABlank) {
    QString compact(992, '0');
    compact.replace(0, 18, "030A0B0CFFFFFFFFFF");  // entry 1: three bytes
    compact.replace(18, 18, "090102030405060708"); // entry 2: count 9
    compact.replace(36, 4, "0833");                // entry 3: eight bytes
    // Count 3 keeps only three bytes and drops the FF padding after them. Count 9 is more than
    // eight data bytes, so that entry reads as empty. A count of 8 keeps all eight bytes, even the
    // zero ones.
    const auto codes = parsePageBlock(compact);
    EXPECT_EQ(codes[0], "0A 0B 0C ");
    EXPECT_EQ(codes[1], "");
    EXPECT_EQ(codes[2], "33 00 00 00 00 00 00 00 ");
    EXPECT_EQ(codes[54], "");
}

TEST(PageBlock, RoundTripOfEvenCodesUpToEightBytes) {
    ParameterValues v;
    v.code(1, 7) = "01 02 03";
    v.code(55, 7) = "FF EE DD CC BB AA 99 88";
    v.code(20, 7) = "1c";
    const QString block = buildPageBlock(v, 7);
    // simplified().remove(' ') turns the built byte text into the compact form that parsePageBlock
    // takes. Codes come back in upper case with a blank after each byte.
    const auto codes = parsePageBlock(block.simplified().remove(' '));
    EXPECT_EQ(codes[0], "01 02 03 ");
    EXPECT_EQ(codes[54], "FF EE DD CC BB AA 99 88 ");
    EXPECT_EQ(codes[19], "1C ");
}
