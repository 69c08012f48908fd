/*
 * Runs a child program inside a nested event loop, so a simulator or other object in the test
 * keeps being served while the child runs. The environment starts as a copy of the system's, drops
 * LANGUAGE, forces LC_ALL, and then applies the caller's NAME=value settings in order. The loop
 * ends when the process finishes, reports an error, or reaches timeoutMs. A process still running
 * at that point is killed, and the result keeps status -1 with the command line in err. Otherwise
 * stdout and stderr are decoded as UTF-8.
 */
#include "cli_run.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace hb362::test {

QString cliPath() {
    return QStringLiteral(HB362_CLI_PATH);
}

CliRun runProgram(const QString& program, const QStringList& arguments, int timeoutMs,
                  const QStringList& environment) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    for (const QString& setting : environment) {
        // Splits at the first '=' only, so "A=b=c" gives name A and value b=c. "A=" gives an empty
        // value, which removes A.
        const QString name = setting.section(u'=', 0, 0);
        const QString value = setting.section(u'=', 1);
        if (value.isEmpty())
            env.remove(name);
        else
            env.insert(name, value);
    }
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // The loop is skipped if the process has already stopped, for example because it failed to
    // start. The signals connected above would then never come, and exec() would sit until the
    // timeout.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    CliRun run;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        // Waits up to 5 s for the killed process to be reaped before the hung result is returned.
        process.waitForFinished(5000);
        run.err = QStringLiteral("<hung> ") + program + u' ' + arguments.join(u' ') + u'\n';
        return run;
    }
    // A crash or a failed start leaves status at -1, so a test can tell these apart from any real
    // exit code.
    if (process.exitStatus() == QProcess::NormalExit && process.error() != QProcess::FailedToStart)
        run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

CliRun runCli(const QStringList& arguments, int timeoutMs, const QStringList& environment) {
    return runProgram(cliPath(), arguments, timeoutMs, environment);
}

} // namespace hb362::test
