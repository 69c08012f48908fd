// hb362-cli's start-up makes Qt's own texts Chinese too, on QtCore alone: the texts a
// serial port gives for its errors, which the scan prints, and Qt's general ones.
#include "gtest_qt_print.h"
#include "locale/toolkit_texts.h"

#include <QCoreApplication>
#include <QFile>
#include <QSerialPort>
#include <gtest/gtest.h>

TEST(CliToolkitTexts, QtTextsAreChinese) {
    ASSERT_TRUE(hb362::installChineseToolkitTexts(*QCoreApplication::instance()));
    QSerialPort port;
    port.clearError();
    EXPECT_EQ(port.errorString(), QStringLiteral("没有错误发生"));
    QFile file;
    EXPECT_EQ(file.errorString(), QStringLiteral("未知错误"));
}
