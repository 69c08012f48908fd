// Entry names: the captions' rename menu, the rename box over a caption, confirming
// into "name.n", and a box that takes typing only.
#include "files.h"
#include "form_controls.h"
#include "read_only_file.h"
#include "test_main.h"
#include "ui/entries_frame.h"
#include "ui/main_window.h"
#include "ui/twips.h"
#include "window_fakes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using namespace hb362;
using hb362::test::controls;
using hb362::test::gbkLines;

namespace {

QList<QMenu*> visibleMenus() {
    QList<QMenu*> menus;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible())
            menus << menu;
    return menus;
}

QByteArray settingsBytes() {
    QFile f(QStringLiteral("name.n"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class EntryNamesTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        dir_ = std::make_unique<test::TempWorkDir>();
        QVERIFY(dir_->isValid());
        dialogs_ = std::make_unique<test::FakeDialogs>();
        start();
    }
    void cleanup() {
        for (QMenu* menu : visibleMenus())
            menu->hide();
        w_.reset();
        dialogs_.reset();
        dir_.reset();
    }

    // Entries 1 to 14 take no name in the window, whatever the button.
    void captionsUpTo14DoNothing() {
        for (int i : {1, 9, 14}) {
            for (Qt::MouseButton b : {Qt::RightButton, Qt::LeftButton, Qt::MiddleButton}) {
                QTest::mousePress(controls(*w_).captionLabel(i), b);
                QTest::mouseRelease(controls(*w_).captionLabel(i), b);
            }
        }
        QVERIFY(visibleMenus().isEmpty());
        QCOMPARE(w_->RenameIndex, 0);
        QVERIFY(parked());
    }

    // With the box parked only a right press offers the menu; "重命名" shows the box
    // over the caption with its text, without taking the focus.
    void renameShowsBoxOverCaption() {
        QTest::mousePress(controls(*w_).captionLabel(20), Qt::LeftButton);
        QTest::mousePress(controls(*w_).captionLabel(20), Qt::MiddleButton);
        QVERIFY(visibleMenus().isEmpty());
        QVERIFY(parked());

        rightPress(controls(*w_).captionLabel(20));
        QCOMPARE(visibleMenus(), QList<QMenu*>{controls(*w_).captionMenu()});
        QCOMPARE(controls(*w_).captionMenu()->actions().size(), 1);
        QVERIFY(parked());
        choose(controls(*w_).captionMenu(), QStringLiteral("重命名"));

        QCOMPARE(w_->RenameIndex, 20);
        QVERIFY(onShowOver(20));
        QCOMPARE(controls(*w_).renameBox()->text(), QStringLiteral("预留 20"));
        QVERIFY(!controls(*w_).renameBox()->hasFocus());
    }

    // On show, any press on another caption of 15..55 moves the box there and drops
    // what was typed; captions 1..14 leave it where it is; confirming then names the
    // entry the box is over.
    void boxMovesBetweenCaptions() {
        showBoxOver(20);
        typeInto(QStringLiteral(" typed"));
        QTest::mousePress(controls(*w_).captionLabel(30), Qt::MiddleButton);
        QVERIFY(onShowOver(30));
        QCOMPARE(w_->RenameIndex, 30);
        QCOMPARE(controls(*w_).renameBox()->text(), QStringLiteral("预留 30"));
        QVERIFY(visibleMenus().isEmpty());
        QVERIFY(!QFile::exists(QStringLiteral("name.n")));

        QTest::mousePress(controls(*w_).captionLabel(5), Qt::RightButton);
        QTest::mousePress(controls(*w_).captionLabel(14), Qt::LeftButton);
        QVERIFY(onShowOver(30));
        QCOMPARE(w_->RenameIndex, 30);
        QVERIFY(visibleMenus().isEmpty());

        QTest::mousePress(controls(*w_).captionLabel(55),
                          Qt::RightButton); // the last one moves it too
        QVERIFY(onShowOver(55));
        QVERIFY(visibleMenus().isEmpty());
        typeInto(QStringLiteral("x"));
        confirm();
        QCOMPARE(settingsBytes(), gbkLines({"name55=预留 55x"}));
        QCOMPARE(controls(*w_).captionLabel(55)->text(), QStringLiteral("预留 55x"));
        QCOMPARE(controls(*w_).captionLabel(30)->text(), QStringLiteral("预留 30"));
        QCOMPARE(controls(*w_).captionLabel(20)->text(), QStringLiteral("预留 20"));
    }

    // "确认" parks the box, writes the name exactly as typed and shows it as plain
    // text; the next start shows it again (an empty name: the default caption).
    void confirmStoresTheName_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("a=b") << "a=b";
        QTest::newRow("markup") << "<b>x</b>";
        QTest::newRow("blanks kept") << "  客厅 灯 ";
        QTest::newRow("empty") << "";
    }
    void confirmStoresTheName() {
        QFETCH(QString, name);
        showBoxOver(20);
        controls(*w_).renameBox()->clear();
        typeInto(name);

        rightPress(controls(*w_).renameBox());
        QCOMPARE(visibleMenus(), QList<QMenu*>{controls(*w_).renameMenu()});
        QCOMPARE(controls(*w_).renameMenu()->actions().size(), 1);
        choose(controls(*w_).renameMenu(), QStringLiteral("确认"));

        QVERIFY(parked());
        QVERIFY(dialogs_->messages.isEmpty());
        QCOMPARE(settingsBytes(), gbkLines({"name20=" + name}));
        QCOMPARE(controls(*w_).captionLabel(20)->text(), name);
        QCOMPARE(controls(*w_).captionLabel(20)->textFormat(), Qt::PlainText);

        start();
        QCOMPARE(controls(*w_).captionLabel(20)->text(),
                 name.isEmpty() ? QStringLiteral("预留 20") : name);
    }

    // Confirming keeps the other lines and the key's place; an unchanged text writes
    // the same value again.
    void confirmRewritesOnlyItsKey() {
        const QByteArray before =
            gbkLines({"上传参数=0", "name20=旧名", "", "name21=b", "name20=again"});
        QVERIFY(dir_->writeFile(QStringLiteral("name.n"), before));
        start();
        QCOMPARE(controls(*w_).captionLabel(20)->text(), QStringLiteral("again"));
        showBoxOver(20);
        confirm();
        QCOMPARE(settingsBytes(),
                 gbkLines({"上传参数=0", "name20=again", "", "name21=b", "name20=again"}));
        showBoxOver(21);
        typeInto(QStringLiteral("c"));
        confirm();
        QCOMPARE(settingsBytes(),
                 gbkLines({"上传参数=0", "name20=again", "", "name21=bc", "name20=again"}));
    }

    // A name that cannot be stored: a message, caption and file as they were, and the
    // box still on show with the typed text.
    void unstorableNameKeepsEverything_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("typed");
        QTest::newRow("GBK cannot hold it") << false << "灯😀";
        QTest::newRow("settings file read-only") << true << "灯";
    }
    void unstorableNameKeepsEverything() {
        QFETCH(bool, readOnly);
        QFETCH(QString, typed);
        const QByteArray before = gbkLines({"name25=old"});
        QVERIFY(dir_->writeFile(QStringLiteral("name.n"), before));
        start();
        std::unique_ptr<test::ReadOnlyFile> lock;
        if (readOnly) {
            lock = std::make_unique<test::ReadOnlyFile>(dir_->filePath("name.n"));
            if (!lock->ok())
                QSKIP("no way to make a file read-only here");
        }
        showBoxOver(25);
        controls(*w_).renameBox()->clear();
        typeInto(typed);
        confirm();

        const QString message =
            readOnly ? "无法写入设置文件：" +
                           QDir::toNativeSeparators(dir_->filePath(QStringLiteral("name.n"))) +
                           "\n名称未保存。"
                     : QStringLiteral("名称中含有无法以GBK编码保存的字符，请修改后再确认。");
        QCOMPARE(dialogs_->messages, QStringList{message});
        QCOMPARE(settingsBytes(), before);
        QCOMPARE(controls(*w_).captionLabel(25)->text(), QStringLiteral("old"));
        QVERIFY(onShowOver(25));
        QCOMPARE(controls(*w_).renameBox()->text(), typed);
    }

    // The box has no context menu of its own and refuses clipboard and undo keys,
    // while typing, deleting and moving work.
    void boxTakesTypingOnly() {
        w_->show();
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
        showBoxOver(40);
        QLineEdit* box = controls(*w_).renameBox();
        box->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("clip"));

        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("abc"));
        QCOMPARE(box->text(), QStringLiteral("abc"));

        struct Stroke {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
        };
        const auto refused = [&](std::initializer_list<Stroke> strokes) {
            for (const Stroke& s : strokes) {
                QTest::keyClick(box, s.key, s.mods);
                QCOMPARE(box->text(), QStringLiteral("abc"));
                QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("clip"));
            }
        };
        refused({{Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Backspace, Qt::AltModifier}});
        if (QTest::currentTestFailed())
            return;
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier); // selecting all is no request
        QVERIFY(box->hasSelectedText());
        refused({{Qt::Key_C, Qt::ControlModifier},
                 {Qt::Key_Insert, Qt::ControlModifier},
                 {Qt::Key_X, Qt::ControlModifier},
                 {Qt::Key_Delete, Qt::ShiftModifier},
                 {Qt::Key_V, Qt::ControlModifier},
                 {Qt::Key_Insert, Qt::ShiftModifier}});
        if (QTest::currentTestFailed())
            return;
        QVERIFY(box->hasSelectedText());
        QTest::mouseClick(box, Qt::MiddleButton); // the X11 selection paste
        QCOMPARE(box->text(), QStringLiteral("abc"));

        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, QStringLiteral("z="));
        QCOMPARE(box->text(), QStringLiteral("z=b"));

        // A context menu request by keyboard, and the right press: only 重命名菜单.
        QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(2, 2),
                                box->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(box, &byKey);
        QVERIFY(visibleMenus().isEmpty());
        // The window system turns right presses into such requests unless the box
        // prevents it; here the press is delivered straight to the box.
        QCOMPARE(box->contextMenuPolicy(), Qt::PreventContextMenu);
        rightPress(box);
        QTest::mouseRelease(box, Qt::RightButton);
        QCOMPARE(visibleMenus(), QList<QMenu*>{controls(*w_).renameMenu()});
        QCOMPARE(controls(*w_).renameMenu()->actions().size(), 1);
    }

  private:
    // A fresh window in the same folder: a restart of the program.
    void start() {
        w_.reset();
        w_ = std::make_unique<MainWindow>(MainWindow::Options{.autoConnect = false});
    }

    bool parked() const {
        return controls(*w_).renameBox()->y() == tw(EntriesFrame::kParkedTop) &&
               controls(*w_).renameBox()->isHidden();
    }
    bool onShowOver(int i) const {
        return !controls(*w_).renameBox()->isHidden() &&
               controls(*w_).renameBox()->pos() == controls(*w_).captionLabel(i)->pos();
    }

    void rightPress(QWidget* widget) { QTest::mousePress(widget, Qt::RightButton); }

    // Chooses the menu's only item by a click on it, as the user does.
    void choose(QMenu* menu, const QString& text) {
        QAction* action = menu->actions().constFirst();
        QCOMPARE(action->text(), text);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        QVERIFY(!menu->isVisible());
    }

    void showBoxOver(int i) {
        rightPress(controls(*w_).captionLabel(i));
        choose(controls(*w_).captionMenu(), QStringLiteral("重命名"));
        QVERIFY(onShowOver(i));
    }

    // Typed at the end of the box.
    void typeInto(const QString& text) {
        controls(*w_).renameBox()->end(false);
        controls(*w_).renameBox()->insert(text);
    }

    void confirm() {
        rightPress(controls(*w_).renameBox());
        choose(controls(*w_).renameMenu(), QStringLiteral("确认"));
    }

    std::unique_ptr<test::TempWorkDir> dir_;
    std::unique_ptr<test::FakeDialogs> dialogs_;
    std::unique_ptr<MainWindow> w_;
};

HB362_QTEST(EntryNamesTest)
#include "entry_names_test.moc"
