#include "gbk_text.h"

#include <climits>
#include <windows.h>

// GBK through Windows' own code page 936, the ANSI code page of Chinese Windows. Qt
// built without ICU has no GBK converter of its own.

namespace hb362 {

namespace {

constexpr UINT kGbkCodePage = 936;

// The characters of bytes, or nothing when one of them is not valid GBK.
std::optional<QString> decodeStrictly(const char* bytes, int size) {
    const int n = MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, bytes, size, nullptr, 0);
    if (n <= 0)
        return std::nullopt;
    QString text(n, Qt::Uninitialized);
    if (MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, bytes, size,
                            reinterpret_cast<wchar_t*>(text.data()), n) != n)
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QByteArray> toGbk(const QString& text) {
    if (text.isEmpty())
        return QByteArray();
    if (text.size() > INT_MAX)
        return std::nullopt;
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    const int length = int(text.size());
    // No best fit: a character GBK lacks must not turn into a look-alike (or "?"), it
    // makes the whole text refused. A lone surrogate counts as such a character.
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0,
                                      nullptr, &usedDefault);
    if (n <= 0 || usedDefault)
        return std::nullopt;
    QByteArray bytes(n, Qt::Uninitialized);
    if (WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide, length, bytes.data(), n,
                            nullptr, &usedDefault) != n ||
        usedDefault)
        return std::nullopt;
    return bytes;
}

QString fromGbk(QByteArrayView bytes) {
    if (bytes.isEmpty() || bytes.size() > INT_MAX)
        return QString();
    if (auto text = decodeStrictly(bytes.constData(), int(bytes.size())))
        return *text;

    // Something in it is not GBK: character by character, each invalid byte becoming
    // U+FFFD and the next byte starting afresh.
    QString text;
    text.reserve(bytes.size());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            text += QChar(byte);
            ++i;
            continue;
        }
        const bool lead = IsDBCSLeadByteEx(kGbkCodePage, byte) && i + 1 < n;
        if (lead) {
            if (auto pair = decodeStrictly(bytes.constData() + i, 2)) {
                text += *pair;
                i += 2;
                continue;
            }
        } else if (auto single = decodeStrictly(bytes.constData() + i, 1)) {
            text += *single; // 80: the euro sign
            ++i;
            continue;
        }
        text += QChar::ReplacementCharacter;
        ++i;
    }
    return text;
}

} // namespace hb362
