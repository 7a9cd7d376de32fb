#pragma once

#include "OpenedDeclaration.h"
#include "delivery/DeliveryFileWriter.h"
#include "store/Database.h"

#include <QBuffer>
#include <QStringList>
#include <QVariantMap>
#include <QTest>
#include <zlib.h>

namespace vora::test {

// A declaration opened as the main window opens one, with its registration data and
// representative filled, and the ways to fill its sheets through the store.
struct DeliveryFixture : OpenedDeclaration {
    // The DECLARACAO columns of a declaration as the program creates it (2004, original, the
    // whole year) and a user fills its registration sheet, with the given columns over them.
    static QVariantMap registration(const QVariantMap& more = {}) {
        QVariantMap columns{{"Nu_CNPJ", "12345678000195"},
                            {"Da_AnoCalendario", "0"},
                            {"Da_Evento", "00000000"},
                            {"In_FormaTributacao", "1"},
                            {"In_Enquadramento", "1"},
                            {"In_ExclusaoSimples", "0"},
                            {"Da_ExclusaoSimples", "0000"},
                            {"In_AtivosExterior", "0"},
                            {"In_Refis", "0"},
                            {"In_Paes", "0"},
                            {"In_PercentuaisMajorados", "0"},
                            {"In_IPI", "0"},
                            {"In_ICMS", "0"},
                            {"In_ConvenioEstado", "0"},
                            {"Da_MesInicioConvenioEstado", "00"},
                            {"In_LimiteConvenioEstado", "0"},
                            {"In_ISS", "0"},
                            {"In_ConvenioMunicipio", "0"},
                            {"Da_MesInicioConvenioMunicipio", "00"},
                            {"In_LimiteConvenioMunicipio", "0"},
                            {"Va_LimiteME", 120000.0},
                            {"Va_LimiteEPP", 1200000.0},
                            {"Va_LimiteConvenio", 720000.0}};
        for (auto it = registrationSheet().cbegin(); it != registrationSheet().cend(); ++it)
            columns.insert(it.key(), it.value());
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            columns.insert(it.key(), it.value());
        return columns;
    }

    // The registration sheet left as a new declaration has it: blank.
    static QVariantMap withoutRegistration() {
        QVariantMap blank;
        for (auto it = registrationSheet().cbegin(); it != registrationSheet().cend(); ++it)
            blank.insert(it.key(), QString());
        return blank;
    }

    explicit DeliveryFixture(const QVariantMap& more = {})
        : OpenedDeclaration(registration(more)) {}

    Database& database() { return session.database(); }

    // The representative and the accountant responsible (sheet 03).
    void addRepresentative(const QString& name = "ANA LIMA", const QString& cpf = "98765432100") {
        database().execute(
            "INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao, No_Representante, "
            "Nu_CPF_Representante, Nu_DDD_Telefone_Representante, Nu_Telefone_Representante, "
            "No_Email_Representante, No_Responsavel, Nu_CPF_Responsavel) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {key, name, cpf, "11", "55556666", "ana@alfa.com.br", "CARLOS DIAS", "11144477735"});
    }

    // Sets one line of a monthly Simples sheet (04A, 04B) or of the Refis sheet.
    void setMonthLine(const QString& table, int month, int line, const QVariant& value) {
        database().execute(QStringLiteral("UPDATE %1 SET Linha_%2 = ? WHERE In_Declaracao = ? AND In_Mes = ?")
                               .arg(table)
                               .arg(line, 2, 10, QLatin1Char('0')),
                           {value, key, month});
    }

    void setYearlyLine(int line, const QVariant& value) {
        database().execute(QStringLiteral("UPDATE DADOS_SIMPLES SET Linha_%1 = ? WHERE In_Declaracao = ?")
                               .arg(line, 2, 10, QLatin1Char('0')),
                           {value, key});
    }

    void insertRow(const QString& table, const QVariantMap& columns) {
        QVariantMap values = columns;
        values.insert("In_Declaracao", key);
        QStringList marks(values.size(), QStringLiteral("?"));
        database().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table, values.keys().join(','), marks.join(',')),
                           values.values());
    }

    // Only the first sheet: a file of R01 alone.
    void keepOnlyTheFirstSheet() {
        SheetList& sheets = session.sheetList();
        sheets = sheets.mid(0, 1);
    }

    // Writes the file to memory; lastResult tells how the writer ended.
    QByteArray write() {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        DeliveryFileWriter writer(session);
        lastResult = writer.GravarDeclaracaoZEL(buffer);
        return buffer.data();
    }

    DeliveryFileWriter::Result lastResult = DeliveryFileWriter::Result::Refused;

private:
    static const QVariantMap& registrationSheet() {
        static const QVariantMap columns{{"No_Nome_Empresarial", "ALFA COMERCIO LTDA"},
                                         {"Co_Natureza_Juridica", "2062"},
                                         {"Co_Atividade_Economica", "5211600"},
                                         {"No_Logradouro", "RUA DAS FLORES"},
                                         {"Nu_Numero", "100"},
                                         {"No_Bairro", "CENTRO"},
                                         {"Co_Municipio", "7107"},
                                         {"Co_UF_Logradouro", "SP"},
                                         {"Nu_CEP_UF_Logradouro", "01001000"},
                                         {"Nu_DDD_Logradouro", "11"},
                                         {"Nu_Telefone", "33334444"},
                                         {"No_Email", "contato@alfa.com.br"}};
        return columns;
    }
};

// The lines of a delivery file, without their CR LF; fails the test when a line lacks it.
inline QList<QByteArray> fileLines(const QByteArray& file) {
    QList<QByteArray> lines = file.split('\n');
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines) {
        if (!line.endsWith('\r'))
            return {};
        line.chop(1);
    }
    return lines;
}

inline quint32 zlibCrc(const QByteArray& bytes, quint32 previous = 0) {
    return quint32(::crc32(previous, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

inline QByteArray tenDigits(quint32 value) {
    return QByteArray::number(value).rightJustified(10, '0');
}

// Checks a delivery file against its layout without the program's checksum code: zlib's CRC-32
// over each record, the running checksum over every record with its checksum, the header's
// own checksum and the running values the header and R9 carry.
inline void checkChecksums(const QByteArray& file) {
    const QList<QByteArray> lines = fileLines(file);
    QVERIFY2(lines.size() >= 3, "every line ends with CR LF");
    const QByteArray header = lines.constFirst();
    QCOMPARE(header.size(), 248);
    QCOMPARE(file.indexOf("\r\n") + 2, 250); // the second line starts at byte 251
    QCOMPARE(header.right(10), tenDigits(zlibCrc(header.mid(21, 8) + ".DEC" + header.left(238))));

    quint32 running = 0;
    QByteArray runningAfterTrailer;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        QVERIFY2(line.size() > 10, line.constData());
        QCOMPARE(line.right(10), tenDigits(zlibCrc(line.chopped(10))));
        for (const char c : line)
            QVERIFY2(c >= 32 && c <= 122, line.constData());
        if (line.startsWith("R9")) // R9 carries the running checksum over the lines before it
            QCOMPARE(line.mid(122, 10), tenDigits(running));
        running = zlibCrc(line, running);
        if (line.startsWith("T9"))
            runningAfterTrailer = tenDigits(running);
    }
    QCOMPARE(header.mid(101, 10), runningAfterTrailer);
    QVERIFY(lines.constLast().startsWith("R9"));
}

} // namespace vora::test
