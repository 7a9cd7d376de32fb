#pragma once

#include "CliRun.h"
#include "TempDataFolder.h"
#include "backup/CopyProgress.h"
#include "shell/ScriptedPrompter.h"
#include "shell/Session.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace vora::test {

// A progress window whose Cancelar is pressed at the n-th time the engine looks (0: never).
class ScriptedCopyProgress : public CopyProgress {
public:
    explicit ScriptedCopyProgress(int cancelAtLook = 0)
        : cancelAtLook_(cancelAtLook) {}

    void showDeclaration(const DeclarationIdentification& declaration) override { shown.append(declaration); }
    void setStep(int step) override { steps.append(step); }
    bool takeCancelRequest() override { return ++looks_ == cancelAtLook_; }

    QList<DeclarationIdentification> shown;
    QList<int> steps;

private:
    int cancelAtLook_;
    int looks_ = 0;
};

// A data folder whose declarations are filled in through the command line, so that every
// per-declaration table has rows; a folder for copies; and an engine session on the same
// database whose questions are answered by script.
struct BackupFixture {
    BackupFixture()
        : session(data.folder(), prompter) {
        if (!session.database().open(data.folder().databasePath()))
            qFatal("the test database did not open");
        session.setYears({"2004", "2005"});
    }

    CliRun cli(const QStringList& arguments) { return runCli(data.folder().path(), arguments); }

    // A declaration of 2004 with identification, a month of revenue, a partner and the values
    // the calculation carries between sheets; returns its key.
    int fillDeclaration(const QString& cnpj, const QString& name) {
        const CliRun created = cli({"new", "--cnpj", cnpj, "--year", "2004", "--enquadramento", "1"});
        if (created.status != 0)
            qFatal("new failed: %s", qPrintable(created.err));
        const QString key = created.out.trimmed();
        const QList<QStringList> steps{
            {"edit", key, "No_Nome_Empresarial=" + name, "Co_Natureza_Juridica=2062",
             "Co_Atividade_Economica=5211600", "No_Logradouro=RUA DAS FLORES 10",
             "Nu_CEP_UF_Logradouro=01001000", "Co_UF_Logradouro=SP", "Co_Municipio=7107"},
            {"edit", key, "No_Representante=ANA LIMA", "Nu_CPF_Representante=98765432100"},
            {"set", key, "04A", "3", "1", "10.000,50"},
            {"set", key, "04A", "3", "2", "2.345,67"},
            {"rows", key, "06", "add", "Nu_CPF=98765432100", "No_PF=Ana Lima", "Va_Percentual_Total=100",
             "Va_Lucro=1.000,00"},
        };
        for (const QStringList& step : steps) {
            const CliRun run = cli(step);
            if (run.status != 0)
                qFatal("%s failed: %s", qPrintable(step.join(' ')), qPrintable(run.err));
        }
        return key.toInt();
    }

    // The declaration as the command line shows it, without its key.
    QJsonObject shown(int key) {
        QJsonObject object = cli({"show", QString::number(key), "--json"}).json().object();
        object.remove("id");
        QJsonObject profile = object.value("profile").toObject();
        profile.remove("In_Declaracao");
        object.insert("profile", profile);
        return object;
    }

    QList<int> listableKeys() {
        QList<int> keys;
        QSqlQuery query = data.database().query(
            "SELECT In_Declaracao FROM DECLARACAO WHERE In_Operacao = 0 AND In_Decla_Excluida = 0 "
            "ORDER BY In_Declaracao");
        while (nextRow(query))
            keys.append(query.value(0).toInt());
        return keys;
    }

    int declarationRows() { return data.database().scalar("SELECT COUNT(*) FROM DECLARACAO").toInt(); }

    QString copyFolder() const { return copies.path(); }

    TempDataFolder data;
    QTemporaryDir copies;
    ScriptedPrompter prompter;
    Session session;
};

inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("could not write %s", qPrintable(path));
}

} // namespace vora::test
