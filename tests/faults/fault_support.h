#pragma once

// Shared pieces of the fault tests: the event-gap probe, a window whose port 1 is a
// simulator, a trigger on the simulator's log, and parameter sets that show which
// parts of the set a transfer touched.

#include "events.h"
#include "form_controls.h"
#include "params/code_text.h"
#include "params/parameter_values.h"
#include "sim_process.h"
#include "temp_work_dir.h"
#include "ui/main_window.h"
#include "window_fakes.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <set>

namespace hb362::test {

// How long the event loop may be kept from running before the window counts as frozen.
// Generous, so a loaded machine or a sanitizer build never turns a test red; the
// usual gaps are figures for the benchmarks.
constexpr qint64 kGapLimitMs = 2000;
// A generous bound on one action that must not hang or grow with the size of its input.
constexpr qint64 kHangGuardMs = 10000;

// A 10 ms timer that records the longest time between two of its ticks: how long
// the window could not have reacted to anything.
class EventGapProbe {
  public:
    EventGapProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        reset();
        timer_.start(10);
    }
    void reset() {
        clock_.start();
        last_ = 0;
        longest_ = 0;
    }
    // The gap still open counts too: a call that blocks is measured when it returns.
    qint64 longestGapMs() const { return qMax(longest_, clock_.elapsed() - last_); }

  private:
    void tick() {
        const qint64 now = clock_.elapsed();
        longest_ = qMax(longest_, now - last_);
        last_ = now;
    }

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

// Runs action once, as soon as the simulator's log holds n lines (from index `from`
// on) that contain text. The action runs from the event loop, not inside the
// process's output handler, so it may send the simulator a command and wait.
class LogTrigger {
  public:
    LogTrigger(test::SimProcess& sim, const QString& text, int n, std::function<void()> action)
        : sim_(sim), text_(text), n_(n), from_(sim.mark()), action_(std::move(action)) {
        QObject::connect(&sim.process(), &QProcess::readyReadStandardOutput, &context_,
                         [this] { check(); });
    }
    bool fired() const { return fired_; }

  private:
    void check() {
        if (fired_ || sim_.countLog(text_, from_) < n_)
            return;
        fired_ = true;
        QTimer::singleShot(0, &context_, action_);
    }

    test::SimProcess& sim_;
    QString text_;
    int n_;
    int from_;
    std::function<void()> action_;
    QObject context_;
    bool fired_ = false;
};

// A set unlike the simulator's in every field, each code naming its page and entry,
// so that what a transfer changed can be told from what it left alone.
inline ParameterValues markerSet() {
    ParameterValues v;
    v.baudRates = {QStringLiteral("57600"), QStringLiteral("2400"), QStringLiteral("38400")};
    v.serialFlag = 0;
    v.keyboardFlag = 2;
    for (int page = 1; page <= kPages; ++page)
        for (int entry = 1; entry <= kEntries; ++entry)
            v.code(entry, page) = hexByte(0xA0 + page) + u' ' + hexByte(entry) + u' ';
    return v;
}

// `base` with the system block's fields and the given pages taken from `from`: what
// an upload that stopped after those pages leaves.
inline ParameterValues partlyUploaded(const ParameterValues& base, const ParameterValues& from,
                                      bool systemBlock, const std::set<int>& pages) {
    ParameterValues v = base;
    if (systemBlock) {
        v.baudRates = from.baudRates;
        v.serialFlag = from.serialFlag;
        v.keyboardFlag = from.keyboardFlag;
    }
    for (int page : pages)
        for (int entry = 1; entry <= kEntries; ++entry)
            v.code(entry, page) = from.code(entry, page);
    return v;
}

// The first field in which two sets differ, for failure messages.
inline QString firstDifference(const ParameterValues& a, const ParameterValues& b) {
    for (int k = 0; k < kBaudSlots; ++k)
        if (a.baudRates[k] != b.baudRates[k])
            return QStringLiteral("baud %1: '%2' vs '%3'")
                .arg(k + 1)
                .arg(a.baudRates[k], b.baudRates[k]);
    if (a.serialFlag != b.serialFlag || a.keyboardFlag != b.keyboardFlag)
        return QStringLiteral("flags %1/%2 vs %3/%4")
            .arg(a.serialFlag)
            .arg(a.keyboardFlag)
            .arg(b.serialFlag)
            .arg(b.keyboardFlag);
    for (int page = 1; page <= kPages; ++page)
        for (int entry = 1; entry <= kEntries; ++entry)
            if (a.code(entry, page) != b.code(entry, page))
                return QStringLiteral("page %1 entry %2: '%3' vs '%4'")
                    .arg(page)
                    .arg(entry)
                    .arg(a.code(entry, page), b.code(entry, page));
    return QStringLiteral("none");
}

#define FAULTS_COMPARE_SETS(actual, expected)                                                      \
    QVERIFY2((actual) == (expected), qPrintable(test::firstDifference((actual), (expected))))

// Confirms name as the new name of entry i, as the rename box and its menu do.
inline void renameEntry(MainWindow& w, int i, const QString& name) {
    w.RenameIndex = i;
    w.重命名_Click();
    controls(w).renameBox()->setText(name);
    w.确认_Click();
}

// The window after a transfer: every control that the transfer lock covers works again.
inline bool unlocked(MainWindow& w) {
    const FormControls c = controls(w);
    return c.codeBox(1)->isEnabled() && c.codeBox(55)->isEnabled() &&
           c.uploadButton()->isEnabled() && c.downloadButton()->isEnabled() &&
           c.connectButton()->isEnabled() && w.controller().receiveTimerEnabled() && w.isEnabled();
}

// A window on a temporary working folder whose port 1 is a simulator, with the
// dialog seam and the program end replaced. The upload button is switched on.
class Session {
  public:
    static inline const QStringList kSimDefaults{"--baud", "1200"}; // found at the first probe

    bool start(const QStringList& simOptions = {}) {
        if (!dir.isValid() || !sim.start(kSimDefaults + simOptions))
            return false;
        test::writeSettings({QStringLiteral("上传参数=1")});
        if (!dir.setPort(1, sim.device()))
            return false;
        window = std::make_unique<MainWindow>(MainWindow::Options{.autoConnect = false});
        window->show();
        return true;
    }

    // Clicks Command连接中控 and waits for the connect message and for the upload that
    // the version reply starts. The messages are cleared afterwards.
    bool connect(int timeoutMs = 20000) {
        dialogs.messages.clear();
        QTest::mouseClick(controls(*window).connectButton(), Qt::LeftButton);
        const bool done = waitFor([this] { return dialogs.messages.size() >= 2; }, timeoutMs);
        const bool ok = done && dialogs.messages.size() == 2 &&
                        dialogs.messages[0].startsWith(QStringLiteral("连接成功！")) &&
                        dialogs.messages[1] == QStringLiteral("上传成功");
        if (!ok)
            qWarning() << "connect:" << dialogs.messages;
        dialogs.messages.clear();
        return ok;
    }

    // Shows v in the window as a loaded file would: the set, then page 1.
    void showSet(const ParameterValues& v) {
        window->parameters().assign(v);
        window->onSelectorClicked(1);
    }

    void clickUpload() { QTest::mouseClick(controls(*window).uploadButton(), Qt::LeftButton); }
    void clickDownload() { QTest::mouseClick(controls(*window).downloadButton(), Qt::LeftButton); }

    MainWindow& w() { return *window; }
    const ParameterValues& set() { return window->parameters().values(); }

    test::TempWorkDir dir;
    test::FakeDialogs dialogs;
    test::CountingEnd end;
    test::SimProcess sim;
    std::unique_ptr<MainWindow> window;
};

} // namespace hb362::test
