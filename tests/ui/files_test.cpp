// Saving and loading parameter files from the main window: the dialogs answered
// through the seam, real files in a temporary folder, compared byte for byte.
#include "files.h"
#include "form_controls.h"
#include "params/gbk_text.h"
#include "params/parameter_file.h"
#include "read_only_file.h"
#include "test_main.h"
#include "ui/key_picker.h"
#include "ui/main_window.h"
#include "window_fakes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>

using namespace hb362;
using hb362::test::controls;
using hb362::test::readBytes;

namespace {

// The fake dialogs, also keeping where and for what the dialogs were asked, and
// running a step of the test while a dialog is "open".
class RecordingDialogs : public test::FakeDialogs {
  public:
    QString openFile(QWidget* parent, const QString& title, const QString& folder,
                     const QString& filter) override {
        record(folder, filter);
        return FakeDialogs::openFile(parent, title, folder, filter);
    }
    QString saveFile(QWidget* parent, const QString& title, const QString& folder,
                     const QString& filter) override {
        record(folder, filter);
        return FakeDialogs::saveFile(parent, title, folder, filter);
    }

    QStringList folders;
    QStringList filters;
    std::function<void()> whileOpen;

  private:
    void record(const QString& folder, const QString& filter) {
        folders << folder;
        filters << filter;
        if (whileOpen)
            whileOpen();
    }
};

// A set that uses every corner of the file: odd baud texts, all flag states, blanks
// at the ends of codes, Chinese and non-hexadecimal text. Page 1 is upper case
// because showing it after a load stores it so; page 3 stays lower case.
ParameterValues sampleValues() {
    ParameterValues v;
    v.baudRates = {QStringLiteral("4800"), QStringLiteral("38400 "), QString()};
    v.serialFlag = 0;
    v.keyboardFlag = 2;
    for (int p = 1; p <= kPages; ++p)
        for (int i = 1; i <= kEntries; ++i)
            v.code(i, p) = QStringLiteral("%1 %2 ")
                               .arg(p, 2, 16, QLatin1Char('0'))
                               .arg(i, 2, 16, QLatin1Char('0'))
                               .toUpper();
    v.code(1, 1) = QStringLiteral("F5 04 ");
    v.code(2, 1) = QString();
    v.code(3, 3) = QStringLiteral("ab cd");
    v.code(4, 3) = QStringLiteral("  中文 =x");
    v.code(55, 7) = QStringLiteral("01 02 03 04 05 06 07 08 09");
    return v;
}

QByteArray fileBytes(const ParameterValues& v) {
    return toGbk(composeParameterFile(v) + QStringLiteral("\r\n")).value();
}

// The page-1 selector click that follows every load: page 1 chosen and shown, the
// key picker hidden.
void verifyPageOneShown(MainWindow& w) {
    QCOMPARE(w.CurrentPage(), 1);
    QVERIFY(controls(w).selector(1)->isChecked());
    QCOMPARE(controls(w).selector(1)->palette().color(QPalette::Window), QColor(0, 255, 0));
    QVERIFY(controls(w).keyPicker()->isHidden());
    for (int i = 1; i <= kEntries; ++i)
        QCOMPARE(controls(w).codeBox(i)->text(), w.parameters().ProtocolCodes(i, 1));
}

} // namespace

class FilesTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        dir_ = std::make_unique<test::TempWorkDir>();
        QVERIFY(dir_->isValid());
        dialogs_ = std::make_unique<RecordingDialogs>();
        w_ = std::make_unique<MainWindow>(MainWindow::Options{.autoConnect = false});
    }
    void cleanup() {
        w_.reset();
        dialogs_.reset();
        dir_.reset();
    }

    // Right after start: the start values and 385 empty codes, the sample text in
    // the boxes notwithstanding. The text is taken before the dialog opens.
    void saveRightAfterStart() {
        dialogs_->saveAnswer = dir_->filePath(QStringLiteral("start"));
        dialogs_->whileOpen = [this] {
            w_->parameters().ProtocolCodes(1, 1) = QStringLiteral("AA");
        };
        controls(*w_).saveButton()->click();

        QCOMPARE(dialogs_->titles, QStringList{QStringLiteral("打开文件")});
        QCOMPARE(dialogs_->filters, QStringList{QStringLiteral("文件 (*.HB362)")});
        QCOMPARE(dialogs_->folders, QStringList{QDir::currentPath()});
        QVERIFY(dialogs_->messages.isEmpty());

        const QByteArray bytes = readBytes(dir_->filePath(QStringLiteral("start.HB362")));
        QVERIFY(bytes.endsWith("\r\n\r\n"));
        const QStringList lines = fromGbk(bytes.chopped(4)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 403);
        QCOMPARE(lines.mid(0, 6),
                 (QStringList{"HB362协议", "波特率1=1200", "波特率2=9600", "波特率3=1200",
                              "中控串口到VOD=1", "中控键盘到VOD=1"}));
        const QRegularExpression emptyCode(QStringLiteral("^协议\\d\\d=$"));
        QCOMPARE(lines.filter(emptyCode).size(), 385);
    }

    // Save, change everything, load: the same set comes back, flags shown in their
    // disabled boxes; saving again gives the same bytes.
    void saveThenLoadRestoresTheSet() {
        const ParameterValues saved = sampleValues();
        w_->parameters().assign(saved);
        const QString first = dir_->filePath(QStringLiteral("first.HB362"));
        dialogs_->saveAnswer = first;
        w_->SaveParameterFile();
        QCOMPARE(readBytes(first), fileBytes(saved));

        w_->parameters().assign(ParameterValues{});
        w_->onSelectorClicked(4);
        QTest::mouseClick(controls(*w_).codeBox(3), Qt::LeftButton);
        QVERIFY(!controls(*w_).keyPicker()->isHidden());

        dialogs_->openAnswer = first;
        controls(*w_).loadButton()->click();
        QVERIFY(dialogs_->messages.isEmpty());
        QCOMPARE(w_->parameters().values(), saved);
        QCOMPARE(w_->parameters().ProtocolCodes(3, 3), QStringLiteral("ab cd"));
        QVERIFY(!controls(*w_).serialFlagBox()->isEnabled());
        QCOMPARE(controls(*w_).serialFlagBox()->checkState(), Qt::Unchecked);
        QCOMPARE(controls(*w_).keyboardFlagBox()->checkState(), Qt::PartiallyChecked);
        QCOMPARE(controls(*w_).baudCombo(2)->currentText(), QStringLiteral("38400 "));
        verifyPageOneShown(*w_);

        dialogs_->saveAnswer = dir_->filePath(QStringLiteral("second"));
        w_->SaveParameterFile();
        QCOMPARE(readBytes(dir_->filePath(QStringLiteral("second.HB362"))), readBytes(first));
    }

    // A rate typed into a combo is no choice, also when it names an item of the list
    // and the focus then leaves the combo: the file keeps the rate last chosen.
    void typedRateIsNotSavedWhenTheFocusLeaves_data() {
        QTest::addColumn<QString>("move");
        QTest::newRow("click on a code box") << "box";
        QTest::newRow("Tab key") << "tab";
        QTest::newRow("click on a page selector") << "selector";
    }
    void typedRateIsNotSavedWhenTheFocusLeaves() {
        QFETCH(QString, move);
        w_->show();
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
        QComboBox* combo = controls(*w_).baudCombo(2);
        QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
        QVERIFY(combo->hasFocus());
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), QStringLiteral("4800"));
        if (move == u"box")
            QTest::mouseClick(controls(*w_).codeBox(5), Qt::LeftButton);
        else if (move == u"tab")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        else
            QTest::mouseClick(controls(*w_).selector(3), Qt::LeftButton);
        QVERIFY(!combo->hasFocus());
        QCOMPARE(w_->parameters().BaudRates(2), QStringLiteral("9600"));

        const QString path = dir_->filePath(QStringLiteral("typed.HB362"));
        dialogs_->saveAnswer = path;
        controls(*w_).saveButton()->click();
        QVERIFY(dialogs_->messages.isEmpty());
        const QStringList lines = fromGbk(readBytes(path)).split(QStringLiteral("\r\n"));
        QVERIFY(lines.size() > 3);
        QCOMPARE(lines[2], QStringLiteral("波特率2=9600"));
    }

    // The name typed in the save dialog and the file it gives. An existing file is
    // replaced without a message.
    void saveNameRule_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "abc"
                               << "abc.HB362";
        QTest::newRow("extension") << "abc.HB362"
                                   << "abc.HB362";
        QTest::newRow("lower-case extension") << "x.hb362"
                                              << "x.hb362.HB362";
        QTest::newRow("other extension") << "abc.txt"
                                         << "abc.txt.HB362";
        QTest::newRow("trailing dot") << "abc."
                                      << "abc..HB362";
        QTest::newRow("trailing blanks") << "abc  "
                                         << "abc.HB362";
        QTest::newRow("Chinese") << "参数 备份"
                                 << "参数 备份.HB362";
    }
    void saveNameRule() {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QVERIFY(dir_->writeFile(written, "old"));
        dialogs_->saveAnswer = dir_->filePath(typed);
        w_->SaveParameterFile();
        QVERIFY(dialogs_->messages.isEmpty());
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{written});
        QCOMPARE(readBytes(dir_->filePath(written)), fileBytes(w_->parameters().values()));
    }

    void saveCancelledWritesNothing() {
        dialogs_->saveAnswer = QString();
        w_->SaveParameterFile();
        QVERIFY(dialogs_->messages.isEmpty());
        QVERIFY(QDir(dir_->path()).entryList(QDir::Files).isEmpty());
    }

    // No limit of the old dialogs' 255 bytes.
    void saveIntoLongPath() {
        const QString folder =
            dir_->filePath(QString(100, QLatin1Char('d')) + QLatin1Char('/') + QString(60, u'长'));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QLatin1Char('/') + QString(80, u'名');
        QVERIFY(toGbk(path)->size() > 255);
        dialogs_->saveAnswer = path;
        w_->SaveParameterFile();
        QVERIFY(dialogs_->messages.isEmpty());
        QCOMPARE(readBytes(path + QStringLiteral(".HB362")), fileBytes(w_->parameters().values()));
    }

    // A save that cannot happen says so, naming the file, and leaves the old file whole.
    void saveFailureKeepsOldFile_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only target")
            << true << "F5 "
            << "文件无法写入（只读、没有权限或磁盘已满），原文件未被改动。";
        QTest::newRow("text GBK cannot hold")
            << false << "F5 😀"
            << "参数中含有无法以GBK编码保存的字符，原文件未被改动。";
    }
    void saveFailureKeepsOldFile() {
        QFETCH(bool, readOnly);
        QFETCH(QString, code);
        QFETCH(QString, reason);
        const QString path = dir_->filePath(QStringLiteral("old.HB362"));
        const QByteArray old = fileBytes(sampleValues());
        QVERIFY(dir_->writeFile(QStringLiteral("old.HB362"), old));
        std::unique_ptr<test::ReadOnlyFile> lock;
        if (readOnly) {
            lock = std::make_unique<test::ReadOnlyFile>(path);
            if (!lock->ok())
                QSKIP("no way to make a file read-only here");
        }
        w_->parameters().ProtocolCodes(9, 6) = code;
        dialogs_->saveAnswer = dir_->filePath(QStringLiteral("old"));
        w_->SaveParameterFile();

        QCOMPARE(dialogs_->messages,
                 QStringList{QStringLiteral("无法保存文件：") + QDir::toNativeSeparators(path) +
                             QLatin1Char('\n') + reason});
        QCOMPARE(readBytes(path), old);
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"old.HB362"});
    }

    // Loading: what each kind of file gives. A refused file changes nothing, and
    // page 1 is chosen again in every case.
    void load_data() {
        QTest::addColumn<QByteArray>("bytes"); // empty: no such file
        QTest::addColumn<QString>("message");  // empty: loaded

        const QByteArray good = fileBytes(sampleValues());
        const QList<QByteArray> lines = good.split('\n');
        const QByteArray body = good.mid(lines[0].size() + 1);
        QTest::newRow("header with more text")
            << toGbk(QStringLiteral("HB362协议 copy\r\n")).value() + body << "";
        QTest::newRow("lower-case header")
            << toGbk(QStringLiteral("hb362协议\r\n")).value() + body << "文件格式错误！";
        QTest::newRow("header cut short")
            << toGbk(QStringLiteral("HB362协\r\n")).value() + body << "文件格式错误！";
        QTest::newRow("only the header")
            << toGbk(QStringLiteral("HB362协议\r\n")).value() << "读取失败";
        QTest::newRow("truncated") << lines.mid(0, 200).join('\n') + '\n' << "读取失败";
        QTest::newRow("missing") << QByteArray() << "读取失败";
    }
    void load() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString path = dir_->filePath(QStringLiteral("in.HB362"));
        if (!bytes.isEmpty())
            QVERIFY(dir_->writeFile(QStringLiteral("in.HB362"), bytes));
        w_->onSelectorClicked(3);
        const ParameterValues before = w_->parameters().values();

        dialogs_->openAnswer = path;
        controls(*w_).loadButton()->click();

        QCOMPARE(dialogs_->titles, QStringList{QStringLiteral("打开文件")});
        QCOMPARE(dialogs_->filters, QStringList{QStringLiteral("文件 (*.HB362)")});
        QCOMPARE(dialogs_->folders, QStringList{QDir::currentPath()});
        if (message.isEmpty()) {
            QVERIFY(dialogs_->messages.isEmpty());
            QCOMPARE(w_->parameters().values(), sampleValues());
        } else {
            QCOMPARE(dialogs_->messages, QStringList{message});
            QCOMPARE(w_->parameters().values(), before);
        }
        verifyPageOneShown(*w_);
    }

    // Cancelling the open dialog still shows page 1 and hides the key picker.
    void loadCancelledStillShowsPageOne() {
        w_->parameters().ProtocolCodes(7, 1) = QStringLiteral("11 ");
        w_->onSelectorClicked(4);
        QTest::mouseClick(controls(*w_).codeBox(7), Qt::LeftButton);
        QVERIFY(!controls(*w_).keyPicker()->isHidden());
        dialogs_->openAnswer = QString();
        w_->LoadParameterFile();
        QVERIFY(dialogs_->messages.isEmpty());
        QCOMPARE(dialogs_->titles.size(), 1);
        verifyPageOneShown(*w_);
        QCOMPARE(controls(*w_).codeBox(7)->text(), QStringLiteral("11 "));
    }

    // A dialog that moves the working directory must not move "name.n" with it.
    void dialogsLeaveTheWorkingDirectory() {
        const QString other = dir_->filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(other));
        const QString cwd = QDir::currentPath();
        dialogs_->whileOpen = [&] { QDir::setCurrent(other); };
        dialogs_->saveAnswer = dir_->filePath(QStringLiteral("a"));
        w_->SaveParameterFile();
        QCOMPARE(QDir::currentPath(), cwd);
        dialogs_->openAnswer = dir_->filePath(QStringLiteral("a.HB362"));
        w_->LoadParameterFile();
        QCOMPARE(QDir::currentPath(), cwd);
        QVERIFY(dialogs_->messages.isEmpty());
    }

  private:
    std::unique_ptr<test::TempWorkDir> dir_;
    std::unique_ptr<RecordingDialogs> dialogs_;
    std::unique_ptr<MainWindow> w_;
};

HB362_QTEST(FilesTest)
#include "files_test.moc"
