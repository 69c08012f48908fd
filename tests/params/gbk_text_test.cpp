#include "params/gbk_text.h"

#include <gtest/gtest.h>

using namespace hb362;

// Literal bytes, so the same table holds for Qt's converter on Linux and for Windows'
// code page 936: both files must stay exchangeable between the two.
TEST(GbkText, EncodesAndDecodesCodePage936) {
    const struct {
        const char* name;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {"ascii", "HB362=1 -", "HB362=1 -"},
        {"chinese", QString::fromUtf8("协议55=中控"),
         "\xd0\xad\xd2\xe9"
         "55=\xd6\xd0\xbf\xd8"},
        {"euro sign as one byte", QString::fromUtf8("€9600"),
         "\x80"
         "9600"},
        {"private use", QString(QChar(0xE76C)) + QChar(0xE7C7), "\xa2\xe3\xa8\xbc"},
        {"empty", QString(), QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto encoded = toGbk(c.text);
        ASSERT_TRUE(encoded.has_value());
        EXPECT_EQ(*encoded, c.bytes);
        EXPECT_EQ(fromGbk(c.bytes), c.text);
    }
}

TEST(GbkText, RefusesWhatGbkCannotHold) {
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"emoji", QString::fromUtf8("name😀")},
        {"thai", QString::fromUtf8("ก")},
        {"lone surrogate", QString("a") + QChar(0xD800) + "b"},
        {"surrogate at the end", QString("a") + QChar(0xD83D)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(toGbk(c.text).has_value());
    }
    // A question mark of its own is no replaced character.
    EXPECT_EQ(toGbk("?"), QByteArray("?"));
}

TEST(GbkText, InvalidBytesBecomeReplacementCharacters) {
    const QString fffd(QChar::ReplacementCharacter);
    EXPECT_EQ(fromGbk("a\x81"), "a" + fffd);   // a lead byte at the end
    EXPECT_EQ(fromGbk("\x81 b"), fffd + " b"); // a lead byte before a blank
    EXPECT_EQ(fromGbk("\xd6\xd0\x81"), QString::fromUtf8("中") + fffd);
}
