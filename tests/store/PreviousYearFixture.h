#pragma once

#include "store/Database.h"
#include "store/PreviousYear.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

namespace vora::test {

// The previous year's database of a test: the three tables it is read for, in a folder of
// its own. Declarations are written "situation:rectifying:name[:norep]".
class PreviousYearFile {
public:
    PreviousYearFile() {
        QDir(dir_.path()).mkdir(PreviousYear::kFolderName);
        database_.open(path());
        database_.execute(
            "CREATE TABLE DECLARACAO (In_Declaracao INTEGER PRIMARY KEY, Nu_CNPJ VARCHAR(14),"
            " In_SituacaoDeclaracao VARCHAR(1), In_Retificadora VARCHAR(1), In_Operacao SMALLINT,"
            " No_Nome_Empresarial VARCHAR(115), Co_Natureza_Juridica VARCHAR(4),"
            " Co_Atividade_Economica VARCHAR(7), No_Logradouro VARCHAR(40), Nu_Numero VARCHAR(6),"
            " No_Complemento VARCHAR(21), No_Bairro VARCHAR(20), Co_Municipio VARCHAR(4),"
            " Co_UF_Logradouro VARCHAR(2), Nu_CEP_UF_Logradouro VARCHAR(8),"
            " Nu_DDD_Logradouro VARCHAR(4), Nu_Telefone VARCHAR(8), Nu_DDD_Fax VARCHAR(4),"
            " Nu_Fax VARCHAR(8), Nu_Caixa_Postal VARCHAR(6), Co_UF_Caixa_Postal VARCHAR(2),"
            " Nu_CEP_Caixa_Postal VARCHAR(8), No_Email VARCHAR(40))");
        database_.execute("CREATE TABLE REPRESENTANTE_RESPONSAVEL (In_Declaracao INTEGER PRIMARY KEY,"
                          " No_Representante VARCHAR(60), Nu_CPF_Representante VARCHAR(11),"
                          " Nu_DDD_Telefone_Representante VARCHAR(4), Nu_Telefone_Representante VARCHAR(8),"
                          " Nu_Ramal_Representante VARCHAR(5), Nu_DDD_Fax_Representante VARCHAR(4),"
                          " Nu_Fax_Representante VARCHAR(8), No_Email_Representante VARCHAR(40),"
                          " No_Responsavel VARCHAR(60), Nu_CPF_Responsavel VARCHAR(11),"
                          " Nu_CRC_Responsavel VARCHAR(15), Co_UF_CRC_Responsavel VARCHAR(2),"
                          " Nu_DDD_Telefone_Responsavel VARCHAR(4), Nu_Telefone_Responsavel VARCHAR(8),"
                          " Nu_Ramal_Responsavel VARCHAR(5), Nu_DDD_Fax_Responsavel VARCHAR(4),"
                          " Nu_Fax_Responsavel VARCHAR(8), No_Email_Responsavel VARCHAR(40))");
        database_.execute(
            "CREATE TABLE PJ_BENS_EXTERIOR (In_Seq_REG INTEGER PRIMARY KEY, In_Declaracao INTEGER,"
            " Nu_Ordem SMALLINT, Co_Tipo_Bem VARCHAR(4), No_Tipo_Bem VARCHAR(120),"
            " Co_Pais VARCHAR(3), No_PAIS VARCHAR(60), No_Descricao VARCHAR(250),"
            " Va_AnoAnterior DOUBLE, Va_AnoCalendario DOUBLE)");
    }
    ~PreviousYearFile() { database_.close(); }

    QString folder() const { return QDir(dir_.path()).filePath(PreviousYear::kFolderName); }
    QString path() const { return QDir(folder()).filePath(PreviousYear::kDatabaseFileName); }
    Database& db() { return database_; }

    // Adds the declarations, in order, with keys from 1; returns the last key.
    int add(const QString& declarations, const QString& cnpj = "11222333000181") {
        int key = 0;
        for (const QString& item : declarations.split(',', Qt::SkipEmptyParts)) {
            const QStringList parts = item.split(':');
            database_.execute(
                "INSERT INTO DECLARACAO (Nu_CNPJ, In_SituacaoDeclaracao, In_Retificadora,"
                " No_Nome_Empresarial, Co_Natureza_Juridica, Co_Atividade_Economica,"
                " Co_UF_Logradouro, No_Logradouro, No_Email) VALUES (?, ?, ?, ?, '2062', '5211600',"
                " 'sp', 'Rua A', NULL)",
                {cnpj, parts[0], parts[1], parts[2]});
            key = database_.scalar("SELECT last_insert_rowid()").toInt();
            if (parts.value(3) != "norep")
                database_.execute("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao, No_Representante,"
                                  " No_Responsavel, No_Email_Responsavel) VALUES (?, ?, 'Contador', NULL)",
                                  {key, "Rep " + parts[2]});
        }
        return key;
    }

    void addAsset(int key, int order, const QString& description, double value) {
        database_.execute("INSERT INTO PJ_BENS_EXTERIOR (In_Declaracao, Nu_Ordem, Co_Tipo_Bem, No_Tipo_Bem,"
                          " Co_Pais, No_PAIS, No_Descricao, Va_AnoAnterior, Va_AnoCalendario)"
                          " VALUES (?, ?, '0102', 'Casa', '063', 'ARGENTINA', ?, 0, ?)",
                          {key, order, description, value});
    }

private:
    QTemporaryDir dir_;
    Database database_;
};

} // namespace vora::test
