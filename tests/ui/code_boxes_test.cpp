// Pages and code boxes: showing pages, the key filter, what the boxes store, the focus
// mark and the infrared routing that relies on it, the baud combos and the key
// picker's answers.
#include "form_controls.h"
#include "test_main.h"
#include "ui/key_picker.h"
#include "ui/main_window.h"
#include "ui/window_texts.h"
#include "window_fakes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace hb362;
using hb362::test::controls;

namespace {

// kGreen is the background of the marked code box and of the selected page's selector; kGrey is
// the background of a box after the mark has left it.
const QColor kGreen(0, 255, 0);
const QColor kGrey(224, 224, 224);

// One key press in a key-filter case: a character when ch is set, otherwise a key with its
// modifiers.
struct Stroke {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    char ch = 0; // typed as this character when set
};
Stroke ch(char c) {
    return Stroke{Qt::Key_unknown, Qt::NoModifier, c};
}
Stroke key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return Stroke{k, mods, 0};
}

} // namespace

class CodeBoxesTest : public QObject {
    Q_OBJECT

  private slots:
    // Each test gets its own working folder before the window is made, so whatever the window
    // reads or writes stays inside it; autoConnect is off for every test.
    void init() {
        dir_ = std::make_unique<test::TempWorkDir>();
        w_ = std::make_unique<MainWindow>(MainWindow::Options{.autoConnect = false});
        w_->show();
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
    }
    // The window is destroyed before the folder, so it is gone before the old working directory
    // comes back.
    void cleanup() {
        w_.reset();
        dir_.reset();
    }

    // Each case stores a code in entry 5, shows the page, puts the cursor at the end of box 5,
    // types, and then checks both the box and the stored code. On pages other than 4, the box text
    // is stored upper-cased, so "09aF " is stored as "09AF ". On page 4 the stored code never
    // changes, whatever the box shows.
    void keyFilter() {
        struct Case {
            const char* name;
            int page;
            QString code; // the entry's code before the page is shown
            std::vector<Stroke> strokes;
            QString shown;
        };
        // A trace of "delete and arrows work": Home and Delete turn "12" into "2", End and Left
        // put the cursor before the 2, and typing 3 gives "32". On page 4 the box shows "Tab" for
        // code 1C, and Delete at Home leaves "ab" in the box while 1C stays stored.
        const std::vector<Case> cases{
            {"no g x - , G", 3, "", {ch('g'), ch('x'), ch('-'), ch(','), ch('G')}, ""},
            {"hex digits and blank", 3, "", {ch('0'), ch('9'), ch('a'), ch('F'), ch(' ')}, "09aF "},
            {"backspace", 3, "12", {key(Qt::Key_Backspace)}, "1"},
            {"enter passes", 3, "12", {key(Qt::Key_Return), ch('3')}, "123"},
            {"ctrl+a dropped", 3, "12", {key(Qt::Key_A, Qt::ControlModifier), ch('3')}, "123"},
            {"ctrl+z dropped", 3, "12", {ch('3'), key(Qt::Key_Z, Qt::ControlModifier)}, "123"},
            {"ctrl+x dropped",
             3,
             "12",
             {key(Qt::Key_Home, Qt::ShiftModifier), key(Qt::Key_X, Qt::ControlModifier)},
             "12"},
            {"copy and paste",
             3,
             "12",
             {key(Qt::Key_Home, Qt::ShiftModifier), key(Qt::Key_C, Qt::ControlModifier),
              key(Qt::Key_End), key(Qt::Key_V, Qt::ControlModifier)},
             "1212"},
            {"delete and arrows work",
             3,
             "12",
             {key(Qt::Key_Home), key(Qt::Key_Delete), key(Qt::Key_End), key(Qt::Key_Left), ch('3')},
             "32"},
            {"page 4 takes no character",
             4,
             "1C",
             {ch('a'), ch('5'), key(Qt::Key_Backspace), key(Qt::Key_V, Qt::ControlModifier)},
             "Tab"},
            {"page 4 delete changes the box only",
             4,
             "1C",
             {key(Qt::Key_Home), key(Qt::Key_Delete)},
             "ab"},
        };
        ParameterSet& set = w_->parameters();
        for (const Case& c : cases) {
            // The code is set before the page is shown, because showing a page fills its boxes
            // from the stored codes.
            set.ProtocolCodes(5, c.page) = c.code;
            w_->onSelectorClicked(c.page);
            QLineEdit* box = controls(*w_).codeBox(5);
            box->setFocus();
            // end(false) moves the cursor to the end without selecting anything, so the strokes
            // add to the existing code rather than replace it.
            box->end(false);
            for (const Stroke& s : c.strokes) {
                if (s.ch)
                    QTest::keyClick(box, s.ch, s.mods);
                else
                    QTest::keyClick(box, s.key, s.mods);
            }
            QVERIFY2(box->text() == c.shown, c.name);
            const QString stored = c.page == 4 ? c.code : c.shown.toUpper();
            QVERIFY2(set.ProtocolCodes(5, c.page) == stored, c.name);
        }
    }

    // Until a page is shown, a change stores the whole box text as a code of page 1.
    void typingIntoTheSampleStoresItInPageOne() {
        QLineEdit* box = controls(*w_).codeBox(3);
        box->setFocus();
        box->end(false);
        QTest::keyClick(box, 'a');
        // The typed a lands after the sample text's last pair.
        QCOMPARE(box->text(), QStringLiteral("01 02 03 04 05 06 07 08a"));
        QCOMPARE(w_->parameters().ProtocolCodes(3, 1), QStringLiteral("01 02 03 04 05 06 07 08A"));
        QCOMPARE(w_->CurrentEntry(), 3);
        QVERIFY(w_->parameters().ProtocolCodes(4, 1).isEmpty());
    }

    // Showing a page re-stores its codes upper-cased; pages never shown keep their case.
    void showingAPageUpperCasesItsCodes() {
        ParameterSet& set = w_->parameters();
        // Codes are stored in lower case on page 3, which is shown, and on page 5, which never is.
        set.ProtocolCodes(1, 3) = QStringLiteral("0a 1b ");
        set.ProtocolCodes(2, 3) = QStringLiteral("ff");
        set.ProtocolCodes(1, 5) = QStringLiteral("cc ");
        w_->onSelectorClicked(3);
        QCOMPARE(set.ProtocolCodes(1, 3), QStringLiteral("0A 1B "));
        QCOMPARE(set.ProtocolCodes(2, 3), QStringLiteral("FF"));
        QCOMPARE(set.ProtocolCodes(1, 5), QStringLiteral("cc "));
        QCOMPARE(controls(*w_).codeBox(1)->text(),
                 QStringLiteral("0a 1b ")); // shown as it was stored
        QCOMPARE(w_->CurrentEntry(), 55);
        // Showing page 3 again refills its boxes from the codes that the first showing stored in
        // upper case.
        w_->onSelectorClicked(1);
        w_->onSelectorClicked(3);
        QCOMPARE(controls(*w_).codeBox(1)->text(), QStringLiteral("0A 1B "));
    }

    void keyboardPageShowsKeyNames() {
        ParameterSet& set = w_->parameters();
        // Pairs of stored code and expected box text. Only a code that names a key shows a name:
        // "1c " still shows Tab despite the lower case and the blank, while "00", "69", "FF", two
        // bytes or non-hex text show nothing.
        const std::vector<std::pair<QString, QString>> codes{
            {"1C", "Tab"}, {"68", "KP Enter"}, {"", ""},       {"1C", "Tab"},
            {"00", ""},    {"1C", "Tab"},      {"69", ""},     {"1c ", "Tab"},
            {"FF", ""},    {"1C", "Tab"},      {"01 02 ", ""}, {"zz", ""},
        };
        for (size_t e = 0; e < codes.size(); ++e)
            set.ProtocolCodes(int(e) + 1, 4) = codes[e].first;
        w_->onSelectorClicked(4);
        for (size_t e = 0; e < codes.size(); ++e) {
            QCOMPARE(controls(*w_).codeBox(int(e) + 1)->text(), codes[e].second);
            QCOMPARE(set.ProtocolCodes(int(e) + 1, 4), codes[e].first); // nothing stored
        }
        QCOMPARE(controls(*w_).codeBox(55)->text(), QString());
    }

    void selectorShowsPageTipAndBaudTexts() {
        // Expected tip for pages 1 to 7, indexed by page - 1; pages 3, 5 and 6 have no tip.
        const QStringList tips{
            "提示：此码值用户不要轻易修改！",
            "提示：此码值用户不要轻易修改！",
            "",
            "提示：鼠标点击码值框，弹出桌面键盘，直接点击要学习的按键！码值框不可编辑",
            "",
            "",
            "提示：直接用鼠标点击码值框(变绿色)，再用遥控器对着LED发射，可以自动写入遥控码值！",
        };
        // Selectors that are not chosen keep the style's button colour, read from the application
        // palette.
        const QColor face = QApplication::palette().color(QPalette::Button);
        w_->parameters().BaudRates(2) = QStringLiteral("38400");
        w_->parameters().BaudRates(3) = QStringLiteral("115200");
        // The pages are clicked in a mixed order starting at 4, and the key picker is shown before
        // each click. Every click is therefore seen to hide the picker and to move the green mark
        // away from the previous selector.
        for (int p : {4, 7, 1, 2, 3, 5, 6}) {
            controls(*w_).keyPicker()->show();
            QTest::mouseClick(controls(*w_).selector(p), Qt::LeftButton);
            QCOMPARE(w_->CurrentPage(), p);
            QCOMPARE(controls(*w_).tipLabel()->text(), tips[p - 1]);
            QVERIFY(controls(*w_).selector(p)->isChecked());
            QVERIFY(controls(*w_).keyPicker()->isHidden());
            for (int q = 1; q <= 7; ++q)
                QCOMPARE(controls(*w_).selector(q)->palette().color(QPalette::Window),
                         q == p ? kGreen : face);
        }
        // The baud texts set before the clicks are on show in combos 2 and 3 afterwards.
        QCOMPARE(controls(*w_).baudCombo(2)->currentText(), QStringLiteral("38400"));
        QCOMPARE(controls(*w_).baudCombo(3)->currentText(), QStringLiteral("115200"));
    }

    // The green mark follows the focus; only a click or a change sets CurrentEntry.
    void focusMarkAndCurrentEntry() {
        w_->onSelectorClicked(7);
        QLineEdit* box12 = controls(*w_).codeBox(12);
        QTest::mouseClick(box12, Qt::LeftButton);
        QCOMPARE(w_->CurrentEntry(), 12);
        QCOMPARE(box12->palette().color(QPalette::Base), kGreen);
        QTest::keyClick(box12, Qt::Key_Tab);
        QLineEdit* next = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(next && next != box12);
        QCOMPARE(next->palette().color(QPalette::Base), kGreen);
        QCOMPARE(box12->palette().color(QPalette::Base), kGrey);
        QCOMPARE(w_->CurrentEntry(), 12);

        // An infrared code now is written nowhere: box 12 is no longer green.
        const QString before = w_->parameters().ProtocolCodes(12, 7);
        w_->showInfraredCode(QStringLiteral("01 FE 12 ED "));
        QCOMPARE(controls(*w_).infraredLabel()->text(), QStringLiteral("红外收码：01 FE 12 ED "));
        QCOMPARE(box12->text(), before);
        // The box that is green now gets nothing either, because CurrentEntry is still 12. A code
        // is written only where the green box and the current entry agree.
        QCOMPARE(next->text(), QString());
    }

    // The focus goes round the controls on show only, both ways, starting with
    // Shift+Tab from box 1: never into a spare, never outside the window or its frame,
    // never under the key picker while it is on show.
    void focusStaysOnShow_data() {
        // Each row walks the tab order for 160 steps, with the key picker either hidden or on
        // show. On page 4, a click into a box opens the picker.
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<bool>("picker");
        QTest::newRow("Shift+Tab") << true << false;
        QTest::newRow("Tab") << false << false;
        QTest::newRow("Shift+Tab, key picker on show") << true << true;
        QTest::newRow("Tab, key picker on show") << false << true;
    }
    void focusStaysOnShow() {
        QFETCH(bool, backwards);
        QFETCH(bool, picker);
        if (picker)
            w_->onSelectorClicked(4);
        // The walk starts from box 1, and on page 4 this click also opens the key picker.
        QTest::mouseClick(controls(*w_).codeBox(1), Qt::LeftButton);
        QCOMPARE(controls(*w_).keyPicker()->isVisible(), picker);
        // A widget is on show when it is visible, is not covered by the picker on show (unless it
        // lies inside the picker), and lies wholly inside each parent up to its window.
        const auto onShow = [this](QWidget* widget) {
            if (!widget->isVisible())
                return false;
            const QRect inWindow(widget->mapTo(w_.get(), QPoint(0, 0)), widget->size());
            if (controls(*w_).keyPicker()->isVisible() &&
                !controls(*w_).keyPicker()->isAncestorOf(widget) &&
                controls(*w_).keyPicker()->geometry().contains(inWindow))
                return false;
            for (QWidget* w = widget; !w->isWindow(); w = w->parentWidget()) {
                const QRect inParent(widget->mapTo(w->parentWidget(), QPoint(0, 0)),
                                     widget->size());
                if (!w->parentWidget()->rect().contains(inParent))
                    return false;
            }
            return true;
        };
        for (int step = 1; step <= 160; ++step) {
            if (backwards)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            // The failure message names the step and the focused control's object name.
            QVERIFY2(onShow(focus),
                     qPrintable(QStringLiteral("step %1: %2").arg(step).arg(focus->objectName())));
        }
        // Index 0 of the boxes, the selectors and the combos are spares that must never take
        // focus.
        for (QWidget* spare : {static_cast<QWidget*>(controls(*w_).codeBox(0)),
                               static_cast<QWidget*>(controls(*w_).selector(0)),
                               static_cast<QWidget*>(controls(*w_).baudCombo(0))})
            QCOMPARE(spare->focusPolicy(), Qt::NoFocus);

        // Hidden again, the picker gives the controls under it back to the tab order.
        if (picker) {
            QTest::mouseClick(controls(*w_).keyPicker()->hideButton(), Qt::LeftButton);
            QCOMPARE(controls(*w_).connectButton()->focusPolicy(), Qt::StrongFocus);
            w_->onSelectorClicked(1);
        }

        // Shift+Tab from box 1 and typing: the text goes into a control on show.
        QTest::mouseClick(controls(*w_).codeBox(1), Qt::LeftButton);
        QTest::keyClick(controls(*w_).codeBox(1), Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a"));
        // Spare box 0 still holds the sample code, so the typed a did not land there.
        QCOMPARE(controls(*w_).codeBox(0)->text(), wintexts::kSampleCode);
    }

    void infraredFillsTheGreenBoxOnPageSeven_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<bool>("written");
        // On page 7, a lower-case code is shown as received and stored upper-cased, and an empty
        // code still replaces AA. On page 3, neither the box nor the store changes.
        QTest::newRow("page 7") << 7 << "01 fe 12 ED " << true;
        QTest::newRow("page 7, empty code") << 7 << "" << true;
        QTest::newRow("page 3") << 3 << "01 FE 12 ED " << false;
    }
    void infraredFillsTheGreenBoxOnPageSeven() {
        QFETCH(int, page);
        QFETCH(QString, tail);
        QFETCH(bool, written);
        ParameterSet& set = w_->parameters();
        // Entry 12 starts as AA, so that any write, even of an empty code, can be seen.
        set.ProtocolCodes(12, page) = QStringLiteral("AA ");
        w_->onSelectorClicked(page);
        QTest::mouseClick(controls(*w_).codeBox(12), Qt::LeftButton);
        w_->showInfraredCode(tail);
        // The infrared label shows the code on every page, whether or not it is written.
        QCOMPARE(controls(*w_).infraredLabel()->text(), QStringLiteral("红外收码：") + tail);
        QCOMPARE(controls(*w_).codeBox(12)->text(), written ? tail : QStringLiteral("AA "));
        QCOMPARE(set.ProtocolCodes(12, page), written ? tail.toUpper() : QStringLiteral("AA "));
    }

    // Typing changes nothing; a choice from any list copies all three texts.
    void baudCombos() {
        ParameterSet& set = w_->parameters();
        QComboBox* combo2 = controls(*w_).baudCombo(2);
        combo2->setFocus();
        combo2->lineEdit()->selectAll();
        QTest::keyClicks(combo2->lineEdit(), QStringLiteral("4800"));
        QTest::keyClick(combo2->lineEdit(), Qt::Key_Return);
        QCOMPARE(combo2->currentText(), QStringLiteral("4800"));
        // Typing and Enter leave the stored rate at its start value.
        QCOMPARE(set.BaudRates(2), QStringLiteral("9600"));

        QComboBox* combo3 = controls(*w_).baudCombo(3);
        combo3->showPopup();
        QAbstractItemView* list = combo3->view();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        const QModelIndex index = combo3->model()->index(5, 0); // "38400"
        list->scrollTo(index);
        // The click lands on the centre of the item inside the list's viewport.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        // QTRY_COMPARE retries, because the choice may only take effect after the click has
        // returned.
        QTRY_COMPARE(combo3->currentText(), QStringLiteral("38400"));
        // The choice in combo 3 copied all three texts. The 4800 typed into combo 2 was therefore
        // stored along with it, and combo 1's text gives 1200.
        QCOMPARE(set.BaudRates(1), QStringLiteral("1200"));
        QCOMPARE(set.BaudRates(2), QStringLiteral("4800"));
        QCOMPARE(set.BaudRates(3), QStringLiteral("38400"));

        // Arrow keys choose from the list too.
        combo3->setFocus();
        QTest::keyClick(combo3, Qt::Key_Down);
        // Down moves to the item after 38400, which is 57600, and stores it straight away.
        QCOMPARE(set.BaudRates(3), QStringLiteral("57600"));
        QVERIFY(!controls(*w_).baudCombo(1)->isEnabled());
    }

    void keyPickerAnswers() {
        ParameterSet& set = w_->parameters();
        // Entry 6 holds FF, a code that names no key, for the check further down.
        set.ProtocolCodes(6, 4) = QStringLiteral("FF");
        w_->onSelectorClicked(4);
        KeyPicker* picker = controls(*w_).keyPicker();
        QLineEdit* box5 = controls(*w_).codeBox(5);

        QTest::mouseClick(box5, Qt::LeftButton);
        QVERIFY(picker->isVisible());
        QCOMPARE(controls(*w_).keyPicker()->SelectedKey(), 0);

        QTest::mouseClick(picker->marker(28), Qt::LeftButton); // Tab
        // The picker stores the key's number as hex, so 28 gives 1C. It puts the key's name in the
        // box and the code in the hex label, and gives the focus and the green mark back to the
        // box.
        QCOMPARE(set.ProtocolCodes(5, 4), QStringLiteral("1C"));
        QCOMPARE(box5->text(), QStringLiteral("Tab"));
        QCOMPARE(controls(*w_).ps2HexLabel()->text(), QStringLiteral("1C"));
        QCOMPARE(QApplication::focusWidget(), box5);
        QCOMPARE(box5->palette().color(QPalette::Base), kGreen);
        QTest::mouseClick(picker->marker(104), Qt::LeftButton); // keypad Enter
        QCOMPARE(set.ProtocolCodes(5, 4), QStringLiteral("68"));
        QCOMPARE(box5->text(), QStringLiteral("KP Enter"));
        QCOMPARE(controls(*w_).keyPicker()->SelectedKey(), 104);

        // Hidden and opened again: the entry's key is marked.
        QTest::mouseClick(picker->hideButton(), Qt::LeftButton);
        QVERIFY(picker->isHidden());
        QTest::mouseClick(box5, Qt::LeftButton);
        QVERIFY(picker->isVisible());
        QCOMPARE(controls(*w_).keyPicker()->SelectedKey(), 104);
        QCOMPARE(picker->marker(104)->text(), QStringLiteral("¤"));

        // Clear empties the code, the box and the marked key, but leaves the hex label at the last
        // key, 68, and keeps the picker open.
        QTest::mouseClick(picker->clearButton(), Qt::LeftButton);
        QCOMPARE(set.ProtocolCodes(5, 4), QString());
        QCOMPARE(box5->text(), QString());
        QCOMPARE(controls(*w_).ps2HexLabel()->text(), QStringLiteral("68"));
        QCOMPARE(QApplication::focusWidget(), box5);
        QCOMPARE(box5->palette().color(QPalette::Base), kGreen);
        QCOMPARE(controls(*w_).keyPicker()->SelectedKey(), 0);
        QVERIFY(picker->isVisible());

        // A code that names no key: empty box, no key marked.
        QTest::mouseClick(controls(*w_).codeBox(6), Qt::LeftButton);
        QCOMPARE(w_->CurrentEntry(), 6);
        QCOMPARE(controls(*w_).keyPicker()->SelectedKey(), 0);
        QCOMPARE(controls(*w_).codeBox(6)->text(), QString());

        // A click on a box of another page hides the picker.
        w_->ShowPage(3);
        QVERIFY(picker->isVisible());
        QTest::mouseClick(controls(*w_).codeBox(2), Qt::LeftButton);
        QVERIFY(picker->isHidden());
        QCOMPARE(w_->CurrentEntry(), 2);
    }

  private:
    // Both are created fresh in init and dropped in cleanup, the window first.
    std::unique_ptr<test::TempWorkDir> dir_;
    std::unique_ptr<MainWindow> w_;
};

HB362_QTEST(CodeBoxesTest)
#include "code_boxes_test.moc"
