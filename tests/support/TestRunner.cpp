#include "TestMain.h"

#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace vora::test {

namespace {

std::map<std::string, TestRun>& registeredTests() {
    static std::map<std::string, TestRun> tests;
    return tests;
}

void listTests(const char* program) {
    std::fprintf(stderr, "usage: %s TEST [QTest arguments]\ntests:\n", program);
    for (const auto& [name, run] : registeredTests())
        std::fprintf(stderr, "  %s\n", name.c_str());
}

} // namespace

bool registerTest(const char* sourceFile, TestRun run) {
    registeredTests().emplace(QFileInfo(QString::fromLocal8Bit(sourceFile)).completeBaseName().toStdString(),
                              run);
    return true;
}

} // namespace vora::test

// Runs the test class named by the first argument with the arguments after it. Tests never need
// a real display: without a platform named, windows and fonts use the one that shows nothing.
int main(int argc, char* argv[]) {
    using namespace vora::test;
    if (argc < 2 || std::strcmp(argv[1], "--list") == 0) {
        listTests(argv[0]);
        return argc < 2 ? 1 : 0;
    }
    const auto test = registeredTests().find(argv[1]);
    if (test == registeredTests().end()) {
        std::fprintf(stderr, "unknown test: %s\n", argv[1]);
        listTests(argv[0]);
        return 1;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The test sees its own name as the program's and its arguments after it.
    argv[1] = argv[0];
    return test->second(argc - 1, argv + 1);
}
