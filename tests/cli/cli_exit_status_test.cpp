// Every exit status of hb362-cli: 0 done, 1 the controller failed, 2 bad usage or a
// bad file, 3 no controller.
#include "cli_test_support.h"
#include "params/parameter_file.h"
#include "serial/port_table.h"
#include "sim_process.h"
#include "temp_work_dir.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace hb362;
using namespace hb362::test;

// --help exits 0, and its text on stdout must name each command and option listed here.
TEST(CliExitStatus, HelpIsZero) {
    const CliRun run = runCli({QStringLiteral("--help")});
    EXPECT_EQ(run.status, 0);
    for (const char* word : {"detect", "upload -o FILE", "download FILE [--verify]", "monitor",
                             "--port N", "Exit status", "name.n", "show FILE [--format json]",
                             "diff A B", "convert IN OUT", "--sequential"})
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(word))) << word;
}

// Every case must exit 2, state its reason on stderr, point to --help, and print nothing on
// stdout.
TEST(CliExitStatus, BadUsageIsTwoAndSaysWhy) {
    // The range text is built from kFirstPortNumber and kHighestPortNumber, so 0 and 256 are
    // expected to fall outside it. --port=x tests the joined spelling.
    const QString portRange = QStringLiteral("--port takes a number from %1 to %2 (or COMn), not ")
                                  .arg(kFirstPortNumber)
                                  .arg(kHighestPortNumber);
    struct Case {
        QStringList args;
        QString said;
    };
    const QList<Case> cases = {
        {{}, QStringLiteral("no command given")},
        {{QStringLiteral("scan")}, QStringLiteral("unknown command \"scan\"")},
        {{QStringLiteral("upload")}, QStringLiteral("upload needs -o FILE")},
        {{QStringLiteral("upload"), QStringLiteral("-o")}, QStringLiteral("-o needs a file name")},
        {{QStringLiteral("download")},
         QStringLiteral("download needs the parameter file to write")},
        {{QStringLiteral("download"), QStringLiteral("a"), QStringLiteral("b")},
         QStringLiteral("unexpected argument \"b\"")},
        {{QStringLiteral("detect"), QStringLiteral("--port"), QStringLiteral("0")},
         portRange + QStringLiteral("\"0\"")},
        {{QStringLiteral("detect"), QStringLiteral("--port"), QStringLiteral("256")},
         portRange + QStringLiteral("\"256\"")},
        {{QStringLiteral("detect"), QStringLiteral("--port=x")},
         portRange + QStringLiteral("\"x\"")},
        {{QStringLiteral("monitor"), QStringLiteral("--port")},
         QStringLiteral("--port needs a port number")},
        {{QStringLiteral("upload"), QStringLiteral("-o"), QStringLiteral("f"),
          QStringLiteral("--verify")},
         QStringLiteral("--verify belongs to download")},
        {{QStringLiteral("download"), QStringLiteral("f"), QStringLiteral("-o"),
          QStringLiteral("g")},
         QStringLiteral("-o belongs to upload")},
        {{QStringLiteral("detect"), QStringLiteral("--fast")},
         QStringLiteral("unknown option \"--fast\"")},
        {{QStringLiteral("show")}, QStringLiteral("show needs the file to show")},
        {{QStringLiteral("show"), QStringLiteral("f.HB362"), QStringLiteral("--format"),
          QStringLiteral("xml")},
         QStringLiteral("--format takes json or text, not \"xml\"")},
        {{QStringLiteral("show"), QStringLiteral("f.HB362"), QStringLiteral("--port"),
          QStringLiteral("1")},
         QStringLiteral("--port belongs to the commands that talk to the controller")},
        {{QStringLiteral("detect"), QStringLiteral("--format"), QStringLiteral("json")},
         QStringLiteral("--format belongs to show")},
        {{QStringLiteral("diff"), QStringLiteral("a.HB362")},
         QStringLiteral("diff needs two sets: files or the word controller")},
        {{QStringLiteral("diff"), QStringLiteral("controller"), QStringLiteral("controller")},
         QStringLiteral("diff compares the controller with a file, not with itself")},
        {{QStringLiteral("convert"), QStringLiteral("a.HB362"), QStringLiteral("b.txt")},
         QStringLiteral("\"b.txt\" has none of them")},
        {{QStringLiteral("convert"), QStringLiteral("a.json"), QStringLiteral("b.csv"),
          QStringLiteral("--sequential")},
         QStringLiteral("--sequential belongs to the commands that talk to the controller")},
    };
    // The argument list is joined into a string so a failing case can be told apart in the output.
    for (const Case& c : cases) {
        const CliRun run = runCli(c.args);
        const std::string args = c.args.join(u' ').toStdString();
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_TRUE(run.err.contains(c.said)) << args << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(u"--help")) << args;
        EXPECT_EQ(run.out, u"");
    }
}

// A simulator waits on port 1 so the final count can show that no bad file reached the controller.
TEST(CliExitStatus, BadFilesAreTwoAndSendNothing) {
    TempWorkDir dir;
    SimProcess sim;
    ASSERT_TRUE(sim.start());
    ASSERT_TRUE(dir.setPort(1, sim.device()));
    QStringEncoder gbk("GBK");

    // code(7, 2) is reported as page 2 entry 7, so the first index is the entry and the second the
    // page. Both codes hold characters that are not hex digits.
    ParameterValues unsendable;
    unsendable.code(7, 2) = QStringLiteral("0G");
    unsendable.code(1, 5) = QStringLiteral("ZZ 01");
    ASSERT_TRUE(WriteTextFile(dir.filePath(QStringLiteral("codes.HB362")),
                              composeParameterFile(unsendable)));
    // lower.HB362 starts with a lower-case heading and is a format error. short.HB362 has only its
    // heading line and is a read failure, like a missing file. The messages are the window's
    // kFileReadFailed and kFileFormatError texts.
    ASSERT_TRUE(dir.writeFile(QStringLiteral("lower.HB362"),
                              gbk.encode(QStringLiteral("hb362协议\r\n波特率1=1200\r\n"))));
    ASSERT_TRUE(
        dir.writeFile(QStringLiteral("short.HB362"), gbk.encode(QStringLiteral("HB362协议\r\n"))));

    struct Case {
        QStringList args;
        QStringList said;
    };
    // For the codes file, both bad entries must be named before the run says that nothing was
    // sent.
    const QList<Case> cases = {
        {{QStringLiteral("download"), QStringLiteral("missing.HB362")},
         {QStringLiteral("读取失败")}},
        {{QStringLiteral("download"), QStringLiteral("lower.HB362")},
         {QStringLiteral("文件格式错误！")}},
        {{QStringLiteral("download"), QStringLiteral("short.HB362")}, {QStringLiteral("读取失败")}},
        {{QStringLiteral("download"), QStringLiteral("codes.HB362"), QStringLiteral("--port"),
          QStringLiteral("1")},
         {QStringLiteral("page 2 (中控到墙板) entry 7: the code \"0G\" holds a character"),
          QStringLiteral("page 5 (VOD到中控串口) entry 1"), QStringLiteral("nothing was sent")}},
        {{QStringLiteral("upload"), QStringLiteral("-o"), QStringLiteral("no-folder/x.HB362")},
         {QStringLiteral("does not exist")}},
    };
    for (const Case& c : cases) {
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.status, 2) << c.args.join(u' ').toStdString();
        for (const QString& text : c.said)
            EXPECT_TRUE(run.err.contains(text)) << run.err.toStdString();
    }
    // One count covers every case above; each could have reached port 1, and none may have.
    EXPECT_EQ(sim.countLog(QStringLiteral("RX ")), 0) << "the controller heard nothing";
}

// Each case first resets the simulator, then sets one misbehaviour. The run must exit 1 and name
// the step and block that failed.
TEST(CliExitStatus, ControllerFailuresAreOneAndNameTheStep) {
    TempWorkDir dir;
    ParameterValues values;
    values.code(1, 1) = QStringLiteral("01 02 03");
    const QString file = dir.filePath(QStringLiteral("set.HB362"));
    ASSERT_TRUE(WriteTextFile(file, composeParameterFile(values)));
    SimProcess sim;
    ASSERT_TRUE(sim.start());
    ASSERT_TRUE(dir.setPort(1, sim.device()));

    const QStringList upload = {QStringLiteral("upload"), QStringLiteral("--port"),
                                QStringLiteral("1"), QStringLiteral("-o"),
                                QStringLiteral("out.HB362")};
    const QStringList download = {QStringLiteral("download"), file, QStringLiteral("--port"),
                                  QStringLiteral("1")};
    struct Case {
        QString misbehaviour;
        QStringList args;
        QString said;
    };
    // The number after nak-block, short-block or long-block picks the block. 0 is the system
    // block, and 3, 4 and 7 are the pages of those numbers.
    const QList<Case> cases = {
        {QStringLiteral("silent on"), upload,
         QStringLiteral("upload failed: no whole answer (496 bytes) for the system block")},
        {QStringLiteral("short-block 4"), upload,
         QStringLiteral("upload failed: no whole answer (496 bytes) for page 4 (中控键盘到VOD)")},
        {QStringLiteral("nak-announce on"), download,
         QStringLiteral("did not answer F5 08 with 08")},
        {QStringLiteral("nak-block 0"), download,
         QStringLiteral("download failed: the system block was not acknowledged with 88")},
        {QStringLiteral("nak-block 3"), download,
         QStringLiteral("download failed: page 3 (中控串口到VOD) was not acknowledged with 88")},
        {QStringLiteral("long-block 7"), QStringList(download) << QStringLiteral("--verify"),
         QStringLiteral("verify failed: no whole answer (496 bytes) for page 7 (红外发射)")},
    };
    // With long-block 7, the download itself passes; only reading page 7 back under --verify
    // fails, so the message starts with verify.
    for (const Case& c : cases) {
        ASSERT_TRUE(sim.command(QStringLiteral("normal")));
        ASSERT_TRUE(sim.command(c.misbehaviour)) << sim.lastError().toStdString();
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.status, 1) << c.misbehaviour.toStdString();
        EXPECT_TRUE(run.err.contains(c.said)) << run.err.toStdString();
    }
    // Two upload cases fail, and neither may leave out.HB362 behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.HB362"))))
        << "a failed upload writes no file";
}

// One silent simulator sits on port 3. It opens, but none of its seven rates answers, so seven 无连接
// lines are logged.
TEST(CliExitStatus, NoControllerIsThree) {
    TempWorkDir dir;
    SimProcess silent;
    ASSERT_TRUE(silent.start({QStringLiteral("--silent")}));
    ASSERT_TRUE(dir.setPort(3, silent.device()));

    const CliRun scan = runCli({QStringLiteral("detect")});
    EXPECT_EQ(scan.status, 3);
    EXPECT_EQ(scan.out, u"");
    EXPECT_EQ(scan.err.count(QStringLiteral("无连接")), 7);
    // Ports without a device are logged as ranges: 1 to 2 before port 3, and 4 to 20 after it.
    EXPECT_TRUE(scan.err.contains(u"ports 1 to 2: do not exist"));
    EXPECT_TRUE(scan.err.contains(u"ports 4 to 20: do not exist"));
    EXPECT_TRUE(scan.err.contains(u"no controller answered on ports 1 to 20"));
    // And what to check, from what the scan met.
    EXPECT_TRUE(scan.err.contains(u"1 port(s) opened but no controller answered: check the "
                                  u"wiring of the serial cable and the controller's power"))
        << scan.err.toStdString();

    // A port asked for directly but not set is no controller, status 3, and the port is named in
    // the message.
    const CliRun unlisted =
        runCli({QStringLiteral("monitor"), QStringLiteral("--port"), QStringLiteral("4")});
    EXPECT_EQ(unlisted.status, 3);
    EXPECT_TRUE(unlisted.err.contains(u"port 4: does not exist")) << unlisted.err.toStdString();
}
