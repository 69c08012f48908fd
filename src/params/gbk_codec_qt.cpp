#include "gbk_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

// GBK through Qt's converter, which the ICU library behind Qt provides on Linux.

namespace hb362 {

std::optional<QByteArray> toGbk(const QString& text) {
    // Stateless: the text is complete, a high surrogate at its end is an error too.
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

QString fromGbk(const QByteArray& bytes) {
    // The same code page 936 table as toGbk: GB18030 is no superset for the euro sign
    // (80 here) and a few private-use characters, which would not read back as written.
    QStringDecoder decoder("GBK");
    if (bytes.isEmpty() || static_cast<unsigned char>(bytes.back()) < 0x80)
        return decoder.decode(bytes);
    // The converter keeps a lead byte at the very end for a next call that never comes;
    // a line feed after it (never a trail byte) makes it invalid, as it is.
    QString text = decoder.decode(bytes + '\n');
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

} // namespace hb362
