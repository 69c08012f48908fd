// The main window's controls: places, sizes, names, captions and colours.
#include "form_controls.h"
#include "test_main.h"
#include "ui/key_picker.h"
#include "ui/main_window.h"
#include "ui/twips.h"
#include "window_fakes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTest>

using namespace hb362;
using hb362::test::controls;

// Qt Test fixture for the main window's layout; init and cleanup give each test slot a new work
// directory and a new window, built with autoConnect off.
class MainWindowLayoutTest : public QObject {
    Q_OBJECT

  private slots:
    // The places below are the window as laid out: on a screen too small for it the
    // window is drawn smaller (ctest runs this on large_screen.json).
    void initTestCase() {
        // The controlPlaces checks compare exact pixel rectangles, so the primary screen's
        // available area must hold the laid-out client size, with 40 pixels more in height.
        const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
        QVERIFY2(available.width() >= tw(12435) && available.height() >= tw(10590) + 40,
                 "the screen cannot hold the window as laid out");
    }
    void init() {
        // The work directory is made before the window, so it is already in place while the window
        // is built.
        work_ = std::make_unique<test::TempWorkDir>();
        // With autoConnect off, the window does not run its connect sequence, so only the layout
        // is under test.
        window_ = std::make_unique<MainWindow>(MainWindow::Options{.autoConnect = false});
    }
    void cleanup() {
        // The window goes first, so it is torn down while its work directory still exists.
        window_.reset();
        work_.reset();
    }

    void fixedClientArea() {
        MainWindow& w = *window_;
        // The window's object name and title are checked as fixed strings.
        QCOMPARE(w.objectName(), QStringLiteral("Form1"));
        QCOMPARE(w.windowTitle(), QStringLiteral("HB362 电脑调试系统V1.0"));
        const QSize client(tw(12435), tw(10590));
        // Setting the same minimum and maximum to the client size pins the window to that size,
        // and the missing maximize hint keeps it from being enlarged.
        QCOMPARE(w.minimumSize(), client);
        QCOMPARE(w.maximumSize(), client);
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    }

    // Every control at its place, in twips relative to its frame or the window.
    // A height of -1 is not checked (combo boxes take the height of their font).
    void controlPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        // Each row uses the control's object name both as the data tag and as the lookup key.
        const auto row = [](const char* name, int l, int t, int w, int h) {
            QTest::newRow(name) << QString::fromUtf8(name) << QRect(l, t, w, h);
        };
        row("FrameInterface", 120, 0, 12135, 735);
        row("FrameProtocol", 120, 720, 12135, 7935);
        row("FrameBottom", 120, 8640, 12135, 1575);
        row("Option接口_1", 120, 240, 1455, 375);
        row("Option接口_2", 1680, 240, 1455, 375);
        row("Option接口_3", 3120, 240, 1575, 375);
        row("Option接口_4", 4680, 240, 1575, 375);
        row("Option接口_5", 6360, 240, 1695, 375);
        row("Option接口_6", 8160, 240, 1335, 375);
        row("Option接口_7", 9600, 240, 1215, 375);
        row("Label1_1", 120, 360, 1335, 255);
        row("Text1_1", 1560, 360, 2295, 270);
        row("La_1", 3840, 410, 255, 255); // 50 lower than its row
        row("Label1_19", 120, 6840, 1335, 255);
        row("Text1_20", 5520, 360, 2295, 270);
        row("La_38", 7800, 6890, 255, 255);
        row("Label1_39", 8040, 360, 1335, 255);
        row("Text1_55", 9480, 6120, 2295, 270);
        row("La_55", 11760, 6170, 255, 255);
        row("Label提示", 960, 7320, 7095, 495);
        row("Label墙板收码", 8400, 6600, 3615, 855);
        row("Label红外收码", 8400, 7560, 3495, 255);
        row("LabelBaud_1", 240, 520, 1215, 255);
        // A -1 height marks a place whose height is not checked.
        row("Combo波特率_1", 1560, 480, 855, -1);
        row("Combo波特率_2", 3960, 480, 855, -1);
        row("Combo波特率_3", 6360, 480, 855, -1);
        row("Check串口上行", 3960, 960, 1695, 255);
        row("Checkps2上行", 5760, 960, 1695, 255);
        row("Command连接中控", 8520, 180, 1455, 375);
        row("Command下载", 10320, 180, 1455, 375);
        row("Command保存到电脑", 8520, 660, 1455, 375);
        row("Command读取电脑文件", 10320, 660, 1455, 375);
        row("Command上传参数", 8520, 1140, 1455, 375);
        row("Command退出", 10920, 1140, 855, 375);
        row("Image公司图片", 240, 840, 2520, 660);
        row("Label_vision", 120, 10320, 4335, 255);
        row("FramePS2show", 1200, 7920, 9495, 2655);
    }
    void controlPlaces() {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        // Controls are found by object name anywhere under the window; a missing one fails with
        // its name.
        auto* control = window_->findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));
        // The layout rectangle is converted to pixels before the comparison.
        QRect expected = twipsRect(twips.x(), twips.y(), twips.width(), twips.height());
        QRect actual = control->geometry();
        // For a -1 height the actual height is overwritten with the expected one, so only x, y and
        // width are compared; Combo波特率_1, for example, is checked only at 1560, 480 with width
        // 855.
        if (twips.height() < 0)
            actual.setHeight(expected.height());
        QCOMPARE(actual, expected);
    }

    void outsideTheClientArea() {
        MainWindow& w = *window_;
        // This label starts at or past the client width, so it lies out of sight to the right.
        QVERIFY(w.findChild<QLabel*>(QStringLiteral("Label_ps2hex"))->x() >= tw(12435));
        // The spares: below the window or invisible.
        for (QWidget* spare : {static_cast<QWidget*>(controls(w).codeBox(0)),
                               static_cast<QWidget*>(controls(w).captionLabel(0)),
                               static_cast<QWidget*>(controls(w).selector(0))})
            QVERIFY2(spare->mapTo(&w, QPoint(0, 0)).y() >= tw(10590),
                     qPrintable(spare->objectName()));
        // The index-0 entries are spares: their number label and baud combo are hidden, and their
        // code box is still named with the _0 suffix.
        QVERIFY(controls(w).numberLabel(0)->isHidden());
        QVERIFY(controls(w).baudCombo(0)->isHidden());
        QCOMPARE(controls(w).codeBox(0)->objectName(), QStringLiteral("Text1_0"));
        // The rename box is parked far below, hidden, with its own size.
        QLineEdit* rename = controls(w).renameBox();
        QCOMPARE(rename->objectName(), QStringLiteral("Text修改备注"));
        QVERIFY(rename->isHidden());
        QCOMPARE(rename->y(), tw(20000));
        QCOMPARE(rename->size(), QSize(tw(1335), tw(270)));
        QVERIFY(rename->alignment() & Qt::AlignRight);
        // It shares a parent with the caption labels, so it can later be placed over a caption in
        // the same coordinates.
        QCOMPARE(rename->parentWidget(), controls(w).captionLabel(1)->parentWidget());
    }

    void keyPickerHiddenOnTop() {
        MainWindow& w = *window_;
        KeyPicker* picker = controls(w).keyPicker();
        QCOMPARE(picker->objectName(), QStringLiteral("FramePS2show"));
        QCOMPARE(picker->parentWidget(), &w);
        QVERIFY(picker->isHidden());
        QWidget* last = nullptr;
        // QWidget::children() lists siblings in stacking order, with the top one last. The last
        // non-window widget child must be the picker, so it covers everything else once shown.
        for (QObject* child : w.children())
            if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
                last = widget;
        QCOMPARE(last, picker);
    }

    void captionsAndColours() {
        MainWindow& w = *window_;
        const QColor blue(0, 0, 255);
        // Only these two frames have captions, and both are drawn in pure blue.
        for (auto [name, caption] : {std::pair{"FrameInterface", "选择接口协议"},
                                     std::pair{"FrameProtocol", "协议（最多8个字节）"}}) {
            auto* frame = w.findChild<QGroupBox*>(QString::fromUtf8(name));
            QCOMPARE(frame->title(), QString::fromUtf8(caption));
            QCOMPARE(frame->palette().color(QPalette::WindowText), blue);
        }
        // The bottom frame has no caption.
        QVERIFY(w.findChild<QGroupBox*>(QStringLiteral("FrameBottom"))->title().isEmpty());

        const QStringList selectors{"墙板到中控",    "中控到墙板",    "中控串口到VOD",
                                    "中控键盘到VOD", "VOD到中控串口", "DSP串口输出",
                                    "红外发射"};
        // The selector for page p carries entry p - 1 of the list. None of the selectors uses the
        // frames' blue.
        for (int p = 1; p <= 7; ++p) {
            QCOMPARE(controls(w).selector(p)->text(), selectors[p - 1]);
            QVERIFY(controls(w).selector(p)->palette().color(QPalette::WindowText) != blue);
        }
        // Indices 1, 20 and 55 are sampled across the entries. Caption labels are right-aligned,
        // number labels are centred and show their own index, and code boxes have a grey base.
        for (int i : {1, 20, 55}) {
            QCOMPARE(controls(w).captionLabel(i)->palette().color(QPalette::WindowText),
                     QColor(64, 64, 0));
            QVERIFY(controls(w).captionLabel(i)->alignment() & Qt::AlignRight);
            QCOMPARE(controls(w).numberLabel(i)->palette().color(QPalette::WindowText),
                     QColor(128, 128, 128));
            QVERIFY(controls(w).numberLabel(i)->alignment() & Qt::AlignHCenter);
            QCOMPARE(controls(w).numberLabel(i)->text(), QString::number(i));
            QCOMPARE(controls(w).codeBox(i)->palette().color(QPalette::Base),
                     QColor(224, 224, 224));
        }

        const std::array<std::pair<const char*, const char*>, 9> texts{{
            {"LabelBaud_1", "Link485波特率"},
            {"LabelBaud_2", "VOD串口波特率"},
            {"LabelBaud_3", "DSP串口波特率"},
            {"Command连接中控", "连接中控"},
            {"Command下载", "下载当前参数"},
            {"Command保存到电脑", "保存到电脑"},
            {"Command读取电脑文件", "读取电脑文件"},
            {"Command上传参数", "上传参数"},
            {"Command退出", "退出"},
        }};
        for (auto [name, text] : texts) {
            QWidget* control = w.findChild<QWidget*>(QString::fromUtf8(name));
            QVERIFY2(control, name);
            // A control that is not a QLabel is read as a QPushButton.
            const QString shown = qobject_cast<QLabel*>(control)
                                      ? qobject_cast<QLabel*>(control)->text()
                                      : qobject_cast<QPushButton*>(control)->text();
            QCOMPARE(shown, QString::fromUtf8(text));
        }
        QCOMPARE(controls(w).serialFlagBox()->text(), QStringLiteral("中控串口到VOD"));
        QCOMPARE(controls(w).keyboardFlagBox()->text(), QStringLiteral("中控键盘到VOD"));
        // The serial flag box is tristate, so it can show the greyed value 2 (see the startup
        // test).
        QVERIFY(controls(w).serialFlagBox()->isTristate());
        QCOMPARE(controls(w).wallPanelLabel()->text(), QStringLiteral("墙板收码："));
        QCOMPARE(controls(w).infraredLabel()->text(), QStringLiteral("红外收码："));
        // The wall-panel label wraps its text, while the infrared label is not checked for
        // wrapping.
        QVERIFY(controls(w).wallPanelLabel()->wordWrap());
    }

    void combosOfferTheSevenRates() {
        // All three combos list the same seven rates in this order, and each combo is editable.
        const QStringList rates{"1200", "2400", "4800", "9600", "19200", "38400", "57600"};
        for (int j = 1; j <= 3; ++j) {
            QComboBox* combo = controls(*window_).baudCombo(j);
            QVERIFY(combo->isEditable());
            QStringList items;
            for (int k = 0; k < combo->count(); ++k)
                items << combo->itemText(k);
            QCOMPARE(items, rates);
        }
        // The defaults differ by combo, and the first combo is disabled.
        QCOMPARE(controls(*window_).baudCombo(1)->currentText(), QStringLiteral("1200"));
        QCOMPARE(controls(*window_).baudCombo(2)->currentText(), QStringLiteral("9600"));
        QCOMPARE(controls(*window_).baudCombo(3)->currentText(), QStringLiteral("1200"));
        QVERIFY(!controls(*window_).baudCombo(1)->isEnabled());
        QVERIFY(controls(*window_).baudCombo(2)->isEnabled());
    }

    void popupMenus() {
        for (auto [menuName, item] :
             {std::pair{"菜单", "重命名"}, std::pair{"重命名菜单", "确认"}}) {
            // Each popup menu is found by an object name that is also its title. It holds exactly
            // one action, whose name and text are the same, and it is not shown at start.
            auto* menu = window_->findChild<QMenu*>(QString::fromUtf8(menuName));
            QVERIFY2(menu, menuName);
            QCOMPARE(menu->title(), QString::fromUtf8(menuName));
            QCOMPARE(menu->actions().size(), 1);
            QCOMPARE(menu->actions().first()->objectName(), QString::fromUtf8(item));
            QCOMPARE(menu->actions().first()->text(), QString::fromUtf8(item));
            QVERIFY(!menu->isVisible());
        }
    }

    // What is drawn fits its place, whatever the font. The baud combos show five
    // digits whole: an editor too narrow scrolls its text to show the cursor at the
    // end, and then the end lies less than the text's width from the start.
    void baudCombosShowFiveDigits() {
        MainWindow& w = *window_;
        // The window must actually be shown and exposed, because scrolling in the editor happens
        // only when it paints.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const auto cursorX = [](QLineEdit* editor, int position) {
            editor->setCursorPosition(position);
            editor->repaint(); // the editor scrolls as it paints
            // The cursor rectangle's centre gives the caret's x inside the editor.
            return editor->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        };
        for (int j = 1; j <= 3; ++j) {
            QLineEdit* editor = controls(w).baudCombo(j)->lineEdit();
            for (const QString rate : {"38400", "57600", "1200"}) {
                controls(w).baudCombo(j)->setCurrentText(rate);
                // If the editor has scrolled, the caret at position 0 has a negative x. The caret
                // at the end also lies less than the text's advance from the start, so both
                // conditions catch a cut rate. "1200" comes after the five-digit rates to check
                // the shorter text as well.
                const int start = cursorX(editor, 0);
                const int end = cursorX(editor, int(rate.size()));
                QVERIFY2(start >= 0 && end - start == editor->fontMetrics().horizontalAdvance(rate),
                         qPrintable(QStringLiteral("combo %1 cuts %2").arg(j).arg(rate)));
            }
        }
    }

    // The baud captions fit their places and keep as clear of their combos as the
    // first caption's place does (105 twips).
    void baudCaptionsClearOfTheirCombos() {
        MainWindow& w = *window_;
        for (int j = 1; j <= 3; ++j) {
            auto* caption = w.findChild<QLabel*>(QStringLiteral("LabelBaud_%1").arg(j));
            const int width = caption->fontMetrics().horizontalAdvance(caption->text());
            QVERIFY2(width <= caption->width(), qPrintable(caption->text()));
            // A right-aligned caption's text ends at the label's right edge; otherwise it ends at
            // x + width - 1.
            const int textRight = (caption->alignment() & Qt::AlignRight)
                                      ? caption->geometry().right()
                                      : caption->x() + width - 1;
            // The text must end at or before the combo's x minus tw(105). For LabelBaud_1 at 240
            // with width 1215, the right edge is 1455 twips and Combo波特率_1 is at 1560, which gives
            // the 105-twip gap.
            QVERIFY2(textRight < controls(w).baudCombo(j)->x() - tw(105) + 1,
                     qPrintable(caption->text()));
        }
    }

    // No selector's caption is cut at its right edge or runs into the next selector.
    void selectorCaptionsClearOfTheNext() {
        MainWindow& w = *window_;
        for (int p = 1; p <= 7; ++p) {
            QRadioButton* selector = controls(w).selector(p);
            QStyleOptionButton option;
            option.initFrom(selector);
            option.text = selector->text();
            // The style's contents rectangle gives where the caption starts after the radio mark.
            const QRect contents = selector->style()->subElementRect(QStyle::SE_RadioButtonContents,
                                                                     &option, selector);
            // The caption's last pixel is the selector's x, plus the contents offset, plus the
            // text advance, minus one.
            const int textRight = selector->x() + contents.left() +
                                  selector->fontMetrics().horizontalAdvance(selector->text()) - 1;
            // The caption must stay within the selector's own right edge.
            QVERIFY2(textRight <= selector->geometry().right(), qPrintable(selector->text()));
            if (p < 7)
                QVERIFY2(textRight < controls(w).selector(p + 1)->x() - 2,
                         qPrintable(selector->text()));
        }
    }

    // The interface frame's top border runs above the page selectors, so the chosen
    // (green) one lies inside it: looked for in what the frame draws, right of the
    // last selector, as the first row that differs from the frame's top row.
    void interfaceFrameBorderAboveTheSelectors() {
        MainWindow& w = *window_;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* frame = w.findChild<QGroupBox*>(QStringLiteral("FrameInterface"));
        const QImage drawn = frame->grab().toImage();
        // The sample column lies midway between selector 7's right edge and the frame's width, so
        // no selector is painted there.
        const int x = (controls(w).selector(7)->geometry().right() + frame->width()) / 2;
        int top = 1;
        // The scan goes down from row 1 while each pixel matches row 0. top becomes the first
        // differing row, which is the border, or the image height if there is none.
        while (top < drawn.height() && drawn.pixel(x, top) == drawn.pixel(x, 0))
            ++top;
        // The border row must lie above every selector's top.
        for (int p = 1; p <= 7; ++p)
            QVERIFY2(top < controls(w).selector(p)->y(),
                     qPrintable(QStringLiteral("border at %1").arg(top)));
    }

    // Labels show names, codes and versions from outside: never as markup.
    void labelsArePlainText() {
        const auto labels = window_->findChildren<QLabel*>();
        // Requiring more than 165 labels keeps the loop from passing on a window with few labels.
        QVERIFY(labels.size() > 3 * 55);
        for (QLabel* label : labels) {
            // Labels inside the key picker are skipped, so only the window's own labels must be
            // plain text.
            if (controls(*window_).keyPicker()->isAncestorOf(label))
                continue;
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
        }
    }

  private:
    // The fixture owns both objects, and cleanup resets them in the order it needs.
    std::unique_ptr<test::TempWorkDir> work_;
    std::unique_ptr<MainWindow> window_;
};

HB362_QTEST(MainWindowLayoutTest)
#include "main_window_layout_test.moc"
