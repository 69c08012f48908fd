#include "params/text_lines.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace hb362;

// A valid text decodes in one go; a bad one line by line, to name the line. Either
// way each line reads as if decoded on its own: a byte-order mark that begins a line
// is dropped, one inside a line kept.
TEST(TextLines, DecodesUtf8AsLineByLine) {
    const QString mark(QChar(0xFEFF));
    const struct {
        QByteArray bytes;
        int bad;
        QString text;
    } cases[] = {
        {"", 0, ""},
        {"a\nb\r\n", 0, "a\nb\r\n"},
        {"\xEF\xBB\xBF"
         "a\nb",
         0, "a\nb"},
        {"a\n\xEF\xBB\xBF"
         "b",
         0, "a\nb"},
        {"a\xEF\xBB\xBF"
         "b\n",
         0, "a" + mark + "b\n"},
        {"\xE4\xB8\xAD\n\xE6\x96\x87", 0, QString::fromUtf8("中\n文")},
        {"a\nb\xFF\nc", 2, QString()},
        {"a\n\xEF\xBB\xBF\nb\xC3", 3, QString()},
    };
    for (const auto& c : cases) {
        QString text;
        EXPECT_EQ(decodeUtf8(c.bytes, text), c.bad) << c.bytes.toHex(' ').constData();
        if (c.bad == 0) {
            EXPECT_EQ(text, c.text) << c.bytes.toHex(' ').constData();
        }
    }
}

// The lines a device gives are complete when the wanted ones all ended before the
// reading stopped at its byte limit.
TEST(TextLines, ReadsTheLeadingLinesOfADevice) {
    const struct {
        QByteArray bytes;
        qint64 maxBytes;
        QList<QByteArray> lines;
        bool complete;
    } cases[] = {
        {"a\nb\nc\n", -1, {"a", "b"}, true}, {"a\r\nb", -1, {"a", "b"}, true},
        {"a\nb\nc\n", 4, {"a", "b"}, false}, {"a\nb\nc\n", 5, {"a", "b"}, true},
        {"aaaaaaaa", 4, {"aaaa"}, false},
    };
    for (const auto& c : cases) {
        QBuffer device;
        device.setData(c.bytes);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        bool complete = !c.complete;
        EXPECT_EQ(readLines(device, 2, c.maxBytes, &complete), c.lines) << c.bytes.constData();
        EXPECT_EQ(complete, c.complete) << c.bytes.constData() << " " << c.maxBytes;
    }
}
