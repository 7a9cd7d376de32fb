#include "TempDataFolder.h"
#include "TestMain.h"
#include "store/DeclarationFilter.h"
#include "store/DeclarationList.h"

#include <QTest>
#include <memory>

using namespace vora;

class TestDeclarationFilter : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TempDataFolder> data_;
    QHash<int, QString> tags_; // key -> a short name for the test's tables

    void store(const QString& tag, const QString& cnpj, const QString& name, bool rectifying) {
        const int key = data_->insertDeclaration(
            {{"Nu_CNPJ", cnpj}, {"No_Nome_Empresarial", name}, {"In_Retificadora", rectifying ? "1" : "0"}});
        tags_.insert(key, tag);
    }

    // The tags of the listed declarations the filter lets through, in list order.
    QStringList found(const QString& text) {
        const DeclarationFilter filter(text);
        QStringList tags;
        for (const ListedDeclaration& declaration : listableDeclarations(data_->database())) {
            if (filter.matches(declaration))
                tags.append(tags_.value(declaration.key));
        }
        return tags;
    }

private slots:
    void initTestCase() {
        data_ = std::make_unique<test::TempDataFolder>();
        // Listed by the store in its order: by name as stored (an accented initial last), the
        // rectifying one after the original of the same name.
        store("joao", "11222333000181", "JOÃO DA SILVA PADARIA ME", false);
        store("joao-retif", "11222333000181", "JOÃO DA SILVA PADARIA ME", true);
        store("pereira", "12345678000195", "Joao Pereira Comércio", false);
        store("agua", "44555666000181", "ÁGUA LIMPA LTDA", true);
        store("acai", "07123456000130", "ACAI DO NORTE", false);
        store("posto", "99888777000166", "POSTO 2000 LTDA", false);
    }

    void findsByCnpjDigitsOrByName_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        const QStringList everyone{"acai", "joao", "joao-retif", "pereira", "posto", "agua"};
        QTest::newRow("empty") << "" << everyone;
        QTest::newRow("blanks") << "   " << everyone;
        QTest::newRow("bare CNPJ") << "11222333000181" << QStringList{"joao", "joao-retif"};
        QTest::newRow("masked CNPJ") << "11.222.333/0001-81" << QStringList{"joao", "joao-retif"};
        QTest::newRow("masked part across the slash") << "333/0001" << QStringList{"joao", "joao-retif"};
        QTest::newRow("digits anywhere in the CNPJ") << "000181" << QStringList{"joao", "joao-retif", "agua"};
        QTest::newRow("masked start") << "12.345" << QStringList{"acai", "pereira"};
        QTest::newRow("digits with blanks") << " 4455 5666 " << QStringList{"agua"};
        QTest::newRow("digits no CNPJ holds") << "55555" << QStringList{};
        QTest::newRow("digits are not sought in names") << "2000" << QStringList{};
        QTest::newRow("unaccented finds accented") << "joao" << QStringList{"joao", "joao-retif", "pereira"};
        QTest::newRow("accented finds unaccented") << "açaí" << QStringList{"acai"};
        QTest::newRow("accents and case both ways") << "ComÉrcio" << QStringList{"pereira"};
        QTest::newRow("leading accent") << "agua" << QStringList{"agua"};
        QTest::newRow("middle of a name") << "da silva" << QStringList{"joao", "joao-retif"};
        QTest::newRow("blanks between words count once") << "da   silva" << QStringList{"joao", "joao-retif"};
        QTest::newRow("letters with digits are a name") << "posto 2000" << QStringList{"posto"};
        QTest::newRow("ending") << "ltda" << QStringList{"posto", "agua"};
        QTest::newRow("nothing matches") << "xyz" << QStringList{};
        QTest::newRow("mask signs alone are a name") << "/-" << QStringList{};
    }
    void findsByCnpjDigitsOrByName() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(found(text), expected);
    }

    void foldsAccentsCaseAndBlanks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("tilde and case") << "JOÃO"
                                        << "joao";
        QTest::newRow("cedilla and acute") << "Ação Çedilha Pé"
                                           << "acao cedilha pe";
        QTest::newRow("every Portuguese accent") << "ÀÁÂÃÉÊÍÓÔÕÚÜ"
                                                 << "aaaaeeiooouu";
        QTest::newRow("blanks") << "  A   B  "
                                << "a b";
        QTest::newRow("digits and signs kept") << "Nº 10/A-B"
                                               << "nº 10/a-b";
    }
    void foldsAccentsCaseAndBlanks() {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(foldedForSearch(text), folded);
    }
};

VORA_TEST_GUILESS_MAIN(TestDeclarationFilter)
#include "tst_DeclarationFilter.moc"
