/*
 * Builds the import error rows for one file. Each GravaErroImportacao call resolves the message
 * text and kind through messageOf, the sheet name through sheetNameOf and the field description
 * through fieldNameOf. Message lookups are cached per code and field descriptions per sheet, so
 * repeated errors cost no further queries.
 */
#include "import/ImportIssueRecorder.h"

#include "sheets/Dictionary.h"
#include "shell/MessageService.h"
#include "shell/TextRoutines.h"
#include "store/Database.h"

namespace vora {

namespace {

const QString kHeaderName = QStringLiteral("Header da Declaração");
const QString kTrailerName = QStringLiteral("Trailler da Declaração");
bool isHeader(const QString& recordType) {
    return recordType == QLatin1String("KOV");
}

} // namespace

ImportIssueRecorder::ImportIssueRecorder(const Database& database, const Dictionary& dictionary)
    : database_(database)
    , dictionary_(dictionary) {}

void ImportIssueRecorder::GravaErroImportacao(int line, const QString& recordType, const QString& sheetCode,
                                              int field, const QString& code) {
    ImportIssue issue;
    issue.line = line;
    // The stored record type replaces "KOV" with kHeaderRecord, so sheetNumber takes the last two
    // characters of that constant.
    issue.recordType = isHeader(recordType) ? ImportIssue::kHeaderRecord : recordType;
    issue.sheetNumber = issue.recordType.right(2);
    // The sheet name is looked up by the original record type, so "KOV" still finds the header
    // name.
    issue.sheetName = sheetNameOf(recordType, sheetCode);
    issue.field = field;
    // A record whose sheet has no name gets no field name at all.
    if (!issue.sheetName.isEmpty()) {
        // Layout order 0 is never loaded, so for field 0 only the space and the line break are
        // kept. Field 7 gets "Campo 07".
        issue.fieldName = fieldNameOf(sheetCode, field) + QStringLiteral(" ") + kLineBreak;
        if (field != 0)
            issue.fieldName += QStringLiteral("Campo %1").arg(field, 2, 10, QLatin1Char('0'));
    }
    const Message& message = messageOf(code);
    issue.code = code;
    issue.kind = message.kind;
    issue.text = message.text;
    issues_.append(issue);
}

const ImportIssueRecorder::Message& ImportIssueRecorder::messageOf(const QString& code) {
    auto found = messages_.constFind(code);
    // A cached code returns without a query.
    if (found != messages_.constEnd())
        return *found;
    QSqlQuery row = database_.query(
        QStringLiteral("SELECT No_Mensagem, In_Mensagem FROM CB_MENSAGENS WHERE CO_MENSAGEM = ?"), {code});
    // Without a table row the text comes from MessageService::missingText and the kind is "1". A
    // blank kind in the table also leaves "1".
    Message message{MessageService::missingText(code), QStringLiteral("1")};
    if (nextRow(row)) {
        // Placeholders are filled with an empty list of values.
        message.text = MessageService::fillPlaceholders(row.value(0).toString(), {});
        const QString kind = row.value(1).toString().trimmed();
        if (!kind.isEmpty())
            message.kind = kind;
    }
    return *messages_.insert(code, message);
}

QString ImportIssueRecorder::sheetNameOf(const QString& recordType, const QString& sheetCode) const {
    if (isHeader(recordType))
        return kHeaderName;
    // Any record type that starts with "T9" is named the trailer.
    if (recordType.startsWith(QLatin1String("T9")))
        return kTrailerName;
    // An empty sheet code skips the dictionary lookup and gives an empty name.
    const SheetDefinition* sheet = sheetCode.isEmpty() ? nullptr : dictionary_.findSheet(sheetCode);
    return sheet ? sheet->description : QString();
}

// The description of the sheet's layout line of that order; empty for the whole record.
QString ImportIssueRecorder::fieldNameOf(const QString& sheetCode, int field) {
    auto names = fieldNames_.find(sheetCode);
    // The result is cached even when empty, so each sheet is queried once.
    if (names == fieldNames_.end()) {
        QHash<int, QString> byOrder;
        QSqlQuery rows = database_.query(
            QStringLiteral("SELECT Nu_Ordem_Layout, No_Descricao FROM DIC_LINHAS WHERE Nu_Ficha = ? AND "
                           "In_Tipo_Apresentacao IN (0, 1, 3) AND Nu_Ordem_Layout <> '00'"),
            {sheetCode});
        while (nextRow(rows))
            byOrder.insert(rows.value(0).toInt(), rows.value(1).toString().trimmed());
        names = fieldNames_.insert(sheetCode, byOrder);
    }
    return names->value(field);
}

} // namespace vora
