// Byte text both ways, the receive texts and the port table: no port involved.
#include "serial/byte_text.h"
#include "serial/port_table.h"
#include "serial/receive_buffers.h"
#include "temp_work_dir.h"

#include "gtest_qt_print.h"
#include <QCoreApplication>
#include <QSerialPortInfo>

#include <gtest/gtest.h>

using namespace hb362;

namespace {

// Short helper turning hex digits into the raw bytes the cases compare with.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// Every byte takes exactly three characters, and an empty input gives an empty text.
TEST(ByteText, BytesBecomeTwoUpperCaseDigitsAndABlankEach) {
    EXPECT_EQ(bytesToByteText({}), "");
    EXPECT_EQ(bytesToByteText(hex("05")), "05 ");
    EXPECT_EQ(bytesToByteText(hex("F504")), "F5 04 ");
    EXPECT_EQ(bytesToByteText(hex("00ff0a")), "00 FF 0A ");
}

// Groups are read at offsets 0, 3, 6 and so on. A single digit there is one byte ("F5 4" gives F5
// 04), a trailing lone "0" gives 00, lower case is accepted and "" gives no bytes.
TEST(ByteText, SendHexReadsOneGroupAtEveryThirdPosition) {
    const struct {
        const char* text;
        QByteArray bytes;
    } cases[] = {
        {"F5 04 ", hex("F504")}, {"F5 04", hex("F504")},     {"f5 0a ", hex("F50A")},
        {"F5 4", hex("F504")},   {"", QByteArray()},         {"5", hex("05")},
        {"0a 0B", hex("0A0B")},  {"F5 04 0", hex("F50400")}, {"88", hex("88")},
        {"F5 4 ", hex("F504")}, // a one-digit group followed by its blank
    };
    for (const auto& c : cases)
        EXPECT_EQ(byteTextToBytes(QString::fromLatin1(c.text)), c.bytes) << c.text;
}

// All 256 values give 768 characters, and both the upper- and lower-case texts decode back to the
// same bytes.
TEST(ByteText, EveryByteSurvivesTheRoundTrip) {
    QByteArray all;
    for (int v = 0; v < 256; ++v)
        all += char(v);
    const QString text = bytesToByteText(all);
    EXPECT_EQ(text.size(), 3 * 256);
    EXPECT_EQ(byteTextToBytes(text), all);
    EXPECT_EQ(byteTextToBytes(text.toLower()), all);
}

// The response and message texts are kept apart. responseGrew is emitted only when response bytes
// actually arrive, so the empty append leaves the count at 1.
TEST(ReceiveBuffers, AppendCountAndTake) {
    ReceiveBuffers buffers;
    int grew = 0;
    QObject::connect(&buffers, &ReceiveBuffers::responseGrew, [&] { ++grew; });

    buffers.appendResponse(hex("05F5"));
    buffers.appendMessage(hex("05F5"));
    buffers.appendResponse(QByteArray()); // nothing came: no signal
    EXPECT_EQ(buffers.ResponseBuffer(), "05 F5 ");
    EXPECT_EQ(buffers.MessageBuffer(), "05 F5 ");
    // Counts hex digits, twice the byte count: two bytes give 4, not the text's length of 6.
    EXPECT_EQ(buffers.responseDigits(), 4);
    EXPECT_EQ(grew, 1);

    buffers.appendResponse(hex("66"));
    EXPECT_EQ(buffers.responseDigits(), 6);
    // Returns the whole response text and empties it; the message text is left as it was.
    EXPECT_EQ(buffers.takeResponse(), "05 F5 66 ");
    EXPECT_EQ(buffers.ResponseBuffer(), "");
    EXPECT_EQ(buffers.responseDigits(), 0);
    EXPECT_EQ(buffers.MessageBuffer(), "05 F5 ") << "taking the response leaves the messages";

    buffers.clearMessage();
    EXPECT_EQ(buffers.MessageBuffer(), "");
}

// Port numbers map to devices through the settings keys written by setPort. Unlisted numbers, 0
// and 21 give "".
TEST(PortTable, SettingsKeysAreTheWholeTable) {
    test::TempWorkDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(dir.setPort(1, "/dev/pts/7"));
    ASSERT_TRUE(dir.setPort(3, "/tmp/some port"));
    ASSERT_TRUE(dir.setPort(10, "/dev/ttyUSB0"));
    ASSERT_TRUE(dir.setPort(20, "/dev/ttyS4"));

    EXPECT_EQ(portDevice(1, dir.portTable()), "/dev/pts/7");
    EXPECT_EQ(portDevice(2, dir.portTable()), "") << "unlisted numbers have no device";
    EXPECT_EQ(portDevice(3, dir.portTable()), "/tmp/some port");
    EXPECT_EQ(portDevice(10, dir.portTable()), "/dev/ttyUSB0") << "COM10 is not COM1";
    EXPECT_EQ(portDevice(20, dir.portTable()), "/dev/ttyS4");
    EXPECT_EQ(portDevice(0, dir.portTable()), "");
    EXPECT_EQ(portDevice(21, dir.portTable()), "");
    // With only numbers up to 20 listed, nothing is reported past 20.
    EXPECT_TRUE(portsPast20(dir.portTable()).isEmpty());

    // Numbers past 20 (USB-serial cables often get them): listed, and named in order.
    ASSERT_TRUE(dir.setPort(255, "/dev/ttyUSB9"));
    ASSERT_TRUE(dir.setPort(23, "/dev/ttyUSB3"));
    EXPECT_EQ(portDevice(23, dir.portTable()), "/dev/ttyUSB3");
    EXPECT_EQ(portDevice(255, dir.portTable()), "/dev/ttyUSB9");
    EXPECT_EQ(portDevice(256, dir.portTable()), "");
    // 255 was set before 23, yet they come back in ascending order. 256 is outside the table and
    // gives "".
    EXPECT_EQ(portsPast20(dir.portTable()), (QList<int>{23, 255}));
}

// The directory has a name file but no port keys, so numbers 1 to n map to the n ports the system
// lists. Only membership is checked, not which port gets which number; higher numbers give "".
TEST(PortTable, WithoutKeysTheSystemListIsNumberedFromOne) {
    test::TempWorkDir dir;
    ASSERT_TRUE(dir.writeFile("name.n", "name01=Power\r\npicture=1\r\n"));
    const auto ports = QSerialPortInfo::availablePorts();
    QStringList locations;
    for (const auto& p : ports)
        locations << p.systemLocation();
    for (int n = 1; n <= 20; ++n) {
        if (n <= ports.size())
            EXPECT_TRUE(locations.contains(portDevice(n, dir.portTable()))) << n;
        else
            EXPECT_EQ(portDevice(n, dir.portTable()), "") << n;
    }
}

} // namespace
