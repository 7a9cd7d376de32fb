// Feeds arbitrary bytes to the import reader, as a file chosen in the import dialog would be
// read: over a database built from the shipped schema and reference data, with every question
// left to its default answer. The reader writes nothing, so one database serves every input.
//
//   cmake -S . -B build-fuzz -DVORA_FUZZ=ON -DVORA_BUILD_TESTS=OFF -DCMAKE_CXX_COMPILER=clang++
//   cmake --build build-fuzz --target fuzz_import_reader
//   build-fuzz/bin/fuzz_import_reader CORPUS tests/delivery/golden tests/import/hostile

#include "import/DeclarationFileReader.h"
#include "import/ImportIssueRecorder.h"
#include "shell/ScriptedPrompter.h"
#include "shell/Session.h"
#include "store/DatabaseCreator.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>

namespace {

class ReaderUnderTest {
public:
    ReaderUnderTest()
        : session_(vora::DataFolder(dir_.path()), prompter_) {
        const QString path = vora::DataFolder(dir_.path()).databasePath();
        if (!vora::DatabaseCreator::create(path).isEmpty() || !session_.database().open(path)) {
            std::fputs("the fuzzer's database could not be built\n", stderr);
            std::abort();
        }
        session_.setYears({QStringLiteral("2004"), QStringLiteral("2005")});
        session_.dictionary().LoadDictionary();
    }

    void read(const uint8_t* data, size_t size) {
        QBuffer buffer;
        buffer.setData(reinterpret_cast<const char*>(data), qsizetype(size));
        buffer.open(QIODevice::ReadOnly);
        reader_.read(buffer);
        prompter_.clear();
    }

private:
    QTemporaryDir dir_;
    vora::ScriptedPrompter prompter_;
    vora::Session session_;
    vora::ImportIssueRecorder issues_{session_.database(), session_.dictionary()};
    vora::DeclarationFileReader reader_{session_, issues_};
};

// Both live to the end of the process: destroyed at exit, the reader's database would close
// after Qt's own statics are gone.
ReaderUnderTest* readerUnderTest = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    new QCoreApplication(*argc, *argv);
    readerUnderTest = new ReaderUnderTest;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readerUnderTest->read(data, size);
    return 0;
}
