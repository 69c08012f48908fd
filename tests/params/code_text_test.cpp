#include "params/code_text.h"

#include <gtest/gtest.h>

using namespace hb362;

TEST(CodeText, PadZero) {
    EXPECT_EQ(PadZero("", 2), "00");
    EXPECT_EQ(PadZero("A", 2), "0A");
    EXPECT_EQ(PadZero("1C", 2), "1C");
    EXPECT_EQ(PadZero("12C", 2), "12C"); // 300 in hexadecimal is never cut
}
