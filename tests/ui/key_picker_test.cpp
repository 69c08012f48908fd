// The on-screen keyboard of page 4: geometry of its hot zones, the drawing under them,
// and the marks that follow the pointer and the clicks.

#include "test_main.h"
#include "ui/key_picker.h"
#include "ui/keyboard_drawing.h"
#include "ui/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using hb362::KeyPicker;
using hb362::twipsRect;

namespace {

// Red marks the chosen key and magenta the hovered one, as the rows of marksFollowTheArguments
// show; marks() names only these two colours.
const QColor kRed(255, 0, 0);
const QColor kMagenta(255, 0, 255);

// Turns a rectangle given in twips into the pixel rectangle that twipsRect gives, so the twips
// tables can be compared with the geometry of real widgets; key 1's (270, 90, 375, 375) becomes
// the expected geometry of marker 1.
QRect pixels(const QRect& twips) {
    return twipsRect(twips.left(), twips.top(), twips.width(), twips.height());
}

// The marks on show, e.g. "28:red 29:magenta"; "" when no key is marked.
QString marks(const KeyPicker& picker) {
    // Markers 0 to 104 are read in index order, spare marker 0 included, so the result is sorted
    // by key. Every index in this range must have a marker, while 105 and -1 give null.
    QStringList out;
    for (int k = 0; k <= 104; ++k) {
        const QLabel* m = picker.marker(k);
        // A marker counts as marked exactly when it has text; its colour alone is not looked at.
        if (m->text().isEmpty())
            continue;
        const QColor c = m->palette().color(QPalette::WindowText);
        // Any colour other than the two known ones is written by its name, so an unexpected colour
        // shows in a failing comparison.
        const QString colour = c == kRed ? "red" : c == kMagenta ? "magenta" : c.name();
        // The usual mark character U+00A4 adds nothing to the entry; any other text is added in
        // brackets, as in "29:red(x)".
        const QString mark = m->text() == QStringLiteral("\u00A4") ? "" : "(" + m->text() + ")";
        out << QString::number(k) + ":" + colour + mark;
    }
    // With nothing marked the join is an empty string, which the tests compare with QString().
    return out.join(' ');
}

// Gives the centre of a marker in picker coordinates; markersAreSeparateHotZones checks that
// childAt there is that marker, so moves and clicks sent to this point reach that key.
QPoint centreOf(const KeyPicker& picker, int key) {
    return picker.marker(key)->geometry().center();
}

// A spot of the bare drawing: between the navigation block and the keypad.
const QPoint kBareDrawing(488, 150);

} // namespace

// Each test builds its own KeyPicker, so no marks or choice carry over from one test to the next.
class KeyPickerTest : public QObject {
    Q_OBJECT

  private slots:
    void panelAndButtons();
    void markerTable_data();
    void markerTable();
    void markersAreSeparateHotZones();
    void drawingShowsEveryKeyUnderItsMarker();
    void marksFollowTheArguments_data();
    void marksFollowTheArguments();
    void hoverFollowsThePointerChosenStaysRed();
    void clickChoosesAKey();
    void clickLeavesTheFocusWhereItWas();
    void clearAndHide();
};

void KeyPickerTest::panelAndButtons() {
    KeyPicker picker;
    QCOMPARE(picker.objectName(), QStringLiteral("FramePS2show"));
    QCOMPARE(picker.size(), QSize(633, 177));
    QCOMPARE(picker.frameShape(), QFrame::NoFrame);
    QCOMPARE(picker.palette().color(QPalette::Window), QColor(128, 128, 128));
    QVERIFY(picker.isHidden()); // shown only when a page-4 box asks
    // A new picker reports key 1 as chosen before any click or setSelectedKey.
    QCOMPARE(picker.SelectedKey(), 1);

    QCOMPARE(picker.drawing()->objectName(), QStringLiteral("Image1"));
    QCOMPARE(picker.drawing()->geometry(), QRect(8, 0, 615, 176));

    QCOMPARE(picker.clearButton()->objectName(), QStringLiteral("Command清除按键"));
    QCOMPARE(picker.clearButton()->text(), QStringLiteral("清除按键"));
    // The buttons are placed in twips through the same twipsRect conversion as the markers.
    QCOMPARE(picker.clearButton()->geometry(), twipsRect(7320, 120, 975, 375));
    QCOMPARE(picker.hideButton()->objectName(), QStringLiteral("Command隐藏"));
    QCOMPARE(picker.hideButton()->text(), QStringLiteral("隐藏显示"));
    QCOMPARE(picker.hideButton()->geometry(), twipsRect(8400, 120, 975, 375));

    // The spare marker sits on the bottom edge, out of sight, and nothing marks it.
    QCOMPARE(picker.marker(0)->objectName(), QStringLiteral("Labelps2鼠标经过_0"));
    // The top edge of spare marker 0 lies at or below the panel height in twips, so none of it
    // falls inside the panel.
    QVERIFY(KeyPicker::markerTwips(0).top() >= KeyPicker::kHeightTwips);
    // Both arguments at 0 mean neither a hovered key nor a chosen one, so no marker may show a
    // mark.
    picker.fun鼠标经过(0, 0);
    QCOMPARE(marks(picker), QString());
    // Indices outside 0 to 104 give null rather than a marker, which is why marks() stops at 104.
    QCOMPARE(picker.marker(105), nullptr);
    QCOMPARE(picker.marker(-1), nullptr);
}

void KeyPickerTest::markerTable_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QRect>("twips");
    // One row per key at each end of a row, plus every key whose size is unusual: Backspace is 615
    // wide, Space 1695, and KP + and KP Enter are 495 high instead of 375.
    QTest::newRow("1 Esc") << 1 << QRect(270, 90, 375, 375);
    QTest::newRow("13 F12") << 13 << QRect(5580, 90, 375, 375);
    QTest::newRow("14 `") << 14 << QRect(240, 650, 375, 375);
    QTest::newRow("27 Backspace") << 27 << QRect(5265, 645, 615, 375);
    QTest::newRow("28 Tab") << 28 << QRect(360, 1035, 495, 375);
    QTest::newRow("41 backslash") << 41 << QRect(5520, 1030, 375, 375);
    QTest::newRow("42 Caps") << 42 << QRect(360, 1395, 615, 375);
    QTest::newRow("54 Enter") << 54 << QRect(5160, 1395, 735, 375);
    QTest::newRow("55 left Shift") << 55 << QRect(345, 1785, 855, 375);
    QTest::newRow("66 right Shift") << 66 << QRect(5230, 1780, 375, 375);
    QTest::newRow("67 left Ctrl") << 67 << QRect(285, 2145, 540, 375);
    QTest::newRow("70 Space") << 70 << QRect(2100, 2145, 1695, 375);
    QTest::newRow("72 right Win") << 72 << QRect(4442, 2140, 375, 375);
    QTest::newRow("74 right Ctrl") << 74 << QRect(5400, 2160, 495, 375);
    QTest::newRow("77 Pause") << 77 << QRect(6850, 90, 375, 375);
    QTest::newRow("80 Page Up") << 80 << QRect(6860, 650, 375, 375);
    QTest::newRow("84 up") << 84 << QRect(6480, 1760, 375, 375);
    QTest::newRow("85 left") << 85 << QRect(6120, 2160, 375, 375);
    QTest::newRow("88 Num Lock") << 88 << QRect(7440, 720, 375, 375);
    QTest::newRow("91 KP -") << 91 << QRect(8780, 720, 375, 375);
    QTest::newRow("93 KP 8") << 93 << QRect(7900, 1080, 375, 375);
    QTest::newRow("95 KP +") << 95 << QRect(8790, 1200, 375, 495);
    QTest::newRow("98 KP 6") << 98 << QRect(8320, 1440, 375, 375);
    QTest::newRow("99 KP 1") << 99 << QRect(7440, 1800, 375, 375);
    QTest::newRow("102 KP 0") << 102 << QRect(7680, 2160, 375, 375);
    QTest::newRow("103 KP .") << 103 << QRect(8320, 2160, 375, 375);
    QTest::newRow("104 KP Enter") << 104 << QRect(8790, 1920, 375, 495);
}

void KeyPickerTest::markerTable() {
    QFETCH(int, key);
    QFETCH(QRect, twips);
    // The table is checked twice: once as static twips, and once as the pixel geometry of a
    // constructed picker.
    QCOMPARE(KeyPicker::markerTwips(key), twips);
    KeyPicker picker;
    QCOMPARE(picker.marker(key)->geometry(), pixels(twips));
}

void KeyPickerTest::markersAreSeparateHotZones() {
    KeyPicker picker;
    // The panel rectangle in twips; markers 1 to 104 must lie inside it, unlike spare marker 0.
    const QRect panel(0, 0, KeyPicker::kWidthTwips, KeyPicker::kHeightTwips);
    for (int k = 1; k <= 104; ++k) {
        const QLabel* m = picker.marker(k);
        const QRect twips = KeyPicker::markerTwips(k);
        QVERIFY2(panel.contains(twips), qPrintable(QString::number(k)));
        QCOMPARE(m->objectName(), QStringLiteral("Labelps2鼠标经过_%1").arg(k));
        QCOMPARE(m->geometry(), pixels(twips));
        QCOMPARE(m->focusPolicy(), Qt::NoFocus);
        QVERIFY(m->text().isEmpty());
        QCOMPARE(m->alignment(), Qt::AlignCenter);
        QCOMPARE(m->font().families().value(0), QStringLiteral("SimSun"));
        QCOMPARE(m->font().pointSizeF(), 21.75);
        // The middle of every key reaches its own marker, whatever lies around it.
        QCOMPARE(picker.childAt(m->geometry().center()), m);
    }
    // The window's fixed tops let neighbouring rows (and two navigation keys) share a
    // seam of up to 15 twips, one pixel; no two markers share more than that.
    for (int a = 1; a <= 104; ++a) {
        // Starting b above a checks each pair once, 5356 pairs in all; & gives their intersection,
        // which is empty for markers that do not meet.
        for (int b = a + 1; b <= 104; ++b) {
            const QRect both = KeyPicker::markerTwips(a) & KeyPicker::markerTwips(b);
            // An overlap passes only as a seam. Key 41 (5520, 1030, 375, 375) ends at y 1404 and
            // key 54 (5160, 1395, 735, 375) starts at y 1395, so they share 375 by 10 twips; the
            // smaller side, 10, is within 15.
            QVERIFY2(both.isEmpty() || qMin(both.width(), both.height()) <= 15,
                     qPrintable(QStringLiteral("%1 and %2").arg(a).arg(b)));
        }
    }
    // Within each band of a block the indices rise from left to right.
    const QList<QList<int>> bands{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
                                  {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27},
                                  {28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41},
                                  {42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54},
                                  {55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66},
                                  {67, 68, 69, 70, 71, 72, 73, 74},
                                  {75, 76, 77},
                                  {78, 79, 80},
                                  {81, 82, 83},
                                  {85, 86, 87},
                                  {88, 89, 90, 91},
                                  {92, 93, 94, 95},
                                  {96, 97, 98},
                                  {99, 100, 101, 104},
                                  {102, 103}};
    for (const QList<int>& band : bands) {
        // Neighbours in a band may touch across a seam of under 15 twips but never stand out of
        // order. Key 84 is alone in its row, so it has no neighbour and is left out; 104 follows
        // 101 in the keypad band.
        for (int i = 1; i < band.size(); ++i)
            QVERIFY2(KeyPicker::markerTwips(band[i - 1]).right() <
                         KeyPicker::markerTwips(band[i]).left() + 15,
                     qPrintable(QStringLiteral("%1 before %2").arg(band[i - 1]).arg(band[i])));
    }
}

void KeyPickerTest::drawingShowsEveryKeyUnderItsMarker() {
    KeyPicker picker;
    picker.resize(picker.size());
    // Renders the drawing widget alone, without the markers over it, as an image.
    const QImage drawing = picker.drawing()->grab().toImage();
    QCOMPARE(drawing.size(), QSize(615, 176));
    QImage painted(drawing.size(), QImage::Format_RGB32);
    painted.fill(Qt::white);
    {
        QPainter p(&painted);
        hb362::paintKeyboardDrawing(p);
    }
    // The reference image is converted to the format of the grab so that both images use one pixel
    // format when compared.
    QCOMPARE(drawing, painted.convertToFormat(drawing.format()));

    // Counts the pixels whose grey level is under 160 in r, with both edges included.
    const auto darkPixels = [&](const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(drawing.pixel(x, y)) < 160;
        return n;
    };
    for (int k = 1; k <= 104; ++k) {
        // The marker's inner part, clear of the key outline: only the label is drawn there.
        const QRect inner = picker.marker(k)
                                ->geometry()
                                .translated(-picker.drawing()->pos())
                                .adjusted(3, 3, -3, -3);
        // The marker rectangle is moved into drawing coordinates by subtracting the drawing's
        // position, then shrunk by 3 pixels on each side. Two dark pixels there show that a label
        // is drawn under that key.
        QVERIFY2(darkPixels(inner) >= 2, qPrintable(QString::number(k)));
    }
    // In drawing coordinates this spot is (480, 150); it must be plain white so that the tests can
    // use it as a place with no key.
    QCOMPARE(drawing.pixelColor(kBareDrawing - picker.drawing()->pos()), QColor(Qt::white));

    // Blank markers are see-through: the picker shows the drawing under them, on grey.
    const QImage shown = picker.grab().toImage().convertToFormat(drawing.format());
    for (int k = 1; k <= 104; ++k) {
        const QRect r = picker.marker(k)->geometry();
        // Each marker area of the whole picker must equal the same area of the drawing, so a blank
        // marker paints nothing over the drawing.
        QCOMPARE(shown.copy(r), drawing.copy(r.translated(-picker.drawing()->pos())));
    }
    // x 2 lies left of the drawing, which starts at x 8, so the panel's grey shows there.
    QCOMPARE(shown.pixelColor(2, 100), QColor(128, 128, 128));
}

void KeyPickerTest::marksFollowTheArguments_data() {
    QTest::addColumn<int>("hover");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("expected");
    // Zero and out-of-range values draw nothing, and a key both hovered and chosen shows only
    // magenta.
    QTest::newRow("none") << 0 << 0 << "";
    QTest::newRow("hover only") << 29 << 0 << "29:magenta";
    QTest::newRow("chosen only") << 0 << 29 << "29:red";
    QTest::newRow("both") << 104 << 1 << "1:red 104:magenta";
    QTest::newRow("hover over the chosen key") << 70 << 70 << "70:magenta";
    QTest::newRow("out of range draws nothing") << 105 << -1 << "";
    QTest::newRow("bad hover, good chosen") << 300 << 7 << "7:red";
}

void KeyPickerTest::marksFollowTheArguments() {
    QFETCH(int, hover);
    QFETCH(int, selected);
    QFETCH(QString, expected);
    KeyPicker picker;
    // The first call marks 55 and 66, so each row also proves that the second call removes them.
    picker.fun鼠标经过(55, 66); // earlier marks must go
    picker.fun鼠标经过(hover, selected);
    QCOMPARE(marks(picker), expected);
}

void KeyPickerTest::hoverFollowsThePointerChosenStaysRed() {
    KeyPicker picker;
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    // The bare spot reaches the drawing rather than a marker, so the pointer there hovers over no
    // key.
    QCOMPARE(picker.childAt(kBareDrawing), picker.drawing());

    picker.setSelectedKey(28); // Tab chosen
    // Draws the red mark of the chosen key, with no key hovered, before the pointer starts to
    // move.
    picker.fun鼠标经过(0, picker.SelectedKey());

    QTest::mouseMove(&picker, centreOf(picker, 29)); // Q
    QCOMPARE(marks(picker), QStringLiteral("28:red 29:magenta"));
    // Moving 8 pixels stays inside Q's 375-twip marker, so the marks stay the same.
    QTest::mouseMove(&picker, centreOf(picker, 29) + QPoint(8, 8)); // still on Q
    QCOMPARE(marks(picker), QStringLiteral("28:red 29:magenta"));
    QTest::mouseMove(&picker, centreOf(picker, 30)); // W
    QCOMPARE(marks(picker), QStringLiteral("28:red 30:magenta"));
    QTest::mouseMove(&picker, kBareDrawing);
    QCOMPARE(marks(picker), QStringLiteral("28:red"));

    // Onto the chosen key and off again.
    QTest::mouseMove(&picker, centreOf(picker, 28));
    // On the chosen key only magenta shows; red comes back once the pointer moves to the bare
    // drawing.
    QCOMPARE(marks(picker), QStringLiteral("28:magenta"));
    QTest::mouseMove(&picker, kBareDrawing);
    QCOMPARE(marks(picker), QStringLiteral("28:red"));

    // Blank markers answer over their whole rectangle, corners included.
    const QRect enter = picker.marker(104)->geometry();
    // One pixel inside the lower-left corner of KP Enter, far from its centre.
    QTest::mouseMove(&picker, enter.bottomLeft() + QPoint(1, -1));
    QCOMPARE(marks(picker), QStringLiteral("28:red 104:magenta"));

    // Leaving the picker straight from a key leaves that key marked.
    QTest::mouseMove(&picker, centreOf(picker, 70));
    // A move from a key to outside the picker does not clear the hover mark.
    QTest::mouseMove(&picker, QPoint(-40, -40));
    QCOMPARE(marks(picker), QStringLiteral("28:red 70:magenta"));

    // No key chosen (a code that names none): the hover mark still follows.
    picker.setSelectedKey(255);
    // 255 is outside the key range, so the chosen key becomes 0.
    QCOMPARE(picker.SelectedKey(), 0);
    picker.fun鼠标经过(0, picker.SelectedKey());
    QTest::mouseMove(&picker, centreOf(picker, 1));
    QCOMPARE(marks(picker), QStringLiteral("1:magenta"));
}

void KeyPickerTest::clickChoosesAKey() {
    KeyPicker picker;
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    // Clicks are sent to the window, which passes them to the child under the point.
    QWindow* window = picker.windowHandle();
    QSignalSpy clicked(&picker, &KeyPicker::keyClicked);

    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(picker, 28));
    QCOMPARE(picker.SelectedKey(), 28);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.takeFirst().value(0).toInt(), 28);
    QCOMPARE(marks(picker), QStringLiteral("28:red"));

    // The red mark moves with the next click; it was in place when the signal came.
    QString marksAtSignal;
    // The lambda records the marks at the moment of emission; 104 is already red then, so the
    // selection and its mark change before the signal is sent.
    connect(&picker, &KeyPicker::keyClicked, &picker, [&] { marksAtSignal = marks(picker); });
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(picker, 104));
    QCOMPARE(picker.SelectedKey(), 104);
    QCOMPARE(clicked.takeFirst().value(0).toInt(), 104);
    QCOMPARE(marksAtSignal, QStringLiteral("104:red"));

    // Not clicks: the right button, a press carried off to another key, the bare drawing.
    QTest::mouseClick(window, Qt::RightButton, {}, centreOf(picker, 50));
    QTest::mousePress(window, Qt::LeftButton, {}, centreOf(picker, 50));
    QTest::mouseRelease(window, Qt::LeftButton, {}, centreOf(picker, 60));
    QTest::mouseClick(window, Qt::LeftButton, {}, kBareDrawing);
    // Both earlier signals were taken from the spy, so 0 means that none of these three actions
    // emitted keyClicked.
    QCOMPARE(clicked.size(), 0);
    QCOMPARE(picker.SelectedKey(), 104);
}

void KeyPickerTest::clickLeavesTheFocusWhereItWas() {
    QWidget window;
    auto* box = new QLineEdit(&window);
    auto* picker = new KeyPicker(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(box);
    layout->addWidget(picker);
    picker->show();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->setFocus();
    // The focus change can arrive later through the event loop, so this waits until it has come.
    QTRY_COMPARE(QApplication::focusWidget(), box);

    // The marker centre is in picker coordinates; mapTo turns it into window coordinates because
    // the click goes to the window.
    const QPoint at = picker->mapTo(&window, centreOf(*picker, 43));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
    QCOMPARE(picker->SelectedKey(), 43);
    // Choosing key 43 must leave the focus with box.
    QCOMPARE(QApplication::focusWidget(), box);
}

void KeyPickerTest::clearAndHide() {
    KeyPicker picker;
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QWindow* window = picker.windowHandle();
    QSignalSpy cleared(&picker, &KeyPicker::clearClicked);

    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(picker, 28));
    QTest::mouseMove(&picker, centreOf(picker, 29));
    QCOMPARE(marks(picker), QStringLiteral("28:red 29:magenta"));

    QTest::mouseClick(window, Qt::LeftButton, {}, picker.clearButton()->geometry().center());
    QCOMPARE(cleared.size(), 1);
    QCOMPARE(picker.SelectedKey(), 0);
    QCOMPARE(marks(picker), QString());
    // Clear emits clearClicked once, sets the chosen key to 0 and removes both marks, and the
    // picker stays visible.
    QVERIFY(picker.isVisible());

    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(picker, 104));
    QTest::mouseClick(window, Qt::LeftButton, {}, picker.hideButton()->geometry().center());
    QVERIFY(!picker.isVisible());
    QCOMPARE(picker.SelectedKey(), 104);
    // Hide only hides the picker: key 104 stays chosen, and clearClicked has still been emitted
    // only once.
    QCOMPARE(cleared.size(), 1);
}

HB362_QTEST(KeyPickerTest)
#include "key_picker_test.moc"
