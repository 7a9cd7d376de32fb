#include "TestMain.h"
#include "shell/PortugueseLanguage.h"

#include <QAbstractProxyModel>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace vora;

namespace {

// The text a chooser's list shows in a column for an entry of its folder; empty until the
// chooser has read the folder.
QString shownText(const QFileDialog& dialog, const QString& path, int column) {
    const auto* proxy = dialog.proxyModel();
    const auto* files = proxy ? qobject_cast<const QFileSystemModel*>(proxy->sourceModel()) : nullptr;
    if (!files)
        return {};
    const QModelIndex source = files->index(path, column);
    return source.isValid() ? proxy->mapFromSource(source).data().toString() : QString();
}

} // namespace

class TestPortugueseLanguage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { usePortuguese(*QCoreApplication::instance()); }

    // Whatever the system's language, a chooser's captions come in Portuguese, a folder's type
    // reads "Pasta" and dates read dd/mm/aaaa: 25 December, a day no month has, tells the day
    // from the month.
    void choosersSpeakPortuguese() {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir("copias"));
        const QString file = folder.filePath("relatorio.pdf");
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write(QByteArray(1536, 'x'));
        pdf.close();
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.setFileTime(QDateTime(QDate(2004, 12, 25), QTime(10, 30)),
                                QFileDevice::FileModificationTime));
        pdf.close();

        QFileDialog dialog(nullptr, QStringLiteral("Selecionar a Pasta Origem"), folder.path());
        choosePortugueseFileDialog(dialog);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        QCOMPARE(QLocale().name(), QString("pt_BR"));
        QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(dialog.findChild<QLabel*>("fileNameLabel")->text(), QString("Pasta:"));
        QTRY_COMPARE(shownText(dialog, folder.filePath("copias"), 2), QString("Pasta"));
        QTRY_COMPARE(shownText(dialog, file, 3), QString("25/12/2004"));
        QCOMPARE(shownText(dialog, file, 1), QString("1,5 kB"));
    }
};

VORA_TEST_MAIN(TestPortugueseLanguage)
#include "tst_PortugueseLanguage.moc"
