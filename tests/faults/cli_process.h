#pragma once

// hb362-cli run as a child process from the fault tests, with events running
// meanwhile so that a simulator of the test keeps being served.

#include <QEventLoop>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace hb362::test {

struct CliResult {
    int status = -1; // exit status; -1 when it crashed, hung or did not start
    QString out;
    QString err;
};

// Runs program with arguments in the working directory; a run that has not ended
// after timeoutMs is killed and counts as a hang.
inline CliResult runProgram(const QString& program, const QStringList& arguments,
                            int timeoutMs = 30000) {
    QProcess process;
    process.start(program, arguments);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    CliResult result;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
        result.err = QStringLiteral("<hung>");
        return result;
    }
    if (process.exitStatus() == QProcess::NormalExit && process.error() != QProcess::FailedToStart)
        result.status = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err += QString::fromUtf8(process.readAllStandardError());
    return result;
}

inline CliResult runCli(const QStringList& arguments, int timeoutMs = 30000) {
    return runProgram(QStringLiteral(HB362_CLI_PATH), arguments, timeoutMs);
}

} // namespace hb362::test
