// hb362-cli speaks the system's language, Chinese or English, and --lang overrides
// it; what it prints for programs stays the same in both.
#include "cli_test_support.h"
#include "gtest_qt_print.h"
#include "params/parameter_values.h"
#include "sim_process.h"
#include "temp_work_dir.h"

#include <gtest/gtest.h>

using namespace hb362;
using namespace hb362::test;

namespace {

// The environments a language can come from, and what they choose.
struct LanguageCase {
    // Label shown by SCOPED_TRACE, so a failure names the case it came from.
    const char* what;
    // Each case gives LC_ALL, LANGUAGE and LANG together, with the unused ones left empty.
    QStringList environment;
    // Appended after the command's own arguments, so any --lang comes last on the command line.
    QStringList options;
    // Whether the Chinese text is expected; the text in the other language must then be absent.
    bool chinese;
};

// Only LANG names a language here; the cases expect it to give Chinese.
const QStringList kChineseSystem{QStringLiteral("LC_ALL="), QStringLiteral("LANGUAGE="),
                                 QStringLiteral("LANG=zh_CN.UTF-8")};
// The cases expect LANG=C to give English.
const QStringList kPlainSystem{QStringLiteral("LC_ALL="), QStringLiteral("LANGUAGE="),
                               QStringLiteral("LANG=C")};

// Six cases. Two show that --lang overrides the system in both directions, in both spellings
// ("--lang zh" and "--lang=en"). The last two check that LC_ALL wins over LANG and that LANGUAGE
// comes before LANG.
const LanguageCase kLanguages[] = {
    {"LANG=zh_CN.UTF-8", kChineseSystem, {}, true},
    {"LANG=C", kPlainSystem, {}, false},
    {"LANG=C, --lang zh", kPlainSystem, {QStringLiteral("--lang"), QStringLiteral("zh")}, true},
    {"LANG=zh_CN.UTF-8, --lang=en", kChineseSystem, {QStringLiteral("--lang=en")}, false},
    {"LC_ALL=zh_CN.UTF-8 over LANG=C",
     {QStringLiteral("LC_ALL=zh_CN.UTF-8"), QStringLiteral("LANGUAGE="), QStringLiteral("LANG=C")},
     {},
     true},
    {"LANGUAGE=zh_CN before LANG=en_US.UTF-8",
     {QStringLiteral("LC_ALL="), QStringLiteral("LANGUAGE=zh_CN"),
      QStringLiteral("LANG=en_US.UTF-8")},
     {},
     true},
};

// One command and a message it prints in each language (standard error unless said).
struct CommandCase {
    // Label used in the trace; two cases may share arguments and check different messages.
    const char* command;
    QStringList arguments;
    // Both texts are UTF-8 and are searched for as substrings. They may share words, e.g. a
    // Chinese page name, as long as each still tells the languages apart.
    const char* english;
    const char* chinese;
    // Picks run.out instead of run.err as the stream searched.
    bool onStandardOutput = false;
};

} // namespace

// Runs each of the 13 commands under each of the 6 language cases, 78 runs in all.
TEST(CliLanguage, EveryCommandSpeaksTheLanguageChosen) {
    TempWorkDir dir;
    // Port 1 points at a path that does not exist, so detect and provision report a missing
    // device.
    ASSERT_TRUE(dir.setPort(1, QStringLiteral("/dev/hb362-no-such-port")));
    // a and b are both written from default values, so diff finds the two sets equal.
    writeSetFile(dir, QStringLiteral("a.HB362"), ParameterValues{});
    writeSetFile(dir, QStringLiteral("b.HB362"), ParameterValues{});
    // Neither UTF-8 nor GBK: 0x81 starts a GBK pair that 0x7F cannot end.
    ASSERT_TRUE(
        dir.writeFile(QStringLiteral("bad.csv"), "page,entry,name,code\r\n1,1,\x81\x7F,\r\n"));

    // The two detect cases use the same arguments and check two different lines of the same
    // report.
    const QList<CommandCase> commands = {
        {"help", {QStringLiteral("--help")}, "Usage: hb362-cli", "用法：hb362-cli", true},
        {"bad usage", {QStringLiteral("scan")}, "unknown command \"scan\"", "未知命令 \"scan\""},
        {"detect",
         {QStringLiteral("detect"), QStringLiteral("--port"), QStringLiteral("1")},
         "port 1 (/dev/hb362-no-such-port): does not exist",
         "串口1（/dev/hb362-no-such-port）：不存在"},
        {"detect, the way out",
         {QStringLiteral("detect"), QStringLiteral("--port"), QStringLiteral("1")},
         "no serial port found: check that the USB-serial cable is plugged in",
         "没有找到串口：请检查 USB 转串口线是否插好"},
        {"upload",
         {QStringLiteral("upload"), QStringLiteral("-o"), QStringLiteral("none/x.HB362")},
         "cannot write the parameter file: the folder",
         "参数文件写不了：文件夹"},
        {"download",
         {QStringLiteral("download"), QStringLiteral("missing.HB362")},
         "读取失败 missing.HB362 does not exist",
         "读取失败 missing.HB362 不存在"},
        {"monitor",
         {QStringLiteral("monitor"), QStringLiteral("--port"), QStringLiteral("2")},
         "port 2: does not exist",
         "串口2：不存在"},
        {"show",
         {QStringLiteral("show"), QStringLiteral("a.HB362")},
         "page 1 墙板到中控",
         "第1页 墙板到中控",
         true},
        {"show, a file missing",
         {QStringLiteral("show"), QStringLiteral("missing.csv")},
         "cannot read missing.csv: it does not exist",
         "无法读取 missing.csv：文件不存在"},
        {"convert, a CSV in no known encoding",
         {QStringLiteral("convert"), QStringLiteral("bad.csv"), QStringLiteral("bad.json")},
         "save it from the spreadsheet as \"CSV UTF-8\"",
         "请在表格软件中另存为 \"CSV UTF-8\""},
        {"diff",
         {QStringLiteral("diff"), QStringLiteral("a.HB362"), QStringLiteral("b.HB362")},
         "the two sets are equal",
         "两套参数相同"},
        {"convert",
         {QStringLiteral("convert"), QStringLiteral("a.HB362"), QStringLiteral("a.json")},
         "wrote a.json",
         "已写入 a.json"},
        {"provision",
         {QStringLiteral("provision"), QStringLiteral("a.HB362"), QStringLiteral("--port"),
          QStringLiteral("2")},
         "port 2 has no device; not watched",
         "串口2没有对应的设备；不监视"},
    };
    for (const LanguageCase& language : kLanguages) {
        for (const CommandCase& c : commands) {
            SCOPED_TRACE(std::string(c.command) + " under " + language.what);
            // The language options come last, after the command's own arguments.
            const CliRun run = runCli(c.arguments + language.options, 60000, language.environment);
            const QString& shown = c.onStandardOutput ? run.out : run.err;
            const QString wanted = QString::fromUtf8(language.chinese ? c.chinese : c.english);
            // The other language's text must be missing, so that mixed output, or output that
            // ignores the choice, fails.
            const QString other = QString::fromUtf8(language.chinese ? c.english : c.chinese);
            EXPECT_TRUE(shown.contains(wanted)) << shown.toStdString();
            EXPECT_FALSE(shown.contains(other)) << shown.toStdString();
        }
    }
}

// Two kinds of bad use: an unknown value (fr), and --lang at the end with no value. Both must exit
// with 2 and name the option.
TEST(CliLanguage, ABadLanguageIsBadUsage) {
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--lang"), QStringLiteral("fr"), QStringLiteral("detect")},
          QStringList{QStringLiteral("detect"), QStringLiteral("--lang")}}) {
        const CliRun run = runCli(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("--lang"))) << run.err.toStdString();
    }
    // The error itself speaks the system's language.
    const CliRun chinese =
        runCli({QStringLiteral("--lang=fr"), QStringLiteral("detect")}, 60000, kChineseSystem);
    EXPECT_TRUE(chinese.err.contains(QStringLiteral("--lang 只能是 zh 或 en")))
        << chinese.err.toStdString();
}

// Output meant for programs (detect's report and JSON from show) and the files written must not
// depend on the language.
TEST(CliLanguage, OutputForProgramsIsTheSameInBoth) {
    TempWorkDir dir;
    SimProcess sim;
    ASSERT_TRUE(sim.start());
    // Port 1 leads to the simulator, so detect finds a real device and prints a non-empty report.
    ASSERT_TRUE(dir.setPort(1, sim.device()));
    // awkwardValues gives irregular codes, so JSON formatting is exercised on more than empty
    // entries.
    writeSetFile(dir, QStringLiteral("a.HB362"), awkwardValues());

    const QList<QStringList> commands = {
        {QStringLiteral("detect")},
        {QStringLiteral("show"), QStringLiteral("a.HB362"), QStringLiteral("--format"),
         QStringLiteral("json")},
    };
    for (const QStringList& command : commands) {
        const CliRun english = runCli(command, 60000, kPlainSystem);
        const CliRun chinese = runCli(command, 60000, kChineseSystem);
        EXPECT_EQ(english.status, 0) << english.err.toStdString();
        EXPECT_EQ(chinese.status, english.status) << chinese.err.toStdString();
        // A non-empty result keeps the equality below from passing on two empty outputs.
        EXPECT_FALSE(english.out.isEmpty());
        EXPECT_EQ(chinese.out, english.out) << command.join(u' ').toStdString();
    }
    // Files written: the same bytes.
    for (const char* language : {"en", "zh"}) {
        // Here the language comes only from --lang, and each run writes its own file, en.csv or
        // zh.csv.
        const CliRun run = runCli({QStringLiteral("convert"), QStringLiteral("a.HB362"),
                                   QStringLiteral("%1.csv").arg(QLatin1StringView(language)),
                                   QStringLiteral("--lang"), QString::fromLatin1(language)});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
    }
    // Equal bytes: the CSV a converted set becomes holds no text tied to the language.
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("en.csv"))),
              readBytes(dir.filePath(QStringLiteral("zh.csv"))));
}
