/*
 * Builds one declaration's copy text in memory. build writes the header with a placeholder
 * checksum, then takes each table of the layout in turn and appends its data lines. Table 1 gives
 * the declaration rows and the key that selects the rows of the later tables. A running CRC-32
 * covers the same pieces the reader checks, and at the end it overwrites the header's checksum
 * field.
 */
#include "backup/CopyWriter.h"

#include "backup/CopyProgress.h"
#include "delivery/Checksums.h"
#include "store/Database.h"

namespace vora {

using namespace copyformat;

namespace {

// Table 11 is written without a cancel check.
constexpr int kLastCancellableTable = 10;
constexpr int kFinishedStep = 99;

} // namespace

DeclarationNotFound::DeclarationNotFound()
    : std::runtime_error("no declaration row to copy") {}

UnwritableValue::UnwritableValue(const QString& table, const QString& column)
    : std::runtime_error("value wider than its column")
    , column_(table + QLatin1Char('.') + column) {}

CopyWriter::CopyWriter(const Database& database, const CopyLayout& layout, QString versionTag)
    : database_(database)
    , layout_(layout)
    , versionTag_(std::move(versionTag)) {}

std::optional<QByteArray> CopyWriter::build(const CopyIdentification& identification,
                                            CopyProgress& progress) {
    cutTexts_.clear();
    QByteArray text = headerLine(versionTag_, kChecksumPlaceholder) + kLineEnd;
    // The header is counted with its placeholder and CR LF, the form the reader rebuilds before
    // comparing.
    quint32 checksum = Crc32(QByteArrayView(text));
    int key = -1;
    for (const CopyTable& table : layout_.tables()) {
        if (table.number <= kLastCancellableTable && progress.takeCancelRequest())
            return std::nullopt;
        progress.setStep(table.number);
        if (table.number == 1) {
            key = appendDeclarationRows(identification, text, checksum);
            if (key == -1)
                throw DeclarationNotFound();
        } else
            appendTableRows(table, key, text, checksum);
    }
    text += kTrailer;
    // The trailer is counted without its CR LF, which is appended to the text only.
    checksum = Crc32(QByteArrayView(kTrailer), checksum);
    text += kLineEnd;
    // The eleven-character field replaces the placeholder in place, so the text keeps its length.
    text.replace(kChecksumStart, kChecksumWidth, checksumField(checksum));
    progress.setStep(kFinishedStep);
    return text;
}

// The listable DECLARACAO rows of the identification; the first one's key selects the rows of
// the other tables (-1 when there is none).
int CopyWriter::appendDeclarationRows(const CopyIdentification& identification, QByteArray& text,
                                      quint32& checksum) {
    const CopyTable& table = layout_.table(1);
    // COALESCE lets a null column match an empty text. Only rows with both markers at 0 are
    // listed, lowest key first.
    QSqlQuery rows = database_.query(
        QStringLiteral(
            "SELECT %1 FROM %2 WHERE COALESCE(Nu_CNPJ, '') = ? AND COALESCE(In_SituacaoDeclaracao, '') = ? "
            "AND COALESCE(In_Retificadora, '') = ? AND COALESCE(In_Evento, '') = ? "
            "AND COALESCE(Da_Evento, '') = ? AND In_Operacao = 0 AND In_Decla_Excluida = 0 "
            "ORDER BY In_Declaracao")
            .arg(selectColumns(table), table.name),
        {comparedText(identification.cnpj), comparedText(identification.situation),
         comparedText(identification.rectifying), comparedText(identification.eventCode),
         comparedText(identification.eventDate)});
    // This index is into the select list, which holds the table's columns in layout order.
    const int keyColumn = table.indexOf(QStringLiteral("In_Declaracao"));
    int key = -1;
    while (nextRow(rows)) {
        // Every matching row is written, but only the first row's key selects the other tables'
        // rows.
        if (key == -1)
            key = rows.value(keyColumn).toInt();
        const QByteArray line = dataLine(table, rows);
        checksum = Crc32(QByteArrayView(line), checksum);
        text += line;
    }
    return key;
}

void CopyWriter::appendTableRows(const CopyTable& table, int key, QByteArray& text, quint32& checksum) {
    QSqlQuery rows = database_.query(
        QStringLiteral("SELECT %1 FROM %2 WHERE In_Declaracao = ?").arg(selectColumns(table), table.name),
        {key});
    Linhas_Tabela_Copia(table, rows, text, checksum);
}

void CopyWriter::Linhas_Tabela_Copia(const CopyTable& table, QSqlQuery& rows, QByteArray& text,
                                     quint32& checksum) {
    while (nextRow(rows)) {
        const QByteArray line = dataLine(table, rows);
        checksum = Crc32(QByteArrayView(line), checksum);
        text += line;
    }
}

QByteArray CopyWriter::dataLine(const CopyTable& table, const QSqlQuery& row) {
    QByteArray line = tableNumber(table.number);
    // The reserved room covers the number, every field and the CR LF.
    line.reserve(table.lineWidth() + 2);
    for (int i = 0; i < table.columns.size(); ++i) {
        const CopyColumn& column = table.columns.at(i);
        // Column i of the query is column i of the table, because selectColumns lists them in the
        // same order.
        const QVariant value = row.value(i);
        const std::optional<QByteArray> field = encodeValue(column, value);
        if (!field)
            throw UnwritableValue(table.name, column.name);
        // The length is measured in characters before encoding, and a column is listed again for
        // each row whose text is cut.
        if (column.kind == ColumnKind::Text && value.toString().size() > column.width)
            cutTexts_.append(table.name + QLatin1Char('.') + column.name);
        line += *field;
    }
    // The line carries its CR LF, so the checksum counts it as the reader does.
    return line + kLineEnd;
}

QString CopyWriter::selectColumns(const CopyTable& table) {
    QStringList names;
    for (const CopyColumn& column : table.columns)
        names.append(column.name);
    return names.join(QStringLiteral(", "));
}

} // namespace vora
