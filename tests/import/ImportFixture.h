#pragma once

#include "CliRun.h"
#include "TempDataFolder.h"
#include "import/DeclarationImport.h"
#include "shell/ScriptedPrompter.h"
#include "shell/Session.h"
#include "store/DataFolder.h"
#include "verify/FieldChecks.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

namespace vora::test {

// A data folder driven through the command line, in-process.
struct CliFolder {
    using Run = CliRun;

    Run cli(const QStringList& arguments) { return runCli(dir.path(), arguments); }

    // Runs a command that must succeed; its standard output, trimmed. A command that fails
    // throws, so the test stops there instead of going on with what it did not set up.
    QString must(const QStringList& arguments) {
        const Run run = cli(arguments);
        if (run.status != 0)
            throw std::runtime_error(
                QStringLiteral("%1 failed: %2").arg(arguments.join(' '), run.err).toStdString());
        return run.out.trimmed();
    }

    QJsonObject show(const QString& key) {
        return QJsonDocument::fromJson(must({"show", key, "--json"}).toUtf8()).object();
    }

    // Delivers a declaration and gives back the path of its file.
    QString deliver(const QString& key) { return must({"deliver", key}); }

    QTemporaryDir dir;
};

// A declaration as a user fills it in, with nothing that the import refuses: registration
// data, representative and accountant, one month's revenue and one partner.
inline QString fillPlainDeclaration(CliFolder& folder, const QStringList& newOptions = {}) {
    const QString key =
        folder.must(QStringList{"new", "--cnpj", "11222333000181", "--enquadramento", "1"} + newOptions);
    folder.must({"edit", key, "No_Nome_Empresarial=ALFA COMERCIO LTDA", "Co_UF_Logradouro=SP",
                 "Co_Municipio=7107", "No_Logradouro=RUA DAS FLORES", "Nu_Numero=100", "No_Bairro=CENTRO",
                 "Nu_CEP_UF_Logradouro=01001000", "Co_Natureza_Juridica=2062",
                 "Co_Atividade_Economica=5211600"});
    folder.must({"edit", key, "No_Representante=ANA LIMA", "Nu_CPF_Representante=98765432100",
                 "No_Responsavel=CARLOS DIAS", "Nu_CPF_Responsavel=11144477735"});
    const QString simplesSheet = newOptions.contains("--majorados") ? "04B" : "04A";
    folder.must({"set", key, simplesSheet, "3", "1", "10.000,00"});
    folder.must({"rows", key, "06", "add", "Nu_CPF=98765432100", "No_PF=ANA LIMA", "Va_Percentual_Total=100",
                 "Va_Lucro=1.000,00"});
    return key;
}

inline QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The delivery file of a plain declaration, made once.
inline const QByteArray& plainDeliveryFile() {
    static const QByteArray file = [] {
        CliFolder folder;
        return contentOf(folder.deliver(fillPlainDeclaration(folder)));
    }();
    return file;
}

// The lines of a file without their line ends.
inline QList<QByteArray> linesOf(const QByteArray& file) {
    QList<QByteArray> lines = file.split('\n');
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

inline QByteArray fileOf(const QList<QByteArray>& lines) {
    return lines.join("\r\n") + "\r\n";
}

// The first line of a record type.
inline qsizetype lineOfType(const QList<QByteArray>& lines, const QByteArray& type) {
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).startsWith(type))
            return i;
    return -1;
}

// A valid CPF of nine digits made from a number.
inline QString cpfOf(int number) {
    QString cpf = QString::number(100000000 + number).right(9) + "00";
    cpf[9] = Calcula_DV11(cpf, 10, 11).at(0);
    cpf[10] = Calcula_DV11(cpf, 11, 11).at(0);
    return Critica_CPF(cpf) ? cpf : QString();
}

// A session of the program over a fresh data folder of its own, into which files are imported
// through the engine; questions answered by script.
struct ImportTarget {
    ScriptedPrompter prompter;
    TempDataFolder data;
    Session session;
    QTemporaryDir files;

    ImportTarget()
        : session(data.folder(), prompter) {
        if (!session.database().open(data.folder().databasePath()))
            qFatal("the test database did not open");
        session.setYears({"2004", "2005"});
    }

    Database& db() { return session.database(); }

    ImportOutcome importBytes(const QByteArray& bytes, const QString& name = "IMPORT.DEC") {
        const QString path = QDir(files.path()).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("the file to import could not be written");
        file.close();
        return DeclarationImport(session).importFile(path);
    }

    int count(const QString& sql, const QVariantList& values = {}) {
        return db().scalar(sql, values).toInt();
    }
    int declarations() { return count("SELECT COUNT(*) FROM DECLARACAO"); }
    int listable() {
        return count("SELECT COUNT(*) FROM DECLARACAO WHERE In_Operacao = 0 AND In_Decla_Excluida = 0");
    }
};

inline QStringList codesOf(const QList<ImportIssue>& issues) {
    QStringList codes;
    for (const ImportIssue& issue : issues)
        codes.append(QStringLiteral("%1:%2:%3").arg(issue.line).arg(issue.field).arg(issue.code));
    return codes;
}

} // namespace vora::test
