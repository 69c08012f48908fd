// show, diff and convert: real files in a temporary folder, and the controller
// through hb362-sim.
#include "cli_test_support.h"
#include "files.h"
#include "params/parameter_file.h"
#include "params/set_compare.h"
#include "sim_process.h"
#include "temp_work_dir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace hb362;
using namespace hb362::test;
using hb362::storedForm;

namespace {

// Texts a spreadsheet or a JSON writer could lose: formula starts, quotes, commas,
// blanks at both ends, control characters, Chinese, backslashes.
ParameterValues spreadsheetTraps() {
    // Starts from awkwardValues and overwrites baud rate 3 and entries 4 to 9 of page 1 (code()
    // takes the entry first).
    ParameterValues v = awkwardValues();
    // A leading blank, a comma and a double quote in one baud text.
    v.baudRates[2] = QStringLiteral(" 96,00\"");
    v.code(4, 1) = QStringLiteral("=SUM(A1)");
    v.code(5, 1) = QStringLiteral("'01");
    v.code(6, 1) = QStringLiteral("-1 ");
    v.code(7, 1) = QStringLiteral("\"a\",b");
    // A Chinese character, a backslash followed by n as two characters, and a raw ESC sequence.
    v.code(8, 1) = QStringLiteral("码\\n\x1b[2J");
    // Only blanks: it must not be trimmed to an empty code.
    v.code(9, 1) = QStringLiteral("   ");
    return v;
}

} // namespace

// Each set goes from .HB362 to JSON or CSV and back, and must come out byte for byte the same. CSV
// to JSON must also match the JSON made straight from the file.
TEST(CliSetFiles, ConvertGivesBackTheSameFileByteForByte) {
    TempWorkDir dir;
    // A names file in GBK whose name holds a comma and quotes, so the JSON and CSV carry a name
    // that needs quoting.
    ASSERT_TRUE(
        dir.writeFile(QStringLiteral("name.n"), gbk(QStringLiteral("name01=灯光,\"开\"\r\n"))));
    const struct {
        const char* what;
        ParameterValues values;
    } cases[] = {
        {"start values", ParameterValues{}},
        {"odd digits, trailing blanks, lower case, flag 2, bauds off the list", awkwardValues()},
        {"spreadsheet traps", spreadsheetTraps()},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same room.HB362, so room.json and room.csv always come from the
        // current set.
        const QString original = writeSetFile(dir, QStringLiteral("room.HB362"), c.values);
        for (const char* form : {"json", "csv"}) {
            const QString middle = QStringLiteral("room.") + QLatin1String(form);
            const CliRun there = runCli({QStringLiteral("convert"), original, middle});
            ASSERT_EQ(there.status, 0) << c.what << form << there.err.toStdString();
            EXPECT_FALSE(there.err.contains(u"note:"))
                << "the program's own file holds only the set";
            const CliRun back =
                runCli({QStringLiteral("convert"), middle, QStringLiteral("back.HB362")});
            ASSERT_EQ(back.status, 0) << c.what << form << back.err.toStdString();
            // Compares raw bytes, so line ends, blanks and case in the codes must all survive the
            // trip.
            EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("back.HB362"))), readBytes(original))
                << c.what << " through " << form;
        }
        // JSON and CSV into each other lose nothing either.
        ASSERT_EQ(runCli({QStringLiteral("convert"), QStringLiteral("room.csv"),
                          QStringLiteral("again.json")})
                      .status,
                  0);
        EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("again.json"))),
                  readBytes(dir.filePath(QStringLiteral("room.json"))))
            << c.what;
    }
}

// Each bad input must exit with 2, name the file and the place in it, leave an existing output
// file as it was, and make show print nothing.
TEST(CliSetFiles, RefusedInputNamesThePlaceAndWritesNothing) {
    TempWorkDir dir;
    writeSetFile(dir, QStringLiteral("room.HB362"), ParameterValues{});
    ASSERT_EQ(runCli({QStringLiteral("convert"), QStringLiteral("room.HB362"),
                      QStringLiteral("room.json")})
                  .status,
              0);
    ASSERT_EQ(runCli({QStringLiteral("convert"), QStringLiteral("room.HB362"),
                      QStringLiteral("room.csv")})
                  .status,
              0);
    const QByteArray json = readBytes(dir.filePath(QStringLiteral("room.json")));
    const QByteArray csv = readBytes(dir.filePath(QStringLiteral("room.csv")));
    // QByteArray::replace removes every match, not only the one on page 1; the expected message
    // names page 1.
    ASSERT_TRUE(dir.writeFile(QStringLiteral("no-entry.json"),
                              QByteArray(json).replace("{\"number\": 30, \"name\": \"预留 30\", "
                                                       "\"code\": \"\"},",
                                                       "")));
    // Turns the only line starting "4,9," into a second entry 8 of page 4.
    ASSERT_TRUE(dir.writeFile(QStringLiteral("twice.csv"),
                              QByteArray(csv).replace("\r\n4,9,", "\r\n4,8,")));
    // Puts U+1F600 in place of the second baud text, which is "$.bauds[1]" when counted from zero.
    ASSERT_TRUE(dir.writeFile(
        QStringLiteral("emoji.json"),
        QByteArray(json).replace("\"value\": \"9600\"", "\"value\": \"\xF0\x9F\x98\x80\"")));

    const struct {
        const char* in;
        const char* said;
    } cases[] = {
        {"no-entry.json", "no-entry.json: page 1 entry 30 is missing"},
        {"twice.csv", "twice.csv: line 180: page 4 entry 8 is given twice"},
        {"emoji.json", "emoji.json: $.bauds[1] (line 4): GBK cannot hold the character U+1F600"},
        {"missing.csv", "cannot read missing.csv: it does not exist"},
    };
    for (const auto& c : cases) {
        // Reset to "old" before each case, so a leftover from an earlier case cannot hide a write.
        ASSERT_TRUE(dir.writeFile(QStringLiteral("out.HB362"), "old"));
        const CliRun run = runCli(
            {QStringLiteral("convert"), QString::fromUtf8(c.in), QStringLiteral("out.HB362")});
        EXPECT_EQ(run.status, 2) << c.in;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.said))) << run.err.toStdString();
        EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("out.HB362"))), "old") << c.in;
        EXPECT_EQ(runCli({QStringLiteral("show"), QString::fromUtf8(c.in)}).out, u"") << c.in;
    }
}

// Names come from name.n: name02 names entry 2 on every page, and name03 carries an ESC sequence
// that must reach the terminal escaped.
TEST(CliSetFiles, ShowPrintsTheWholeSetWithNames) {
    TempWorkDir dir;
    ASSERT_TRUE(dir.writeFile(QStringLiteral("name.n"),
                              gbk(QStringLiteral("name02=空调\r\nname03=x\x1b[31my\r\n"))));
    ParameterValues values;
    // baudRates[1] is the second rate shown (VOD串口波特率), and keyboardFlag is the second flag line.
    values.baudRates[1] = QStringLiteral("19200");
    values.keyboardFlag = 2;
    // Codes are printed exactly as stored, lower case and blanks included.
    values.code(2, 1) = QStringLiteral("0a 0B");
    values.code(2, 4) = QStringLiteral("1C ");
    writeSetFile(dir, QStringLiteral("room.HB362"), values);

    const CliRun text = runCli({QStringLiteral("show"), QStringLiteral("room.HB362")});
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    const QStringList lines = text.out.split(u'\n');
    EXPECT_EQ(
        lines.mid(0, 8),
        QStringList({QStringLiteral("baud rates"), QStringLiteral("  1 Link485波特率  \"1200\""),
                     QStringLiteral("  2 VOD串口波特率  \"19200\""),
                     QStringLiteral("  3 DSP串口波特率  \"1200\""), QStringLiteral("flags"),
                     QStringLiteral("  1 中控串口到VOD  1"), QStringLiteral("  2 中控键盘到VOD  2"),
                     QStringLiteral("page 1 墙板到中控")}));
    EXPECT_EQ(lines[8], QStringLiteral("   1 预留 1  \"\""));
    EXPECT_EQ(lines[9], QStringLiteral("   2 空调  \"0a 0B\""));
    EXPECT_EQ(lines[10], QStringLiteral("   3 x\\x1B[31my  \"\""))
        << "no control byte reaches the terminal";
    EXPECT_TRUE(text.out.contains(
        QStringLiteral("\npage 4 中控键盘到VOD\n   1 预留 1  \"\"\n   2 空调  \"1C \"  key ")));
    // Seven header lines (a title and 3 rates, a title and 2 flags) and seven pages of 56 lines (a
    // title and 55 entries), plus the empty string split leaves after the final newline: 7 + 392 +
    // 1 = 400.
    EXPECT_EQ(lines.size(), 7 + 7 * 56 + 1);

    const CliRun json = runCli({QStringLiteral("show"), QStringLiteral("room.HB362"),
                                QStringLiteral("--format"), QStringLiteral("json")});
    ASSERT_EQ(json.status, 0);
    ASSERT_EQ(runCli({QStringLiteral("convert"), QStringLiteral("room.HB362"),
                      QStringLiteral("room.json")})
                  .status,
              0);
    // show --format json must print exactly the bytes convert writes to a .json file.
    EXPECT_EQ(json.out.toUtf8(), readBytes(dir.filePath(QStringLiteral("room.json"))));
    EXPECT_TRUE(json.out.contains(u"{\"number\": 3, \"name\": \"x\\u001b[31my\", \"code\": \"\"}"));
}

TEST(CliSetFiles, DiffAgainstTheControllerAfterADownload) {
    TempWorkDir dir;
    // storedForm is applied first, so the file already matches what the controller will hold and
    // the first diff finds no difference.
    const ParameterValues values = storedForm(awkwardValues());
    const QString file = writeSetFile(dir, QStringLiteral("room.HB362"), values);
    SimProcess sim;
    ASSERT_TRUE(sim.start({QStringLiteral("--baud"), QStringLiteral("2400")}));
    ASSERT_TRUE(dir.setPort(2, sim.device()));
    ASSERT_EQ(
        runCli({QStringLiteral("download"), file, QStringLiteral("--port"), QStringLiteral("2")})
            .status,
        0);

    const CliRun same = runCli({QStringLiteral("diff"), file, QStringLiteral("controller")});
    EXPECT_EQ(same.status, 0) << same.err.toStdString();
    EXPECT_EQ(same.out, u"");
    // No --port is given, so the controller on port 2 is found by the scan this stderr line
    // reports.
    EXPECT_TRUE(same.err.contains(u"检测串口2  波特率=2400------已连接")) << "found by the scan";
    EXPECT_TRUE(same.err.contains(u"the two sets are equal"));
    // Against a controller, codes count as it keeps them: a file that spells them
    // otherwise holds the same set.
    ParameterValues spelled = values;
    spelled.code(1, 1) = QStringLiteral("0a0b");
    spelled.code(3, 4) = QStringLiteral("1");
    ParameterValues keptAlike = values;
    keptAlike.code(1, 1) = QStringLiteral("0A 0B ");
    keptAlike.code(3, 4) = QStringLiteral("01 ");
    // The controller gets keptAlike first, so the diff below tests spelled against it.
    ASSERT_EQ(runCli({QStringLiteral("download"), writeSetFile(dir, "kept.HB362", keptAlike),
                      QStringLiteral("--port"), QStringLiteral("2")})
                  .status,
              0);
    const CliRun alike =
        runCli({QStringLiteral("diff"), writeSetFile(dir, "spelled.HB362", spelled),
                QStringLiteral("controller"), QStringLiteral("--port"), QStringLiteral("2")});
    EXPECT_EQ(alike.status, 0) << alike.out.toStdString();
    // Two files are texts: there the spelling counts.
    EXPECT_EQ(runCli({QStringLiteral("diff"), QStringLiteral("spelled.HB362"),
                      QStringLiteral("kept.HB362")})
                  .status,
              1);
    // Puts the original set back on the controller before the next comparison.
    ASSERT_EQ(
        runCli({QStringLiteral("download"), file, QStringLiteral("--port"), QStringLiteral("2")})
            .status,
        0);

    // Three changes: one baud rate, one flag and one code, so diff prints three lines and counts 3
    // fields.
    ParameterValues changed = values;
    changed.baudRates[1] = QStringLiteral("38400");
    changed.serialFlag = 1;
    changed.code(12, 3) = QStringLiteral("01 02 04 ");
    writeSetFile(dir, QStringLiteral("changed.HB362"), changed);
    const CliRun differ =
        runCli({QStringLiteral("diff"), QStringLiteral("controller"),
                QStringLiteral("changed.HB362"), QStringLiteral("--port"), QStringLiteral("2")});
    EXPECT_EQ(differ.status, 1) << differ.err.toStdString();
    EXPECT_EQ(differ.out,
              QStringLiteral("VOD串口波特率: \"%1\" -> \"38400\"\n"
                             "中控串口到VOD: 0 -> 1\n"
                             "page 3 (中控串口到VOD) entry 12 预留 12: \"%2\" -> \"01 02 04 \"\n")
                  .arg(values.baudRates[1], values.code(12, 3)));
    EXPECT_TRUE(differ.err.contains(u"3 fields differ"));
    // So far there were three diffs against the controller and three downloads; the two counts
    // match that, and no diff added a download.
    EXPECT_EQ(sim.countLog(QStringLiteral("RX F5 09 ")), 3);
    EXPECT_EQ(sim.countLog(QStringLiteral("RX F5 08 ")), 3) << "diff never writes";

    // A bad file is refused before the controller is asked anything.
    const CliRun bad =
        runCli({QStringLiteral("diff"), QStringLiteral("controller"), QStringLiteral("none.json"),
                QStringLiteral("--port"), QStringLiteral("2")});
    // none.json does not exist: status 2, and the count of controller reads stays at 3.
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(sim.countLog(QStringLiteral("RX F5 09 ")), 3);
}
