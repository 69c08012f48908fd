// The windows fit the screen they are on: the fitting decision for the common laptop
// screens, and the main window on a laptop at 150 %, a large screen and a tiny one
// (the three virtual screens of laptop_screens.json, side by side).
#include "form_controls.h"
#include "temp_work_dir.h"
#include "test_main.h"
#include "ui/detection_window.h"
#include "ui/key_picker.h"
#include "ui/main_window.h"
#include "ui/screen_fit.h"
#include "ui/twips.h"

#include "protocol/detector.h"

#include <QApplication>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWindow>

using namespace hb362;
using hb362::test::controls;

namespace {

const QSize kClient(tw(MainWindow::kClientWidthTwips), tw(MainWindow::kClientHeightTwips));

QScreen* screenNamed(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

// Where a control lies on the screen, as far as the window shows it.
QRect onScreen(const QWidget* control) {
    return QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
}

// Every control on show (the hidden key picker's are not), less those that lie
// outside the client area on purpose: the spares and the last key code's label.
QList<QWidget*> shownControls(const QWidget& window) {
    QList<QWidget*> shown;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (control->isWindow() || !control->isVisibleTo(&window) ||
            control->objectName().isEmpty() || control->objectName().startsWith("qt_") ||
            control->objectName().endsWith("_0") || control->objectName() == "Label_ps2hex" ||
            control->objectName().startsWith("form"))
            continue;
        shown.append(control);
    }
    return shown;
}

// Twips of the layout at `factor`, edge by edge.
QRect scaledTwips(int left, int top, int width, int height, qreal factor) {
    const auto px = [factor](int twips) { return qRound(double(twips) / kTwipsPerPixel * factor); };
    return QRect(QPoint(px(left), px(top)), QPoint(px(left + width) - 1, px(top + height) - 1));
}

} // namespace

class ScreenFitTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { work_ = std::make_unique<test::TempWorkDir>(); }
    void cleanup() {
        window_.reset();
        work_.reset();
    }

    // The available area of common laptop screens (taskbar off), the window's frame
    // adding a Windows 10 title bar (31 px).
    void fittingDecision_data() {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<int>("frame");
        QTest::addColumn<qreal>("smallestFont");
        QTest::addColumn<qreal>("factor");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("1366x768 at 100 %") << QSize(1366, 728) << 31 << 12.0 << 0.987 << false;
        QTest::newRow("1920x1080 at 150 %") << QSize(1280, 672) << 31 << 12.0 << 0.907 << false;
        QTest::newRow("1920x1080 at 125 %") << QSize(1536, 816) << 31 << 12.0 << 1.0 << false;
        QTest::newRow("1920x1080 at 100 %") << QSize(1920, 1040) << 31 << 12.0 << 1.0 << false;
        QTest::newRow("just fits") << QSize(829, 737) << 31 << 12.0 << 1.0 << false;
        QTest::newRow("a pixel short") << QSize(829, 736) << 31 << 12.0 << 0.998 << false;
        QTest::newRow("too narrow") << QSize(800, 900) << 24 << 12.0 << 0.965 << false;
        // Below 9 px for the smallest font: as small as that, and scrolled.
        QTest::newRow("1024x768 at 150 %") << QSize(682, 472) << 31 << 12.0 << 0.75 << true;
        QTest::newRow("smallest font 10 px") << QSize(682, 472) << 31 << 10.0 << 0.9 << true;
        QTest::newRow("smallest font 9 px") << QSize(1280, 672) << 31 << 9.0 << 1.0 << true;
        QTest::newRow("no room at all") << QSize(0, 0) << 31 << 12.0 << 0.75 << true;
    }
    void fittingDecision() {
        QFETCH(QSize, available);
        QFETCH(int, frame);
        QFETCH(qreal, smallestFont);
        QFETCH(qreal, factor);
        QFETCH(bool, scrolls);
        const FormFit fit = fitForm(available, kClient, frame, smallestFont);
        QCOMPARE(fit.factor, factor);
        QCOMPARE(fit.scrolls, scrolls);
        if (!scrolls) {
            QVERIFY(qRound(kClient.width() * fit.factor) <= available.width());
            QVERIFY(qRound(kClient.height() * fit.factor) + frame <= available.height());
        }
    }

    // On the laptop at 150 % the whole window lies inside the available area, every
    // place and size scaled by one factor and every text still whole.
    void laptopAt150Percent() {
        QScreen* laptop = screenNamed("laptop150");
        QVERIFY(laptop);
        QCOMPARE(laptop->availableGeometry().size(), QSize(1280, 672));
        MainWindow& w = showWindow(laptop);

        const qreal f = w.screenFit().factor();
        QVERIFY2(f < 0.95 && f >= 0.75, qPrintable(QString::number(f)));
        QVERIFY(!w.screenFit().scrolls());
        QCOMPARE(w.size(), QSize(qRound(kClient.width() * f), qRound(kClient.height() * f)));
        const QRect available = laptop->availableGeometry();
        QVERIFY(available.contains(w.frameGeometry()));
        for (QWidget* control : shownControls(w))
            QVERIFY2(available.contains(onScreen(control)) &&
                         w.rect().contains(QRect(control->mapTo(&w, QPoint()), control->size())),
                     qPrintable(control->objectName()));

        // Proportions kept: places from the layout at the factor, to a pixel.
        struct Row {
            const char* name;
            QRect twips;
        };
        for (const Row& row :
             {Row{"FrameProtocol", {120, 720, 12135, 7935}},
              Row{"Option接口_5", {6360, 240, 1695, 375}}, Row{"Text1_55", {9480, 6120, 2295, 270}},
              Row{"Command退出", {10920, 1140, 855, 375}},
              Row{"Label_vision", {120, 10320, 4335, 255}},
              Row{"FramePS2show", {1200, 7920, 9495, 2655}}}) {
            const QRect expected =
                scaledTwips(row.twips.x(), row.twips.y(), row.twips.width(), row.twips.height(), f);
            const QRect actual = w.findChild<QWidget*>(QString::fromUtf8(row.name))->geometry();
            for (int d : {actual.left() - expected.left(), actual.top() - expected.top(),
                          actual.right() - expected.right(), actual.bottom() - expected.bottom()})
                QVERIFY2(qAbs(d) <= 1, row.name);
        }
        // The fonts shrink with the places, and so do the marks of the selectors.
        QCOMPARE(w.font().pointSizeF(), 9 * f);
        QRadioButton* selector = controls(w).selector(1);
        QCOMPARE(
            selector->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth),
            qRound(QApplication::style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) * f));
        textsWhole(w);
    }

    // Moved to a large screen the window is as laid out, pixel for pixel; back on the
    // laptop it is drawn smaller again; on a tiny screen it keeps the smallest readable
    // size and scrolls, and every control can be scrolled into view.
    void movesBetweenScreens() {
        MainWindow& w = showWindow(screenNamed("laptop150"));
        const qreal laptopFactor = w.screenFit().factor();
        const QRect exitOnLaptop = controls(w).exitButton()->geometry();

        moveTo(w, screenNamed("large"));
        QCOMPARE(w.screenFit().factor(), 1.0);
        QCOMPARE(w.size(), kClient);
        QCOMPARE(controls(w).exitButton()->geometry(), twipsRect(10920, 1140, 855, 375));
        QCOMPARE(controls(w).keyPicker()->geometry(),
                 twipsRect(1200, 7920, KeyPicker::kWidthTwips, KeyPicker::kHeightTwips));
        QCOMPARE(controls(w).numberLabel(1)->geometry(), twipsRect(3840, 410, 255, 255));
        QCOMPARE(w.font().pointSizeF(), 9.0);
        QVERIFY(!w.screenFit().scrollArea());

        moveTo(w, screenNamed("laptop150"));
        QCOMPARE(w.screenFit().factor(), laptopFactor);
        QCOMPARE(controls(w).exitButton()->geometry(), exitOnLaptop);

        QScreen* tiny = screenNamed("tiny");
        moveTo(w, tiny);
        QVERIFY(w.screenFit().scrolls());
        const qreal f = w.screenFit().factor();
        QVERIFY2(f >= 0.74 && f < laptopFactor, qPrintable(QString::number(f)));
        QScrollArea* area = w.screenFit().scrollArea();
        QVERIFY(area);
        const int titleHeight = w.style()->pixelMetric(QStyle::PM_TitleBarHeight);
        QVERIFY(w.width() <= tiny->availableGeometry().width());
        QVERIFY(w.height() + titleHeight <= tiny->availableGeometry().height());
        QVERIFY(area->verticalScrollBar()->maximum() > 0);
        // Still the same controls, in the same stacking and with the same state.
        QVERIFY(controls(w).keyPicker()->isHidden());
        QVERIFY(controls(w).renameBox()->isHidden());
        QVERIFY(controls(w).codeBox(1)->isVisibleTo(&w));
        for (QWidget* control : shownControls(w)) {
            if (qobject_cast<QGroupBox*>(control))
                continue; // wider than the tiny screen: what lies in it is checked
            const QRect inForm(control->mapTo(area->widget(), QPoint()), control->size());
            area->ensureVisible(inForm.right() + 1, inForm.bottom() + 1, 0, 0);
            area->ensureVisible(inForm.left(), inForm.top(), 0, 0);
            const QRect inWindow(control->mapTo(&w, QPoint()), control->size());
            QVERIFY2(area->viewport()->geometry().contains(inWindow),
                     qPrintable(control->objectName()));
        }
        textsWhole(w);
        // Every text still readable: about 9 px at the least.
        for (QWidget* control : shownControls(w))
            QVERIFY2(control->font().pointSizeF() * control->logicalDpiY() / 72 >= 8.5,
                     qPrintable(control->objectName()));

        // Back on the large screen: no scrolling, as laid out.
        moveTo(w, screenNamed("large"));
        QVERIFY(!w.screenFit().scrollArea());
        QCOMPARE(w.size(), kClient);
        QCOMPARE(controls(w).keyPicker()->parentWidget(), &w);
        QCOMPARE(controls(w).codeBox(55)->geometry(), twipsRect(9480, 6120, 2295, 270));
    }

    // The key picker is part of the form: drawn smaller with it, its keys still where
    // its markers are, and a click on a key picks that key.
    void keyPickerScaledWithTheForm() {
        MainWindow& w = showWindow(screenNamed("laptop150"));
        const qreal f = w.screenFit().factor();
        QVERIFY(f < 1);
        w.parameters().ProtocolCodes(1, 4) = QStringLiteral("1C");
        controls(w).selector(4)->click();
        QTest::mouseClick(controls(w).codeBox(1), Qt::LeftButton);
        KeyPicker* picker = controls(w).keyPicker();
        QTRY_VERIFY(picker->isVisible());
        QCOMPARE(
            picker->size(),
            scaledTwips(1200, 7920, KeyPicker::kWidthTwips, KeyPicker::kHeightTwips, f).size());
        QVERIFY(w.rect().contains(picker->geometry()));
        QVERIFY(picker->rect().contains(picker->drawing()->geometry()));
        for (int key : {1, 43, 104}) {
            QLabel* marker = picker->marker(key);
            QVERIFY(picker->drawing()->geometry().intersects(marker->geometry()));
            QTest::mouseClick(marker, Qt::LeftButton);
            QCOMPARE(picker->SelectedKey(), key);
        }
        QVERIFY(picker->marker(1)->font().pointSizeF() < 21.75);
    }

    // The rename box parked out of sight stays parked at any scale: a left press on a
    // caption does not show it, a rename does, over the caption.
    void renameBoxAtScale() {
        MainWindow& w = showWindow(screenNamed("laptop150"));
        QVERIFY(w.screenFit().factor() < 1);
        QTest::mousePress(controls(w).captionLabel(20), Qt::LeftButton);
        QVERIFY(controls(w).renameBox()->isHidden());
        w.RenameIndex = 20;
        w.重命名_Click();
        QVERIFY(controls(w).renameBox()->isVisible());
        QCOMPARE(controls(w).renameBox()->pos(), controls(w).captionLabel(20)->pos());
    }

    // The detection window fits its screen by the same rule.
    void detectionWindowFits() {
        Detector detector;
        DetectionWindow window(detector);
        window.checkTimer().stop();
        const QSize laidOut = window.size();
        auto* fit = window.findChild<ScreenFit*>();
        QVERIFY(fit);
        QCOMPARE(fit->factor(), 1.0);
        fit->fitTo(QSize(280, 240), 24);
        QVERIFY(fit->factor() < 1);
        QVERIFY(window.width() <= 280 && window.height() + 24 <= 240);
        QVERIFY(window.rect().contains(window.log()->geometry()));
        fit->fitTo(QSize(1920, 1040), 24);
        QCOMPARE(window.size(), laidOut);
        QCOMPARE(window.log()->geometry(), twipsRect(360, 480, 3855, 3255));
    }

  private:
    std::unique_ptr<test::TempWorkDir> work_;
    std::unique_ptr<MainWindow> window_;

    MainWindow& showWindow(QScreen* screen) {
        window_ = std::make_unique<MainWindow>(MainWindow::Options{.autoConnect = false});
        window_->move(screen->availableGeometry().topLeft());
        window_->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(window_.get())); }();
        if (window_->screen() != screen)
            moveTo(*window_, screen);
        return *window_;
    }

    static void moveTo(MainWindow& w, QScreen* screen) {
        w.windowHandle()->setScreen(screen);
        w.move(screen->availableGeometry().topLeft());
        QCoreApplication::processEvents();
        QTRY_COMPARE(w.screen(), screen);
    }

    // No text is cut: buttons, flag boxes, selectors and the baud captions.
    static void textsWhole(MainWindow& w) {
        for (auto* button : w.findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(&w) || button->text().isEmpty())
                continue;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QStyle::SubElement contents =
                qobject_cast<QPushButton*>(button)    ? QStyle::SE_PushButtonContents
                : qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonContents
                                                      : QStyle::SE_CheckBoxContents;
            const QRect room = button->style()->subElementRect(contents, &option, button);
            const int right = (qobject_cast<QPushButton*>(button) ? 0 : room.left()) +
                              button->fontMetrics().horizontalAdvance(button->text());
            QVERIFY2(right <= (qobject_cast<QPushButton*>(button) ? room.width() : button->width()),
                     qPrintable(button->objectName()));
        }
        for (int j = 1; j <= 3; ++j) {
            auto* caption = w.findChild<QLabel*>(QStringLiteral("LabelBaud_%1").arg(j));
            QVERIFY(caption->fontMetrics().horizontalAdvance(caption->text()) <= caption->width());
        }
    }
};

HB362_QTEST(ScreenFitTest)
#include "screen_fit_test.moc"
