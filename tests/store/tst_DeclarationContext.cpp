#include "TempDataFolder.h"
#include "TestMain.h"
#include "store/DeclarationContext.h"
#include "store/DeclarationContextHolder.h"

#include <QTest>

using namespace vora;

class TestDeclarationContext : public QObject {
    Q_OBJECT

private:
    static DeclarationContext loaded(test::TempDataFolder& data, const QVariantMap& columns) {
        DeclarationContext context;
        const int key = data.insertDeclaration(columns);
        if (!context.loadByKey(data.database(), key))
            qFatal("declaration row not found");
        return context;
    }

private slots:
    void cutsAndPadsTextsToTheirWidths() {
        test::TempDataFolder data;
        const QString longName = QString("ABCDEFGHIJ").repeated(13);
        const DeclarationContext context =
            loaded(data, {{"No_Nome_Empresarial", longName}, {"Nu_CNPJ", "123"}, {"Co_UF_Logradouro", "sp"}});
        QCOMPARE(longName.size(), 130);
        QCOMPARE(context.companyName.text(), longName.left(115));
        QCOMPARE(context.cnpj.text(), QString("123           "));
        QCOMPARE(context.addressUf.text(), QString("SP"));
    }

    void setFieldsKeepTheirWidth() {
        DeclarationContext context;
        context.legalNatureDescription = QString(80, 'x');
        context.situation = "";
        QCOMPARE(context.legalNatureDescription.text().size(), 70);
        QCOMPARE(context.situation.text(), QString(" "));
    }

    void nullColumnsGiveBlanksAndZeros() {
        test::TempDataFolder data;
        data.database().execute("INSERT INTO DECLARACAO (In_Declaracao) VALUES (7)");
        DeclarationContext context;
        QVERIFY(context.loadByKey(data.database(), 7));
        QCOMPARE(context.key, 7);
        QCOMPARE(context.cnpj.text(), QString(14, ' '));
        QCOMPARE(context.rectifying.text(), QString(" ")); // blank, not the cleared "0"
        QCOMPARE(context.monthFlags.text(), QString(12, ' '));
        QCOMPARE(context.companyName.text(), QString(115, ' '));
        QCOMPARE(context.monthsInPeriod, 0);
        QCOMPARE(context.firstMonth, qint16(0));
        QCOMPARE(context.meLimit, qint64(0));
    }

    void loadKeepsTheDescriptions() {
        test::TempDataFolder data;
        DeclarationContext context;
        context.legalNatureDescription = "Sociedade Empresária Limitada";
        context.activityDescription = "Comércio varejista";
        const int key = data.insertDeclaration({{"Co_Natureza_Juridica", "2062"}});
        QVERIFY(context.loadByKey(data.database(), key));
        QCOMPARE(context.legalNatureCode.text(), QString("2062"));
        QCOMPARE(context.legalNatureDescription.trimmed(), QString("Sociedade Empresária Limitada"));
        QCOMPARE(context.activityDescription.trimmed(), QString("Comércio varejista"));
    }

    void readsMoneyExactly_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<qint64>("tenThousandths");
        QTest::newRow("whole") << QVariant(1200000.0) << qint64(12000000000);
        QTest::newRow("cents not exact in binary") << QVariant(2133.33) << qint64(21333300);
        QTest::newRow("four decimals") << QVariant(0.0001) << qint64(1);
        QTest::newRow("negative") << QVariant(-48.1) << qint64(-481000);
        QTest::newRow("null") << QVariant() << qint64(0);
    }
    void readsMoneyExactly() {
        QFETCH(QVariant, stored);
        QFETCH(qint64, tenThousandths);
        test::TempDataFolder data;
        const DeclarationContext context = loaded(data, {{"Va_LimiteEPP", stored}});
        QCOMPARE(context.eppLimit, tenThousandths);
    }

    void clearGivesTheClearedValues() {
        test::TempDataFolder data;
        DeclarationContext context = loaded(data, {{"In_Retificadora", "1"}, {"In_ICMS", "1"}});
        context.clear();
        QVERIFY(!context.isOpen());
        QCOMPARE(context, DeclarationContext());
        QCOMPARE(context.rectifying.text(), QString("0"));
        QCOMPARE(context.icms.text(), QString("0"));
        QCOMPARE(context.monthFlags.text(), QString("000000000000"));
        QCOMPARE(context.cnpj.text(), QString(14, ' '));
    }

    void unknownKeyLeavesTheContextAsItWas() {
        test::TempDataFolder data;
        DeclarationContext context = loaded(data, {{"Nu_CNPJ", "11222333000181"}});
        const DeclarationContext before = context;
        QVERIFY(!context.loadByKey(data.database(), 999));
        QCOMPARE(context, before);
    }

    void savedCopyComesBackAfterAnotherDeclaration() {
        test::TempDataFolder data;
        const int first = data.insertDeclaration({{"Nu_CNPJ", "11222333000181"}, {"Va_LimiteME", 240000.0}});
        const int second = data.insertDeclaration({{"Nu_CNPJ", "99888777000166"}});
        DeclarationContextHolder holder;
        QVERIFY(holder.current().loadByKey(data.database(), first));
        holder.current().activityDescription = "Padaria";
        const DeclarationContext open = holder.current();

        holder.saveCopy();
        QVERIFY(holder.current().loadByKey(data.database(), second));
        QCOMPARE(holder.current().cnpj.text(), QString("99888777000166"));
        holder.restoreCopy();

        QCOMPARE(holder.current(), open);
        QCOMPARE(holder.current().key, first);
    }

    void periodHelpersReadTheMonthParts() {
        test::TempDataFolder data;
        const DeclarationContext context = loaded(data, {{"Da_PeriodoInicial", "0103"},
                                                         {"Da_PeriodoFinal", "3108"},
                                                         {"In_MesesPeriodo", "001111110000"}});
        QCOMPARE(context.periodStartMonth(), 3);
        QCOMPARE(context.periodEndMonth(), 8);
        QVERIFY(!context.isMonthInPeriod(2));
        QVERIFY(context.isMonthInPeriod(3));
        QVERIFY(context.isMonthInPeriod(8));
        QVERIFY(!context.isMonthInPeriod(9));
    }
};

VORA_TEST_GUILESS_MAIN(TestDeclarationContext)
#include "tst_DeclarationContext.moc"
