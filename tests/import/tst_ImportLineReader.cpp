/*
 * Drives ImportLineReader over in-memory devices. readAll calls next() until it returns an empty
 * optional, then records the reader's final state. The tests cover line numbering with CR LF and
 * bare LF ends, cutting of an overlong line at import_limits::kLongestLine, and stopping after
 * kLastLineNumber lines. A FailingDevice makes the first reads fail, so the retry callback set
 * with setRetry decides whether reading goes on or the reader fails.
 */
#include "TestMain.h"
#include "import/ImportLimits.h"
#include "import/ImportLineReader.h"

#include <QBuffer>
#include <QTest>

using namespace vora;

namespace {

// Result of one full pass: every line next() returned, and the state the reader was in once next()
// gave nothing.
struct ReadLines {
    QList<ImportLine> lines;
    ImportLineReader::State state;
};

// The buffer must be open before the reader is built on it; state() is read only after the loop,
// so it shows why reading stopped: the end, the line limit or a failure.
ReadLines readAll(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ImportLineReader reader(buffer);
    ReadLines read;
    while (std::optional<ImportLine> line = reader.next())
        read.lines.append(*line);
    read.state = reader.state();
    return read;
}

// A device whose first reads fail, as a disk that is not ready would.
class FailingDevice : public QBuffer {
public:
    // Number of readData calls still to fail with -1 before reads go through to the buffer's data.
    int failuresLeft = 0;

protected:
    qint64 readData(char* data, qint64 size) override {
        if (failuresLeft > 0) {
            --failuresLeft;
            return -1;
        }
        return QBuffer::readData(data, size);
    }
};

} // namespace

class TestImportLineReader : public QObject {
    Q_OBJECT

private slots:
    // Line numbers are a text editor's: empty lines count, a bare LF ends a line too.
    void numbersLinesAsAnEditorDoes() {
        const ReadLines read = readAll("KOV\r\n\r\nR01\nR02\r\nT9");
        QCOMPARE(read.state, ImportLineReader::State::Ended);
        QCOMPARE(read.lines.size(), 5);
        QCOMPARE(read.lines.at(1).bytes, QByteArray());
        QCOMPARE(read.lines.at(2).bytes, QByteArray("R01"));
        QCOMPARE(read.lines.at(3).number, 4);
        QCOMPARE(read.lines.at(4).bytes, QByteArray("T9")); // the last line without its end
    }

    // A line of megabytes is kept only up to the bound; the next line is read as usual.
    void cutsALongLineAtTheBound() {
        // More than 5 MiB of 'A' follow "R06"; the first line keeps kLongestLine + 1 bytes and is
        // marked cut, while R07 after it is read whole and not marked.
        const ReadLines read = readAll("R06" + QByteArray(5 * 1024 * 1024, 'A') + "\r\nR07\r\n");
        QCOMPARE(read.lines.size(), 2);
        QVERIFY(read.lines.at(0).cut);
        QCOMPARE(read.lines.at(0).bytes.size(), import_limits::kLongestLine + 1);
        QCOMPARE(read.lines.at(1).bytes, QByteArray("R07"));
        QVERIFY(!read.lines.at(1).cut);
    }

    void stopsPastTheMostLines() {
        // kLastLineNumber + 1 empty lines: exactly kLastLineNumber are returned, and the state
        // becomes Oversized rather than Ended.
        const ReadLines read = readAll(QByteArray(import_limits::kLastLineNumber + 1, '\n'));
        QCOMPARE(read.state, ImportLineReader::State::Oversized);
        QCOMPARE(read.lines.size(), import_limits::kLastLineNumber);
    }

    void readsAgainOnRetry_data() {
        QTest::addColumn<bool>("retry");
        QTest::newRow("retried") << true;
        QTest::newRow("given up") << false;
    }
    void readsAgainOnRetry() {
        QFETCH(bool, retry);
        FailingDevice device;
        device.setData("KOV\r\nR01\r\n");
        device.open(QIODevice::ReadOnly);
        // Only the first read fails, so the callback is asked exactly once; answering true reads
        // again and returns the first line with the state still Reading, and false gives no line
        // and the state Failed.
        device.failuresLeft = 1;
        ImportLineReader reader(device);
        int asked = 0;
        reader.setRetry([&] {
            ++asked;
            return retry;
        });
        const std::optional<ImportLine> first = reader.next();
        QCOMPARE(asked, 1);
        QCOMPARE(first.has_value(), retry);
        QCOMPARE(reader.state(), retry ? ImportLineReader::State::Reading : ImportLineReader::State::Failed);
    }
};

VORA_TEST_GUILESS_MAIN(TestImportLineReader)
#include "tst_ImportLineReader.moc"
