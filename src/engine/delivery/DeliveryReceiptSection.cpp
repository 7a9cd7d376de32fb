// The receipt section of the delivery file: what the delivery receipt is printed from.

#include "delivery/DeliveryFileWriter.h"
#include "delivery/DeliveryText.h"
#include "shell/Session.h"
#include "store/Database.h"

#include <QMap>

namespace vora {

namespace {

// Width of every amount field in the receipt records. Formata_Double_Rec's fifteen-zero form for a
// missing or negative amount fills it exactly.
constexpr int kAmountWidth = 15;
// The count written into R9 is one identification record, one yearly amounts record, twelve
// monthly records and one representative record: 1 + 1 + 12 + 1 = 15. These are the records
// GravarRecibo writes before R9.
constexpr int kReceiptRecordsBeforeR9 = 15;

// A stored date part written with leading zeros to its width; blank stays blank.
QString digitsField(const QString& text, int width) {
    // Trimming first makes a field that holds only blanks come out as blanks rather than zeros.
    // For example, "7" at width 2 gives "07", and zeroPaddedField cuts a longer value to the
    // width.
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QString(width, u' ') : zeroPaddedField(trimmed, width);
}

// A null column value is passed on as a missing amount, and so is one Amount::fromVariant cannot
// read. Both are written as fifteen zeros; textField then pads or cuts the result to 15
// characters.
QString amountField(const QVariant& value) {
    return textField(Formata_Double_Rec(value.isNull() ? std::nullopt : Amount::fromVariant(value)),
                     kAmountWidth);
}

// The first row of a per-declaration table; an empty record when it has none.
QSqlRecord firstRow(const Database& database, const QString& table, int key) {
    // Rows are selected only by the declaration key and the query has no ordering. When a table
    // holds several rows for the declaration, the first one the query returns is used.
    QSqlQuery rows =
        database.query(QStringLiteral("SELECT * FROM %1 WHERE In_Declaracao = ?").arg(table), {key});
    return nextRow(rows) ? rows.record() : QSqlRecord();
}

} // namespace

// Records go out in a fixed order: identification, yearly amounts, months 1 to 12, representative,
// then R9. Each is written under sheet code "REC", and the first write that fails stops the
// section with false.
bool DeliveryFileWriter::GravarRecibo() {
    QStringList records{identificationRecord(), yearlyAmountsRecord()};
    records += monthlyRecords();
    records.append(representativeRecord());
    for (const QString& record : std::as_const(records)) {
        if (!Grava_Registro_ZEL(record, QStringLiteral("REC")))
            return false;
    }
    // R9 is built only after the other fifteen records are written, so running_.text() already
    // covers them. Its own write then goes under the sheet code "R9".
    const QString r9 = QStringLiteral("R9") + declaration().companyName.text() +
                       zeroPaddedField(QString::number(kReceiptRecordsBeforeR9), 5) + running_.text();
    return Grava_Registro_ZEL(r9, QStringLiteral("R9"));
}

// Every part is padded or cut to its width, or is a one-character constant or a first character.
// The record's length therefore does not depend on the stored values.
QString DeliveryFileWriter::identificationRecord() const {
    QString record = QStringLiteral("KOVALTER");
    // FormataN turns a blank CNPJ into "0" and drops a minus sign, so a blank CNPJ becomes
    // fourteen zeros.
    record += zeroPaddedField(FormataN(column("Nu_CNPJ")), 14);
    record += textField(declarationYear(), 4);
    // Any value other than exactly "0" marks a rectifying declaration, a blank value included.
    record += column("In_Retificadora") == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
    record += textField(column("Nu_ReciboRetificadora"), 12);
    // Only the first character of the event code is kept. A blank code gives "0" through FormataN.
    record += FormataN(column("In_Evento")).left(1);
    record += zeroPaddedField(FormataN(column("Da_Evento")), 8);
    record += digitsField(column("Da_PeriodoInicial"), 4);
    record += digitsField(column("Da_PeriodoFinal"), 4);
    record += QStringLiteral("6");
    // Each indicator keeps its first character, or is a single blank when empty.
    for (const char* name : {"In_Enquadramento", "In_ExclusaoSimples"})
        record += textField(column(name), 1);
    record += digitsField(column("Da_ExclusaoSimples"), 4);
    for (const char* name : {"In_AtivosExterior", "In_Refis", "In_Paes", "In_PercentuaisMajorados", "In_IPI",
                             "In_ICMS", "In_ConvenioEstado"})
        record += textField(column(name), 1);
    record += digitsField(column("Da_MesInicioConvenioEstado"), 2);
    for (const char* name : {"In_LimiteConvenioEstado", "In_ISS", "In_ConvenioMunicipio"})
        record += textField(column(name), 1);
    record += digitsField(column("Da_MesInicioConvenioMunicipio"), 2);
    record += textField(column("In_LimiteConvenioMunicipio"), 1);
    // Name and width of each registration column, in the order the record lays them out; together
    // they take 307 characters.
    const std::initializer_list<std::pair<const char*, int>> registration{{"No_Nome_Empresarial", 115},
                                                                          {"Co_Natureza_Juridica", 4},
                                                                          {"Co_Atividade_Economica", 7},
                                                                          {"No_Logradouro", 40},
                                                                          {"Nu_Numero", 6},
                                                                          {"No_Complemento", 21},
                                                                          {"No_Bairro", 20},
                                                                          {"Co_UF_Logradouro", 2},
                                                                          {"Co_Municipio", 4},
                                                                          {"Nu_CEP_UF_Logradouro", 8},
                                                                          {"Nu_DDD_Logradouro", 4},
                                                                          {"Nu_Telefone", 8},
                                                                          {"Nu_DDD_Fax", 4},
                                                                          {"Nu_Fax", 8},
                                                                          {"Nu_Caixa_Postal", 6},
                                                                          {"Co_UF_Caixa_Postal", 2},
                                                                          {"Nu_CEP_Caixa_Postal", 8},
                                                                          {"No_Email", 40}};
    for (const auto& [name, width] : registration)
        record += textField(column(name), width);
    return record;
}

// The ten yearly amounts of sheet 07 and its two employee counts. Without a row of sheet 07 the
// amounts are those of missing values and the counts blank.
QString DeliveryFileWriter::yearlyAmountsRecord() {
    const QSqlRecord row = firstRow(session_.database(), QStringLiteral("DADOS_SIMPLES"), declaration().key);
    QString record = QStringLiteral("REC000");
    // The amounts are read by column position, 3 through 12, so the table's column order decides
    // which amount lands where. Ten amounts of 15 characters follow the six-character prefix.
    for (int position = 3; position <= 12; ++position)
        record += amountField(row.value(position));
    record += textField(row.value(QStringLiteral("Linha_11")).toString(), 4);
    record += textField(row.value(QStringLiteral("Linha_12")).toString(), 4);
    return record;
}

// For each month the revenue, the Simples due, the compensations, the suspended amount and the
// Simples to pay of the Simples sheet the declaration has (04B with majorated percentages, as
// the sheet list decides); "0,00" for a month without a row.
QList<QString> DeliveryFileWriter::monthlyRecords() {
    // Only a trimmed "1" selects table 04B; any other value, a blank one included, uses 04A.
    const bool majorated = declaration().majoratedPercentages.trimmed() == QLatin1String("1");
    const QString table =
        majorated ? QStringLiteral("APURACAO_SIMPLES_04B") : QStringLiteral("APURACAO_SIMPLES_04A");
    // Positions of the five amounts within each table's rows, read by index. The first position,
    // 8, is the same in both tables.
    const QList<int> positions = majorated ? QList<int>{8, 42, 43, 44, 45} : QList<int>{8, 24, 25, 26, 27};
    QSqlQuery rows = session_.database().query(
        QStringLiteral("SELECT * FROM %1 WHERE In_Declaracao = ? ORDER BY In_Mes, In_Coluna").arg(table),
        {declaration().key});
    // The query orders rows by In_Mes and then In_Coluna. Keeping only the first row seen for a
    // month therefore keeps its lowest In_Coluna row and ignores the rest.
    QMap<int, QSqlRecord> months;
    while (nextRow(rows)) {
        const QSqlRecord row = rows.record();
        // The month is read from column position 1. A month outside 1 to 12 is kept but never
        // written, and a value that is not a number counts as 0.
        const int month = row.value(1).toInt();
        if (!months.contains(month))
            months.insert(month, row);
    }
    QList<QString> records;
    for (int month = 1; month <= 12; ++month) {
        // The month is zero-padded to three digits: month 7 gives "REC007", the same six-character
        // prefix width as "REC000" and "RECREP".
        QString record = QStringLiteral("REC") + QString::number(month).rightJustified(3, u'0');
        for (const int position : positions) {
            // The two cases differ. A month that has a row but a null amount gives fifteen zeros,
            // while a month with no row gives "0,00" followed by eleven blanks.
            record += months.contains(month) ? amountField(months.value(month).value(position))
                                             : textField(QStringLiteral("0,00"), kAmountWidth);
        }
        records.append(record);
    }
    return records;
}

QString DeliveryFileWriter::representativeRecord() {
    const QSqlRecord row =
        firstRow(session_.database(), QStringLiteral("REPRESENTANTE_RESPONSAVEL"), declaration().key);
    // Without a row the record is empty, so every field is blank. The eight fields add 140
    // characters after the prefix.
    QString record = QStringLiteral("RECREP");
    const std::initializer_list<std::pair<const char*, int>> fields{
        {"No_Representante", 60},         {"Nu_CPF_Representante", 11},  {"Nu_DDD_Telefone_Representante", 4},
        {"Nu_Telefone_Representante", 8}, {"Nu_Ramal_Representante", 5}, {"Nu_DDD_Fax_Representante", 4},
        {"Nu_Fax_Representante", 8},      {"No_Email_Representante", 40}};
    for (const auto& [name, width] : fields)
        record += textField(row.value(QLatin1String(name)).toString(), width);
    return record;
}

} // namespace vora
