#include "gbk_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

// GBK through Qt's converter, which the ICU library behind Qt provides on Linux.

namespace hb362 {

std::optional<QByteArray> toGbk(const QString& text) {
    // ASCII is the same bytes in GBK; a set's codes, checked one by one, are ASCII.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLatin1();
    // Stateless: the text is complete, a high surrogate at its end is an error too.
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

QString fromGbk(QByteArrayView bytes) {
    // ASCII bytes are the same characters in GBK.
    if (std::all_of(bytes.begin(), bytes.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    // The same code page 936 table as toGbk: GB18030 is no superset for the euro sign
    // (80 here) and a few private-use characters, which would not read back as written.
    // One decoder serves every call, since opening the converter costs far more than
    // decoding a line; each call ends on a byte below 80 (see below), so no part of a
    // character is left over for the next.
    thread_local QStringDecoder decoder("GBK");
    if (bytes.isEmpty() || static_cast<unsigned char>(bytes.back()) < 0x80)
        return decoder.decode(bytes);
    // The converter keeps a lead byte at the very end for a next call that never comes;
    // a line feed after it (never a trail byte) makes it invalid, as it is.
    QByteArray ended;
    ended.reserve(bytes.size() + 1);
    ended.append(bytes).append('\n');
    QString text = decoder.decode(ended);
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

} // namespace hb362
