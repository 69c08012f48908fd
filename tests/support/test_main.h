#pragma once

// The one main() of every test program (test_main.cpp). A program of GoogleTest cases
// needs nothing more; a program of Qt Test classes registers each with HB362_QTEST
// where QTEST_MAIN would stand.
//
// Before any test runs, main() creates the application (offscreen unless a platform is
// set) and installs dialogs that fail the running test at once on any message box or
// file dialog it did not expect: a test that wants one installs a FakeDialogs.

#include <QObject>
#include <functional>
#include <memory>

namespace hb362::test {

using QtTestFactory = std::function<std::unique_ptr<QObject>()>;
bool registerQtTest(QtTestFactory make);

} // namespace hb362::test

#define HB362_QTEST(TestClass)                                                                     \
    [[maybe_unused]] static const bool hb362QtTestRegistered =                                     \
        ::hb362::test::registerQtTest([] { return std::unique_ptr<QObject>(new TestClass); });
