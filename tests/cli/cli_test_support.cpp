/*
 * Helpers shared by the CLI tests. writeSetFile and savedFileBytes both turn a ParameterValues
 * into text with composeParameterFile and write it with WriteTextFile: the first into a named file
 * of a TempWorkDir, the second into a throwaway folder whose bytes it returns. Since both take the
 * same path, a file the CLI wrote can be compared byte for byte with savedFileBytes of the values
 * expected. awkwardValues builds a fixed, repeatable set with many irregular codes.
 */
#include "cli_test_support.h"

#include "temp_work_dir.h"

#include "params/parameter_file.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace hb362::test {

QString writeSetFile(TempWorkDir& dir, const QString& name, const ParameterValues& values) {
    const QString path = dir.filePath(name);
    // A failed write is recorded as a non-fatal failure, and the path is still returned so the
    // test goes on.
    EXPECT_TRUE(WriteTextFile(path, composeParameterFile(values)));
    return path;
}

QByteArray savedFileBytes(const ParameterValues& values) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.HB362"));
    EXPECT_TRUE(WriteTextFile(path, composeParameterFile(values)));
    // The file is read before the QTemporaryDir goes out of scope and removes it.
    return readBytes(path);
}

ParameterValues awkwardValues() {
    ParameterValues v;
    v.baudRates = {QStringLiteral("57600"), QStringLiteral("2400"), QStringLiteral("115200")};
    v.serialFlag = 0;
    v.keyboardFlag = 2;
    for (int page = 1; page <= kPages; ++page) {
        for (int entry = 1; entry <= kEntries; ++entry) {
            // For example, entry 5 of page 1 stays empty because (5 + 1) % 6 == 0.
            if ((entry + page) % 6 == 0)
                continue; // some entries stay empty
            QString code;
            // Each code has (entry + 2 * page) % 8 + 1 bytes. Entry 2 of page 1 gets 5 bytes, from
            // (26 + 31 + 7b) % 256 for b = 0 to 4: "39 40 47 4E 55 ".
            for (int b = 0; b <= (entry + 2 * page) % 8; ++b)
                code += QStringLiteral("%1 ").arg((entry * 13 + page * 31 + b * 7) % 256, 2, 16,
                                                  QLatin1Char('0'));
            v.code(entry, page) = code.toUpper();
        }
    }
    // Fixed entries written after the loop replace the generated codes at the same places.
    v.code(1, 1) = QStringLiteral("0a 0B");
    v.code(2, 3) = QStringLiteral("123");
    v.code(3, 4) = QStringLiteral("01 02 03 04 05 06 07 08 09");
    v.code(55, 7) = QStringLiteral("F5");
    return v;
}

} // namespace hb362::test
