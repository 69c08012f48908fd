#include "test_main.h"

#include "ui/dialogs.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace hb362::test {

namespace {

std::vector<QtTestFactory>& qtTests() {
    static std::vector<QtTestFactory> factories;
    return factories;
}

bool runningQtTests = false;

// A dialog the running test did not ask for would wait for a click that never comes:
// it fails the test instead and returns at once, as if closed or cancelled.
class UnexpectedDialogs final : public Dialogs {
  public:
    void message(QWidget*, const QString& text) override {
        fail(QStringLiteral("unexpected message box: ") + text);
    }
    QString openFile(QWidget*, const QString& title, const QString&, const QString&) override {
        fail(QStringLiteral("unexpected open dialog: ") + title);
        return {};
    }
    QString saveFile(QWidget*, const QString& title, const QString&, const QString&) override {
        fail(QStringLiteral("unexpected save dialog: ") + title);
        return {};
    }

  private:
    static void fail(const QString& what) {
        if (runningQtTests)
            QTest::qFail(qPrintable(what), __FILE__, __LINE__);
        else
            ADD_FAILURE() << what.toStdString();
    }
};

} // namespace

bool registerQtTest(QtTestFactory make) {
    qtTests().push_back(std::move(make));
    return true;
}

} // namespace hb362::test

int main(int argc, char** argv) {
    // Tests never need a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // hb362-cli follows the system's language: the programs a test starts speak
    // English whatever the machine's, unless the test asks otherwise.
    qunsetenv("LANGUAGE");
    qputenv("LC_ALL", "C.UTF-8");
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);

    hb362::test::UnexpectedDialogs unexpected;
    hb362::setDialogs(&unexpected);

    auto& qtTests = hb362::test::qtTests();
    if (!qtTests.empty()) {
        hb362::test::runningQtTests = true;
        int status = 0;
        for (const auto& make : qtTests) {
            const std::unique_ptr<QObject> testObject = make();
            status |= QTest::qExec(testObject.get(), argc, argv);
        }
        return status;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
