// Names that are not regular files (FIFOs, device nodes, links to them), a folder
// that takes no new file while its files may be written, a parameter file of one
// endless line, and settings files saved by other editors (UTF-8 with a byte-order
// mark, UTF-16). The window and hb362-cli refuse what they cannot do, say so, leave
// every such name as it was, and never block.
#include "cli_run.h"
#include "fault_support.h"
#include "files.h"
#include "form_controls.h"
#include "params/gbk_text.h"
#include "params/parameter_file.h"
#include "params/settings_file.h"
#include "read_only_file.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QLabel>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

using namespace hb362;
using hb362::test::controls;
using hb362::test::readBytes;

namespace {

// A call that blocks for ever (an open or a read of a FIFO) cannot be interrupted
// from the event loop: after the limit this ends the test process with a message,
// so that the fault shows as a failure, not as a hang.
class Watchdog {
  public:
    explicit Watchdog(const char* what, int seconds = 30) {
        thread_ = std::thread([this, what, seconds] {
            std::unique_lock lock(mutex_);
            if (!done_.wait_for(lock, std::chrono::seconds(seconds), [this] { return over_; })) {
                std::fprintf(stderr, "FAIL: blocked for %d s: %s\n", seconds, what);
                std::_Exit(1);
            }
        });
    }
    ~Watchdog() {
        {
            const std::lock_guard lock(mutex_);
            over_ = true;
        }
        done_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool over_ = false;
    std::thread thread_;
};

enum class Node { Fifo, Device, LinkToFifo };

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// Makes the node at path; false where this system or user cannot (mknod needs root).
// The device is a fresh node for the null device, never one of /dev itself.
bool makeNode(Node node, const QString& path) {
    switch (node) {
    case Node::Fifo:
        return ::mkfifo(native(path).constData(), 0666) == 0;
    case Node::Device:
        return ::mknod(native(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    case Node::LinkToFifo:
        return ::mkfifo(native(path + ".fifo").constData(), 0666) == 0 &&
               ::symlink(native(path + ".fifo").constData(), native(path).constData()) == 0;
    }
    return false;
}

// The node is still what makeNode made.
bool nodeKept(Node node, const QString& path) {
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0)
        return false;
    switch (node) {
    case Node::Fifo:
        return S_ISFIFO(st.st_mode);
    case Node::Device:
        return S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 3);
    case Node::LinkToFifo:
        return S_ISLNK(st.st_mode) && ::stat(native(path).constData(), &st) == 0 &&
               S_ISFIFO(st.st_mode);
    }
    return false;
}

ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(native(path).constData(), &st) == 0 ? st.st_ino : 0;
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString saveRefused(const QString& path) {
    return QStringLiteral("无法保存文件：") + shown(path) +
           QStringLiteral("\n文件无法写入（只读、没有权限或磁盘已满），原文件未被改动。");
}

QString saveRefusedNotRegular(const QString& path) {
    return QStringLiteral("无法保存文件：") + shown(path) +
           QStringLiteral("\n该名称是设备或管道，不是普通文件，不能保存到这里，它原样保留。");
}

QString renameRefused() {
    return QStringLiteral("无法写入设置文件：") + shown(QStringLiteral("name.n")) +
           QStringLiteral("\n名称未保存。");
}

QByteArray gbkFile(const ParameterValues& values) {
    return toGbk(composeParameterFile(values) + QStringLiteral("\r\n")).value();
}

} // namespace

Q_DECLARE_METATYPE(Node)

class HostileFilesTest : public QObject {
    Q_OBJECT

  private slots:
    // A FIFO, a device node or a link to a FIFO where the parameter file is to be
    // saved: the window and hb362-cli refuse it (hb362-cli before it opens a port) and
    // it stays what it was.
    void savingOverANodeIsRefused_data() {
        QTest::addColumn<Node>("node");
        QTest::newRow("FIFO") << Node::Fifo;
        QTest::newRow("device node") << Node::Device;
        QTest::newRow("link to a FIFO") << Node::LinkToFifo;
    }
    void savingOverANodeIsRefused() {
        QFETCH(Node, node);
        test::TempWorkDir dir;
        test::FakeDialogs dialogs;
        test::SimProcess sim;
        QVERIFY(sim.start(test::Session::kSimDefaults));
        QVERIFY(dir.setPort(1, sim.device()));
        const QString target = dir.filePath(QStringLiteral("target.HB362"));
        if (!makeNode(node, target))
            QSKIP("this node cannot be made here (a device node needs root)");
        const Watchdog watchdog("saving over a node");

        const test::CliRun run = test::runCli({QStringLiteral("upload"), QStringLiteral("--port"),
                                               QStringLiteral("1"), QStringLiteral("-o"), target});
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(u"not a regular file"), qPrintable(run.err));
        QVERIFY2(!run.err.contains(u"wrote"), qPrintable(run.err));
        QCOMPARE(sim.countLog(QStringLiteral("RX ")), 0);
        QVERIFY(nodeKept(node, target));

        MainWindow w(MainWindow::Options{.autoConnect = false});
        w.show();
        dialogs.saveAnswer = target;
        w.SaveParameterFile();
        QCOMPARE(dialogs.messages, QStringList{saveRefusedNotRegular(target)});
        QVERIFY(nodeKept(node, target));
    }

    // "name.n" or a parameter file that is a FIFO (or a link to one): nothing waits
    // for a writer. "name.n" counts as absent and a rename says it cannot be written;
    // the parameter file is "读取失败".
    void readingANodeNeverBlocks_data() {
        QTest::addColumn<Node>("node");
        QTest::newRow("FIFO") << Node::Fifo;
        QTest::newRow("link to a FIFO") << Node::LinkToFifo;
    }
    void readingANodeNeverBlocks() {
        QFETCH(Node, node);
        test::TempWorkDir dir;
        test::FakeDialogs dialogs;
        const QString settings = dir.filePath(QStringLiteral("name.n"));
        const QString file = dir.filePath(QStringLiteral("set.HB362"));
        QVERIFY(makeNode(node, settings));
        QVERIFY(makeNode(node, file));
        const Watchdog watchdog("reading a FIFO");

        // With no port table, port 1 is the system's first serial port, if any.
        const test::CliRun detect =
            test::runCli({QStringLiteral("detect"), QStringLiteral("--port"), QStringLiteral("1")});
        QCOMPARE(detect.status, 3);
        const test::CliRun download = test::runCli({QStringLiteral("download"), file});
        QCOMPARE(download.status, 2);
        QVERIFY2(download.err.contains(u"读取失败") && download.err.contains(u"FIFO"),
                 qPrintable(download.err));

        MainWindow w(MainWindow::Options{.autoConnect = false});
        w.show();
        QCOMPARE(controls(w).captionLabel(30)->text(), QStringLiteral("预留 30"));
        const ParameterValues before = w.parameters().values();
        dialogs.openAnswer = file;
        w.LoadParameterFile();
        test::renameEntry(w, 30, QStringLiteral("新名字"));
        QCOMPARE(dialogs.messages, (QStringList{QStringLiteral("读取失败"), renameRefused()}));
        FAULTS_COMPARE_SETS(w.parameters().values(), before);
        QVERIFY(nodeKept(node, settings));
        QVERIFY(nodeKept(node, file));
    }

    // A folder in which no new file can be made, holding files that may be written (a
    // shared folder of someone else): the existing files are written in place, a new
    // one is refused.
    void onlyTheFolderIsReadOnly() {
        test::TempWorkDir dir;
        test::FakeDialogs dialogs;
        test::SimProcess sim;
        QVERIFY(sim.start(test::Session::kSimDefaults));
        QVERIFY(dir.setPort(1, sim.device()));
        QVERIFY(WriteSetting(QStringLiteral("name.n"), QStringLiteral("name30"),
                             QStringLiteral("旧名字")));
        const QString old = dir.filePath(QStringLiteral("old.HB362"));
        const QString cliOld = dir.filePath(QStringLiteral("cli.HB362"));
        QVERIFY(WriteTextFile(old, composeParameterFile(test::markerSet())));
        QVERIFY(WriteTextFile(cliOld, composeParameterFile(test::markerSet())));
        const QByteArray settingsBefore = readBytes(QStringLiteral("name.n"));
        const ino_t oldInode = inodeOf(old);
        const ino_t cliInode = inodeOf(cliOld);
        const test::ReadOnlyFile readOnly(dir.path());
        if (!readOnly.ok())
            QSKIP("the folder cannot be made read-only here");

        MainWindow w(MainWindow::Options{.autoConnect = false});
        w.show();
        ParameterValues full;
        for (int page = 1; page <= kPages; ++page)
            for (int entry = 1; entry <= kEntries; ++entry)
                full.code(entry, page) = QStringLiteral("01 02 03 04 05 06 07 08 ");
        w.parameters().assign(full);
        dialogs.saveAnswer = old;
        w.SaveParameterFile();
        dialogs.saveAnswer = dir.filePath(QStringLiteral("new"));
        w.SaveParameterFile();
        test::renameEntry(w, 30, QStringLiteral("新名字"));
        QCOMPARE(dialogs.messages,
                 QStringList{saveRefused(dir.filePath(QStringLiteral("new.HB362")))});
        QVERIFY(readBytes(old) == gbkFile(full));
        QCOMPARE(inodeOf(old), oldInode);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("new.HB362"))));
        QByteArray settings = settingsBefore;
        settings.replace(toGbk(QStringLiteral("name30=旧名字")).value(),
                         toGbk(QStringLiteral("name30=新名字")).value());
        QCOMPARE(readBytes(QStringLiteral("name.n")), settings);
        QCOMPARE(controls(w).captionLabel(30)->text(), QStringLiteral("新名字"));

        const test::CliRun run = test::runCli({QStringLiteral("upload"), QStringLiteral("--port"),
                                               QStringLiteral("1"), QStringLiteral("-o"), cliOld});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(inodeOf(cliOld), cliInode);
        ParameterValues uploaded;
        QCOMPARE(readParameterFileAt(cliOld, uploaded), LoadStatus::Ok);
        QVERIFY(readBytes(cliOld) == gbkFile(uploaded));
        QVERIFY(uploaded != test::markerSet());
    }

    // A header, then 4 GiB without a line end (a sparse file: no disk is used). Only
    // a bounded part is read: "读取失败" in the window, and hb362-cli says so within
    // an address space of 1 GiB.
    void anEndlessLineIsAReadFailure() {
        test::TempWorkDir dir;
        test::FakeDialogs dialogs;
        const QString file = dir.filePath(QStringLiteral("endless.HB362"));
        QVERIFY(
            dir.writeFile(QStringLiteral("endless.HB362"), toGbk(kParameterFileHeader).value()));
        QVERIFY(::truncate(native(file).constData(), off_t(4) << 30) == 0);

        QProcess cli;
#if !defined(__SANITIZE_ADDRESS__)
        // The sanitizers reserve terabytes of address space; their build runs unlimited.
        cli.setChildProcessModifier([] {
            const rlimit limit{rlim_t(1) << 30, rlim_t(1) << 30};
            ::setrlimit(RLIMIT_AS, &limit);
        });
#endif
        cli.start(test::cliPath(), {QStringLiteral("download"), file});
        QVERIFY(test::waitFor([&] { return cli.state() == QProcess::NotRunning; }, 60000));
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cli.exitCode(), 2);
        QVERIFY(QString::fromUtf8(cli.readAllStandardError()).contains(u"读取失败"));

        MainWindow w(MainWindow::Options{.autoConnect = false});
        w.show();
        const ParameterValues before = w.parameters().values();
        dialogs.openAnswer = file;
        w.LoadParameterFile();
        QCOMPARE(dialogs.messages, QStringList{QStringLiteral("读取失败")});
        FAULTS_COMPARE_SETS(w.parameters().values(), before);
    }

    // "name.n" saved as UTF-8 with a byte-order mark: its first key counts (here the
    // port table) and a rename keeps the mark. Saved as UTF-16 it is never rewritten.
    void settingsFromOtherEditors() {
        test::TempWorkDir dir;
        test::FakeDialogs dialogs;
        test::SimProcess sim;
        QVERIFY(sim.start(test::Session::kSimDefaults));
        const QByteArray mark("\xEF\xBB\xBF");
        const QByteArray withMark = mark + "COM1=" + native(sim.device()) + "\r\n" +
                                    toGbk(QStringLiteral("name30=旧名字\r\n")).value();
        QVERIFY(dir.writeFile(QStringLiteral("name.n"), withMark));

        const test::CliRun detect = test::runCli({QStringLiteral("detect")});
        QVERIFY2(detect.status == 0, qPrintable(detect.err));
        QVERIFY2(detect.out.startsWith(QStringLiteral("port=1 baud=1200 device=") + sim.device()),
                 qPrintable(detect.out));
        {
            MainWindow w(MainWindow::Options{.autoConnect = false});
            w.show();
            QCOMPARE(controls(w).captionLabel(30)->text(), QStringLiteral("旧名字"));
            test::renameEntry(w, 30, QStringLiteral("新名字"));
            QCOMPARE(dialogs.messages, QStringList{});
        }
        QByteArray expected = withMark;
        expected.replace(toGbk(QStringLiteral("旧名字")).value(),
                         toGbk(QStringLiteral("新名字")).value());
        QCOMPARE(readBytes(QStringLiteral("name.n")), expected);

        const QString utf16Text = QStringLiteral("name30=旧名字\r\nname31=三一\r\n");
        const QByteArray utf16 =
            QByteArray("\xFF\xFE") +
            QByteArray(reinterpret_cast<const char*>(utf16Text.utf16()), utf16Text.size() * 2);
        QVERIFY(dir.writeFile(QStringLiteral("name.n"), utf16));
        MainWindow w(MainWindow::Options{.autoConnect = false});
        w.show();
        test::renameEntry(w, 30, QStringLiteral("新名字"));
        QCOMPARE(dialogs.messages, QStringList{renameRefused()});
        QCOMPARE(readBytes(QStringLiteral("name.n")), utf16);
    }

    // Codes longer than a code box can hold (200 000 digits): showing them, changing
    // pages and saving keep them whole, so the saved file is the loaded one.
    void aCodeLongerThanItsBox() {
        test::TempWorkDir dir;
        test::FakeDialogs dialogs;
        ParameterValues values = test::markerSet();
        values.code(5, 1) = QString(200000, u'A');
        values.code(1, 2) = QString(200001, u'b'); // lower case and odd: kept as they are
        const QString file = dir.filePath(QStringLiteral("long.HB362"));
        QVERIFY(WriteTextFile(file, composeParameterFile(values)));

        MainWindow w(MainWindow::Options{.autoConnect = false});
        w.show();
        dialogs.openAnswer = file;
        w.LoadParameterFile();
        w.onSelectorClicked(2);
        w.onSelectorClicked(1);
        FAULTS_COMPARE_SETS(w.parameters().values(), values);
        const QString saved = dir.filePath(QStringLiteral("saved.HB362"));
        dialogs.saveAnswer = saved;
        w.SaveParameterFile();
        QCOMPARE(dialogs.messages, QStringList{});
        QVERIFY(readBytes(saved) == readBytes(file));
    }

    // An empty file name is the command line's own error, not the toolkit's warning.
    void downloadOfAnEmptyName() {
        test::TempWorkDir dir;
        const test::CliRun run = test::runCli({QStringLiteral("download"), QString()});
        QCOMPARE(run.status, 2);
        QCOMPARE(run.err,
                 QStringLiteral("download needs the name of a parameter file, not \"\"\n"));
    }
};

HB362_QTEST(HostileFilesTest)
#include "hostile_files_test.moc"
