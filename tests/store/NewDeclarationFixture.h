#pragma once

// Shared by the tests of the registry, the new declaration and the previous-year take-over:
// a session over a fresh database with a sheet dictionary of its own, and valid CNPJs and
// receipts made from their check digits.

#include "TempDataFolder.h"
#include "shell/ScriptedPrompter.h"
#include "shell/Session.h"
#include "verify/FieldChecks.h"

#include <QSqlRecord>
#include <QStringList>

namespace vora::test {

// The folders and sheets of the dictionary the tests rely on, whatever the shipped data hold.
inline void installSheetDictionary(const Database& database) {
    database.execute("DELETE FROM DIC_LINHAS");
    database.execute("DELETE FROM DIC_FICHAS");
    database.execute("DELETE FROM DIC_PASTAS");
    database.execute("INSERT INTO DIC_PASTAS (Nu_Pasta, No_Pasta) VALUES (1, 'Cadastro'), (2, 'Simples'),"
                     " (3, 'Informações')");
    struct Sheet {
        const char* code;
        int folder;
        const char* description;
        const char* periodicity;
        int maxColumns;
        const char* table;
    };
    const Sheet sheets[] = {
        {"01", 1, "Dados Iniciais", "A", 0, "DECLARACAO"},
        {"02", 1, "Dados Cadastrais", "A", 0, "DECLARACAO"},
        {"03", 1, "Dados do Representante", "A", 0, "REPRESENTANTE_RESPONSAVEL"},
        {"04A", 2, "Demonstração das Receitas", "M", 13, "APURACAO_SIMPLES_04A"},
        {"04B", 2, "Demonstração das Receitas", "M", 13, "APURACAO_SIMPLES_04B"},
        {"05", 3, "Ativos no Exterior", "A", 0, "PJ_BENS_EXTERIOR"},
        {"06", 3, "Sócios", "A", 0, "DIRIGENTES_SOCIOS_TITULAR"},
        {"07", 3, "Informações Gerais", "A", 2, "DADOS_SIMPLES"},
        {"08", 3, "Compensações", "A", 0, "COMPENSACOES"},
        {"09", 3, "Exigibilidade Suspensa", "A", 0, "EXIGIBILIDADE_SUSPENSA"},
        {"10", 3, "Refis", "M", 13, "PJ_INFORMACOES_REFIS"},
    };
    for (const Sheet& sheet : sheets)
        database.execute(
            "INSERT INTO DIC_FICHAS (Nu_Ficha, Nu_Pasta, No_Descricao, In_Mensal_Trimestral_Anual,"
            " Nu_Max_Colunas, No_Tabela) VALUES (?, ?, ?, ?, ?, ?)",
            {sheet.code, sheet.folder, QString::fromUtf8(sheet.description), sheet.periodicity,
             sheet.maxColumns, sheet.table});
}

// The 10 characters typed for the head-office CNPJ of an 8-digit root.
inline QString cnpjEntry(const QString& root) {
    QString cnpj = root + "000100";
    cnpj[12] = Calcula_DV11(cnpj, 13, 9).at(0);
    cnpj[13] = Calcula_DV11(cnpj, 14, 9).at(0);
    return root + cnpj.mid(12);
}

inline QString headOffice(const QString& root) {
    const QString entry = cnpjEntry(root);
    return root + "0001" + entry.mid(8);
}

// A receipt number of 10 digits followed by its two check digits.
inline QString receipt(const QString& body) {
    QString number = body + "00";
    number[10] = Calcula_DV11(number, 11, 9).at(0);
    number[11] = Calcula_DV11(number, 12, 9).at(0);
    return number;
}

// A session of the program over a fresh database, with the years 2004 and 2005, the test
// dictionary loaded and questions answered by script.
class SessionFixture {
public:
    SessionFixture()
        : session(data.folder(), prompter) {
        session.database().open(data.folder().databasePath());
        session.setYears({"2004", "2005"});
        installSheetDictionary(session.database());
        session.dictionary().LoadDictionary();
    }

    Database& db() { return session.database(); }

    int count(const QString& table, int key) {
        return db()
            .scalar(QString("SELECT COUNT(*) FROM %1 WHERE In_Declaracao = ?").arg(table), {key})
            .toInt();
    }

    QVariant value(const QString& table, const QString& column, int key) {
        return db().scalar(QString("SELECT %1 FROM %2 WHERE In_Declaracao = ?").arg(column, table), {key});
    }

    // "key:state:partner" of every DECLARACAO row, in key order.
    QString declarationRows() {
        QStringList rows;
        QSqlQuery query =
            db().query("SELECT In_Declaracao, In_Operacao, In_Decla_Excluida FROM DECLARACAO ORDER BY 1");
        while (query.next())
            rows.append(QString("%1:%2:%3")
                            .arg(query.value(0).toInt())
                            .arg(query.value(1).toInt())
                            .arg(query.value(2).toInt()));
        return rows.join(',');
    }

    TempDataFolder data;
    ScriptedPrompter prompter;
    Session session;
};

} // namespace vora::test
