#pragma once

#include <QByteArray>
#include <QString>

namespace hb362 {

// Bytes as byte text: two upper-case hexadecimal digits and one blank per byte.
QString bytesToByteText(const QByteArray& bytes);

// Byte text to bytes as SendHex reads it: one byte per group of up to two digits at
// character positions 1, 4, 7, ... (lower case accepted, the final blank optional).
QByteArray byteTextToBytes(const QString& text);

} // namespace hb362
