#include "output.h"

#include "params/text_controls.h"

#include <cstdio>

namespace hb362::cli {

namespace {

bool progressShown = false;

std::function<void()> onOutputClosed;
bool outputClosed = false;

// False when the stream would not take the line (a pipe whose reader has gone).
bool writeLine(std::FILE* stream, const QString& line) {
    // Every line passes printable(): text from the controller or a file must not steer
    // the terminal.
    const QByteArray bytes = printable(line).toUtf8() + '\n';
    const bool written = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()),
                                     stream) == static_cast<size_t>(bytes.size());
    return std::fflush(stream) == 0 && written;
}

QString hexDigits(uint value, int width) {
    return QString::number(value, 16).toUpper().rightJustified(width, u'0');
}

} // namespace

void printResult(const QString& line) {
    endProgress();
    if (outputClosed)
        return;
    if (!writeLine(stdout, line)) {
        outputClosed = true;
        if (onOutputClosed)
            onOutputClosed();
    }
}

void whenOutputCloses(std::function<void()> handler) {
    onOutputClosed = std::move(handler);
}

void printMessage(const QString& line) {
    endProgress();
    writeLine(stderr, line);
}

void showProgress(const QString& text) {
    const QByteArray line = ('\r' + text).toUtf8();
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
    progressShown = true;
}

void endProgress() {
    if (!progressShown)
        return;
    // Wipe the progress line so the next message starts on a clean line.
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    progressShown = false;
}

QString printable(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!isControlOrLayoutChar(u))
            out += c;
        else if (u <= 0xff) // C0, DEL, C1
            out += QStringLiteral("\\x") + hexDigits(u, 2);
        else
            out += QStringLiteral("\\u{") + hexDigits(u, 4) + u'}';
    }
    return out;
}

QString quotedText(const QString& text) {
    QString escaped = printable(text);
    escaped.replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

} // namespace hb362::cli
