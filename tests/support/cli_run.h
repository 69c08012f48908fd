#pragma once

// hb362-cli (or another program) run as a child process while events keep running,
// so that a simulator started by the test keeps being served.

#include <QString>
#include <QStringList>

namespace hb362::test {

// One finished run.
struct CliRun {
    int status = -1; // the exit status; -1 when it crashed, did not start or hung
    QString out;     // standard output
    QString err;     // standard error; "<hung>" first when it had to be killed
};

// The hb362-cli of this build.
QString cliPath();

// Runs program with arguments in the current working directory. A run that has not
// ended after timeoutMs is killed and counts as failed: a test never hangs on it.
// The program speaks English (LC_ALL=C.UTF-8, no LANGUAGE) whatever the language of
// the machine; environment ("NAME=value", "NAME=" to unset) changes that.
CliRun runProgram(const QString& program, const QStringList& arguments, int timeoutMs = 60000,
                  const QStringList& environment = {});

// runProgram() of hb362-cli.
CliRun runCli(const QStringList& arguments, int timeoutMs = 60000,
              const QStringList& environment = {});

} // namespace hb362::test
