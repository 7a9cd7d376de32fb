#pragma once

#include "TestMetaTypes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>

namespace vora::test {

// Runs one test class in an application object of its own; argv holds the test's arguments.
using TestRun = int (*)(int argc, char* argv[]);

// Records the test class of a tst_*.cpp file under that file's base name, the name its CTest
// entry passes to the runner. Returns true, so that it can initialise a static.
bool registerTest(const char* sourceFile, TestRun run);

} // namespace vora::test

// Every test file ends with one of these in place of QTEST_MAIN: the test executable of a
// folder holds the classes of all its files, and its main() runs the one its first argument names.
// The names it defines carry the class's name, as the files of a folder are compiled together.
#define VORA_TEST_WITH_APP(ApplicationClass, TestClass)                                                      \
    namespace {                                                                                              \
    int run##TestClass(int argc, char* argv[]) {                                                             \
        QTest::Internal::callInitMain<TestClass>();                                                          \
        ApplicationClass app(argc, argv);                                                                    \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestClass test;                                                                                      \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&test, argc, argv);                                                              \
    }                                                                                                        \
    const bool TestClass##Registered = vora::test::registerTest(__FILE__, run##TestClass);                   \
    }

// Tests of windows and of printing: a full application on the platform the environment names.
#define VORA_TEST_MAIN(TestClass) VORA_TEST_WITH_APP(QApplication, TestClass)
// Tests without any window or font.
#define VORA_TEST_GUILESS_MAIN(TestClass) VORA_TEST_WITH_APP(QCoreApplication, TestClass)
