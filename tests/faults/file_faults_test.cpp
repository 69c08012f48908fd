// Hostile file systems and files: a working folder that cannot be written (read
// only, a full disk), directories where files should be, a settings file of 100 000
// lines and parameter files of 50 MB. The window says what it could not do, once,
// keeps every file as it was, and neither crashes nor hangs.
#include "cli_run.h"
#include "fault_support.h"
#include "files.h"
#include "form_controls.h"
#include "params/gbk_text.h"
#include "params/parameter_file.h"
#include "read_only_file.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace hb362;
using hb362::test::controls;
using hb362::test::gbkLines;
using hb362::test::readBytes;

namespace {

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QString saveRefused(const QString& path) {
    return QStringLiteral("无法保存文件：") + QDir::toNativeSeparators(path) +
           QStringLiteral("\n文件无法写入（只读、没有权限或磁盘已满），原文件未被改动。");
}

QString renameRefused(const QString& settingsPath) {
    return QStringLiteral("无法写入设置文件：") + QDir::toNativeSeparators(settingsPath) +
           QStringLiteral("\n名称未保存。");
}

// A tmpfs of 256 KiB mounted on a folder while it lives (root only), and a filler
// file that takes every block left.
class SmallDisk {
  public:
    explicit SmallDisk(const QString& path) : path_(QFile::encodeName(path)) {
        mounted_ = ::mount("tmpfs", path_.constData(), "tmpfs", 0, "size=256k") == 0;
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(path_.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }

    // Writes a filler file until the disk refuses more; true when it did so.
    bool fill() {
        const int fd = ::open((path_ + "/filler").constData(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0)
            return false;
        const QByteArray block(512, 'x');
        ssize_t n = 0;
        while ((n = ::write(fd, block.constData(), size_t(block.size()))) > 0) {
        }
        const bool full = n < 0 && errno == ENOSPC;
        ::close(fd);
        return full;
    }

  private:
    QByteArray path_;
    bool mounted_ = false;
};

// No file of this process may grow past `bytes` while it lives: a write beyond fails
// as on a full disk (EFBIG; SIGXFSZ is ignored meanwhile so that it does not kill).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ok_ = ::getrlimit(RLIMIT_FSIZE, &old_) == 0;
        rlimit limited = old_;
        limited.rlim_cur = bytes;
        ok_ = ok_ && ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        if (ok_)
            ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return ok_; }

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
    bool ok_ = false;
};

enum class Unwritable { ReadOnly, FullTmpfs, FileSizeLimit };

} // namespace

Q_DECLARE_METATYPE(Unwritable)

class FileFaultsTest : public QObject {
    Q_OBJECT

  private slots:
    // Saving over the old parameter file, saving a new one and renaming an entry are
    // refused, each with its message; loading still works.
    void unwritableFolder_data() {
        QTest::addColumn<Unwritable>("how");
        QTest::newRow("read-only folder and files") << Unwritable::ReadOnly;
        QTest::newRow("full disk (tmpfs)") << Unwritable::FullTmpfs;
        QTest::newRow("full disk (file size limit)") << Unwritable::FileSizeLimit;
    }
    void unwritableFolder() {
        QFETCH(Unwritable, how);
        test::TempWorkDir dir;
        test::FakeDialogs dialogs;
        QString folder = dir.path();
        std::unique_ptr<SmallDisk> disk;
        if (how == Unwritable::FullTmpfs) {
            folder = dir.filePath(QStringLiteral("disk"));
            QVERIFY(QDir().mkdir(folder));
            disk = std::make_unique<SmallDisk>(folder);
            if (!disk->mounted())
                QSKIP("no tmpfs can be mounted here (needs root); the file size limit row "
                      "covers a full disk");
            QVERIFY(QDir::setCurrent(folder));
        }
        // Larger than the file size limit below, so that rewriting it must fail too.
        QStringList settings{QStringLiteral("name30=旧名字")};
        for (int i = 0; i < 300; ++i)
            settings << QStringLiteral("备注%1=一行说明").arg(i);
        const QByteArray oldSettings = gbkLines(settings);
        const ParameterValues marked = test::markerSet();
        const QString oldFile = QDir(folder).filePath(QStringLiteral("old.HB362"));
        QVERIFY(WriteTextFile(oldFile, composeParameterFile(marked)));
        {
            QFile f(QDir(folder).filePath(QStringLiteral("name.n")));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(f.write(oldSettings), oldSettings.size());
        }
        const QByteArray oldBytes = readBytes(oldFile);
        const QStringList before = entries(folder);

        // The files too: where only the folder is read-only they are written in place.
        std::unique_ptr<test::ReadOnlyFile> readOnly, readOnlyOld, readOnlySettings;
        if (how == Unwritable::ReadOnly) {
            readOnly = std::make_unique<test::ReadOnlyFile>(folder);
            readOnlyOld = std::make_unique<test::ReadOnlyFile>(oldFile);
            readOnlySettings =
                std::make_unique<test::ReadOnlyFile>(QDir(folder).filePath("name.n"));
            if (!readOnly->ok() || !readOnlyOld->ok() || !readOnlySettings->ok())
                QSKIP("the folder cannot be made read-only here");
        }
        if (disk)
            QVERIFY(disk->fill());

        MainWindow w(MainWindow::Options{.autoConnect = false});
        w.show();
        QCOMPARE(controls(w).captionLabel(30)->text(), QStringLiteral("旧名字"));
        // A set whose file is larger than the old one and than the file size limit.
        ParameterValues full;
        for (int page = 1; page <= kPages; ++page)
            for (int entry = 1; entry <= kEntries; ++entry)
                full.code(entry, page) = QStringLiteral("01 02 03 04 05 06 07 08 ");
        w.parameters().assign(full);
        test::EventGapProbe probe;
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (how == Unwritable::FileSizeLimit) {
                limit = std::make_unique<FileSizeLimit>(4096);
                QVERIFY(limit->ok());
            }
            dialogs.saveAnswer = QDir(folder).filePath(QStringLiteral("old"));
            w.SaveParameterFile();
            dialogs.saveAnswer = QDir(folder).filePath(QStringLiteral("new"));
            w.SaveParameterFile();
            test::renameEntry(w, 30, QStringLiteral("新名字"));
        }
        const QString settingsPath = QDir(folder).filePath(QStringLiteral("name.n"));
        QCOMPARE(dialogs.messages,
                 (QStringList{saveRefused(oldFile),
                              saveRefused(QDir(folder).filePath(QStringLiteral("new.HB362"))),
                              renameRefused(settingsPath)}));
        QCOMPARE(readBytes(oldFile), oldBytes);
        QCOMPARE(readBytes(settingsPath), oldSettings);
        QStringList after = entries(folder);
        after.removeAll(QStringLiteral("filler"));
        QCOMPARE(after, before);
        // The name stays in the box, to be confirmed again once the disk allows.
        QCOMPARE(controls(w).captionLabel(30)->text(), QStringLiteral("旧名字"));
        QCOMPARE(controls(w).renameBox()->text(), QStringLiteral("新名字"));

        // Reading needs no room.
        dialogs.messages.clear();
        dialogs.openAnswer = oldFile;
        w.LoadParameterFile();
        QCOMPARE(dialogs.messages, QStringList{});
        FAULTS_COMPARE_SETS(w.parameters().values(), marked);
        QCOMPARE(controls(w).codeBox(1)->text(), marked.code(1, 1));
        QVERIFY2(probe.longestGapMs() < test::kGapLimitMs,
                 qPrintable(QString::number(probe.longestGapMs())));
    }

    // hb362-cli on a full disk names the reason from the error number.
    void fullDiskIsNamed() {
        test::TempWorkDir dir;
        test::SimProcess sim;
        QVERIFY(sim.start(test::Session::kSimDefaults));
        QVERIFY(dir.setPort(1, sim.device()));
        const QString folder = dir.filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkdir(folder));
        SmallDisk disk(folder);
        if (!disk.mounted())
            QSKIP("no tmpfs can be mounted here (needs root)");
        QVERIFY(disk.fill());
        const QString target = QDir(folder).filePath(QStringLiteral("out.HB362"));
        const test::CliRun run = test::runCli({QStringLiteral("upload"), QStringLiteral("--port"),
                                               QStringLiteral("1"), QStringLiteral("-o"), target});
        QCOMPARE(run.status, 2);
        // The reason in Qt's words for ENOSPC, which hb362-cli shows in Chinese.
        const QString prefix = QStringLiteral("cannot write %1: ").arg(target);
        QVERIFY2(run.err.contains(prefix + QStringLiteral("No space left on device")) ||
                     run.err.contains(prefix + QStringLiteral("设备中已没有剩余空间")),
                 qPrintable(run.err));
        QCOMPARE(entries(folder), QStringList{QStringLiteral("filler")});
    }

    // A directory where the parameter file or "name.n" should be: reading fails as
    // for any unreadable file, writing is refused with its message.
    void directoriesInPlaceOfFiles() {
        test::TempWorkDir dir;
        test::FakeDialogs dialogs;
        const QString folderFile = dir.filePath(QStringLiteral("set.HB362"));
        QVERIFY(QDir().mkdir(folderFile));
        QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("name.n"))));

        MainWindow w(MainWindow::Options{.autoConnect = false});
        w.show();
        QCOMPARE(controls(w).captionLabel(30)->text(), QStringLiteral("预留 30"));
        QVERIFY(controls(w).uploadButton()->isHidden());
        const ParameterValues before = w.parameters().values();

        dialogs.openAnswer = folderFile;
        w.LoadParameterFile();
        dialogs.saveAnswer = folderFile;
        w.SaveParameterFile();
        test::renameEntry(w, 30, QStringLiteral("新名字"));
        QCOMPARE(dialogs.messages,
                 (QStringList{"读取失败", saveRefused(folderFile),
                              renameRefused(dir.filePath(QStringLiteral("name.n")))}));
        FAULTS_COMPARE_SETS(w.parameters().values(), before);
        QVERIFY(QFileInfo(folderFile).isDir());
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("name.n"))).isDir());
        QCOMPARE(entries(dir.path()), (QStringList{"name.n", "set.HB362"}));
        QCOMPARE(controls(w).captionLabel(30)->text(), QStringLiteral("预留 30"));
    }

    // "name.n" of 100 000 lines: the start with its connect sequence and first upload
    // takes little longer than with a small file, and a rename keeps every other line.
    void settingsFileOf100000Lines() {
        test::TempWorkDir dir;
        test::FakeDialogs dialogs;
        test::CountingEnd end;
        test::SimProcess sim;
        QVERIFY(sim.start(test::Session::kSimDefaults));
        QStringList lines;
        for (int i = 1; i <= 100000; ++i) {
            lines << QStringLiteral("备注%1=第%1行 some text").arg(i);
            if (i == 50000)
                lines << QStringLiteral("name30=旧名字");
        }
        // A key inside a line is none; one after a lone CR starts a line of its own.
        lines << QStringLiteral("备注 name30=不是名字") << QStringLiteral("备注\rname31=三一");
        lines << QStringLiteral("上传参数=1") << QStringLiteral("COM1=") + sim.device();
        const QByteArray old = gbkLines(lines);
        QVERIFY(dir.writeFile(QStringLiteral("name.n"), old));

        QElapsedTimer clock;
        clock.start();
        MainWindow w; // with its connect sequence, as the program starts
        const qint64 constructed = clock.elapsed();
        w.show();
        QVERIFY(test::waitFor([&] { return dialogs.messages.size() >= 2; }, 60000));
        qInfo() << "window built in" << constructed << "ms";
        QCOMPARE(dialogs.messages,
                 (QStringList{"连接成功！   HB362当前Vod串口波特率：1200", "上传成功"}));
        QVERIFY2(constructed < test::kHangGuardMs, qPrintable(QString::number(constructed)));
        QCOMPARE(controls(w).captionLabel(30)->text(), QStringLiteral("旧名字"));
        QCOMPARE(controls(w).captionLabel(31)->text(), QStringLiteral("三一"));
        QVERIFY(controls(w).uploadButton()->isVisible());

        test::renameEntry(w, 30, QStringLiteral("新名字"));
        QCOMPARE(controls(w).captionLabel(30)->text(), QStringLiteral("新名字"));
        // Rewriting ends every line with CR LF, the one after the lone CR too.
        QByteArray expected = old;
        expected.replace(toGbk(QStringLiteral("\r\nname30=旧名字\r\n")).value(),
                         toGbk(QStringLiteral("\r\nname30=新名字\r\n")).value());
        expected.replace("\rname31", "\r\nname31");
        QVERIFY(expected != old);
        QVERIFY(readBytes(dir.filePath(QStringLiteral("name.n"))) == expected);
        QCOMPARE(dialogs.messages.size(), 2);
    }

    // A parameter file of 50 MB: only its first lines are read, and the answer comes
    // whatever follows them.
    void parameterFileOf50MB_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<char>("filler"); // 0: random bytes
        QTest::addColumn<bool>("lineEnds");
        QTest::addColumn<QString>("message");
        const ParameterValues marked = test::markerSet();
        const QByteArray file =
            toGbk(composeParameterFile(marked) + QStringLiteral("\r\n")).value();
        QTest::newRow("a whole set, then 50 MB of lines") << file << 'x' << true << QString();
        // The one line is the whole file: it is read to its end, no more.
        QTest::newRow("a header, then 50 MB on one line")
            << toGbk(kParameterFileHeader).value() << 'x' << false << "读取失败";
        QTest::newRow("50 MB of random bytes")
            << QByteArray() << char(0) << false << "文件格式错误！";
    }
    void parameterFileOf50MB() {
        QFETCH(QByteArray, head);
        QFETCH(char, filler);
        QFETCH(bool, lineEnds);
        QFETCH(QString, message);
        test::TempWorkDir dir;
        test::FakeDialogs dialogs;
        constexpr qsizetype kSize = 50 * 1024 * 1024;
        QByteArray bytes = head;
        bytes.reserve(kSize);
        QRandomGenerator random(50);
        while (bytes.size() < kSize) {
            if (filler == 0)
                bytes += char(random.bounded(256));
            else if (lineEnds)
                bytes += toGbk(QStringLiteral("协议01=FF FF \r\n")).value();
            else
                bytes += QByteArray(64 * 1024, filler);
        }
        if (filler == 0)
            bytes[0] = 'x'; // never the header by chance
        QVERIFY(dir.writeFile(QStringLiteral("big.HB362"), bytes));
        bytes.clear();

        MainWindow w(MainWindow::Options{.autoConnect = false});
        w.show();
        const ParameterValues before = w.parameters().values();
        dialogs.openAnswer = dir.filePath(QStringLiteral("big.HB362"));
        QElapsedTimer clock;
        clock.start();
        w.LoadParameterFile();
        const qint64 took = clock.elapsed();
        qInfo() << "answered in" << took << "ms";
        QVERIFY2(took < test::kHangGuardMs, qPrintable(QString::number(took)));
        QCOMPARE(dialogs.messages, message.isEmpty() ? QStringList{} : QStringList{message});
        FAULTS_COMPARE_SETS(w.parameters().values(),
                            message.isEmpty() ? test::markerSet() : before);
    }
};

HB362_QTEST(FileFaultsTest)
#include "file_faults_test.moc"
