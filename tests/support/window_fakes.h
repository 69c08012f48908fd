#pragma once

// Shared pieces of the window tests: the settings file, a dialog fake and a program
// end that only counts.

#include "params/gbk_text.h"
#include "temp_work_dir.h"
#include "ui/app_exit.h"
#include "ui/dialogs.h"

#include <QFile>
#include <QStringList>
#include <QTest>
#include <functional>

namespace hb362::test {

// Writes "name.n" of the working folder in GBK, each line ended with CR LF.
inline void writeSettings(const QStringList& lines) {
    QFile f(QStringLiteral("name.n"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QString& line : lines)
        f.write(toGbk(line).value() + "\r\n");
}

// Records every message and answers file dialogs with preset paths, for as long as
// it lives; then the dialogs in use before it are back.
class FakeDialogs : public Dialogs {
  public:
    FakeDialogs() : previous_(setDialogs(this)) {}
    ~FakeDialogs() override { setDialogs(previous_); }
    FakeDialogs(const FakeDialogs&) = delete;
    FakeDialogs& operator=(const FakeDialogs&) = delete;

    void message(QWidget*, const QString& text) override {
        messages << text;
        if (onMessage)
            onMessage(text);
    }
    QString openFile(QWidget*, const QString& title, const QString&, const QString&) override {
        titles << title;
        return openAnswer;
    }
    QString saveFile(QWidget*, const QString& title, const QString&, const QString&) override {
        titles << title;
        return saveAnswer;
    }

    QStringList messages;
    std::function<void(const QString&)> onMessage; // runs while the box would be open
    QStringList titles;
    QString openAnswer;
    QString saveAnswer;

  private:
    Dialogs* previous_;
};

// The program end counts instead of ending the test process.
class CountingEnd {
  public:
    CountingEnd() {
        setEndProgramHandler([this] { ++count; });
    }
    ~CountingEnd() { setEndProgramHandler({}); }
    int count = 0;
};

} // namespace hb362::test
