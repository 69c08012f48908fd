// The stored form and the comparison behind "download --verify" and the station.
#include "params/set_compare.h"

#include <gtest/gtest.h>

using namespace hb362;

TEST(StoredForm, IsWhatAnUploadReadsBackAfterTheDownload) {
    struct Case {
        const char* sent;
        const char* stored;
    };
    // Each case puts one code through storedForm and expects the text an upload of the downloaded
    // set reads back: upper-case bytes, each followed by a blank, with digits paired from the
    // left.
    const Case cases[] = {
        {"01 02 03", "01 02 03 "}, // every byte gets its blank
        {"0a 0B", "0A 0B "},       // upper case once stored
        {"0102", "01 02 "},        // blanks never mattered
        {"", ""},                  //
        {"123", "12 03 "},         // odd digit count: the last digit alone
        {"1", "01 "},              // a lone digit is a byte of its own
        {"12345", "12 34 05 "},    //
        {"F5 04 01 02 03 04 05 06", "F5 04 01 02 03 04 05 06 "},
    };
    for (const Case& c : cases) {
        ParameterValues values;
        values.code(12, 3) = QString::fromUtf8(c.sent);
        EXPECT_EQ(storedForm(values).code(12, 3), QString::fromUtf8(c.stored)) << c.sent;
    }

    ParameterValues values;
    // Rates outside the baud table, an empty one included, store as 1200 because they travel as
    // code 01; the flags are kept as they are.
    values.baudRates = {QStringLiteral("57600"), QStringLiteral("115200"), QStringLiteral("")};
    values.serialFlag = 2;
    values.keyboardFlag = 0;
    const ParameterValues stored = storedForm(values);
    EXPECT_EQ(stored.baudRates[0], u"57600");
    EXPECT_EQ(stored.baudRates[1], u"1200"); // outside the table: code 01
    EXPECT_EQ(stored.baudRates[2], u"1200");
    EXPECT_EQ(stored.serialFlag, 2);
    EXPECT_EQ(stored.keyboardFlag, 0);
}

TEST(Differences, NameEveryDifferingFieldInOrder) {
    ParameterValues expected;
    expected.code(12, 3) = QStringLiteral("01 02 03 ");
    expected.code(55, 7) = QStringLiteral("F5 ");
    // A set compared with itself gives no differences.
    EXPECT_TRUE(differences(expected, expected).isEmpty());

    ParameterValues actual = expected;
    actual.code(12, 3) = QStringLiteral("01 02 04 ");
    actual.code(55, 7) = QString();
    actual.code(1, 1) = QStringLiteral("FF ");
    actual.baudRates[1] = QStringLiteral("4800");
    actual.keyboardFlag = 0;

    // Kept alike: no difference, whatever the spelling.
    ParameterValues spelled = expected;
    spelled.code(12, 3) = QStringLiteral("010203");
    spelled.code(55, 7) = QStringLiteral("f5");
    spelled.code(2, 2) = QStringLiteral("1");
    ParameterValues kept = expected;
    kept.code(2, 2) = QStringLiteral("01 ");
    // Codes are compared by the form they store as, so 010203 equals 01 02 03 and a lone 1 equals
    // 01.
    EXPECT_TRUE(differences(spelled, kept).isEmpty());

    // Bauds come first, then flags, then entries page by page, so page 1 entry 1 comes before page
    // 3 entry 12. Each place is named with its page caption.
    const QList<Difference> found = differences(expected, actual);
    ASSERT_EQ(found.size(), 5);
    EXPECT_EQ(found[0].where, u"baud rate 2");
    EXPECT_EQ(found[0].expected, u"9600");
    EXPECT_EQ(found[0].actual, u"4800");
    EXPECT_EQ(found[1].where, u"keyboard flag");
    EXPECT_EQ(found[2].where, u"page 1 (墙板到中控) entry 1");
    EXPECT_EQ(found[3].where, u"page 3 (中控串口到VOD) entry 12");
    EXPECT_EQ(found[3].expected, u"01 02 03 ");
    EXPECT_EQ(found[3].actual, u"01 02 04 ");
    EXPECT_EQ(found[3].page, 3);
    EXPECT_EQ(found[3].entry, 12);
    EXPECT_EQ(found[4].where, u"page 7 (红外发射) entry 55");
    // An emptied entry shows as an empty actual text.
    EXPECT_EQ(found[4].actual, u"");
}
