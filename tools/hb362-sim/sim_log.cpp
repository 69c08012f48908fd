/*
 * Writes the simulator's timestamped log lines and the plain replies on standard output, flushing
 * each line at once. open chooses where the log goes: "-" borrows stdout, and any other path opens
 * a file that the log then owns and closes in its destructor. Until open succeeds, every rx, tx
 * and event call is dropped.
 */
#include "sim_log.h"

#include "serial/byte_text.h"

#include <QFile>
#include <cerrno>
#include <cstring>

namespace hb362::sim {

SimLog::~SimLog() {
    if (ownsFile_ && file_)
        std::fclose(file_);
}

bool SimLog::open(const QString& path, QString* error) {
    if (path == QStringLiteral("-")) {
        file_ = stdout;
        return true;
    }
    file_ = std::fopen(QFile::encodeName(path).constData(), "w");
    if (!file_) {
        *error = path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ownsFile_ = true;
    return true;
}

void SimLog::rx(const QByteArray& bytes) {
    line("RX", bytesToByteText(bytes));
}

void SimLog::tx(const QByteArray& bytes) {
    line("TX", bytesToByteText(bytes));
}

void SimLog::event(const QString& text) {
    line("EV", text);
}

void SimLog::line(const char* tag, const QString& text) {
    if (!file_)
        return;
    // The time comes from the clock started in the constructor, so a receive at 1500 ms reads
    // "1500 RX <bytes>".
    const QByteArray out = QByteArray::number(clock_.elapsed()) + ' ' + tag + ' ' + text.toUtf8();
    std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

void printLine(const QString& text) {
    const QByteArray out = text.toUtf8();
    std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace hb362::sim
