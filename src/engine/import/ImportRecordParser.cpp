/*
 * Splits a fixed-width sheet record into column values by the sheet's layout lines. Layout lines
 * are read from the database once per sheet code, and column names once per table; both are kept
 * in hashes. Importa_Registro walks the layout from the line that opens the stored range, cutting
 * each field's text at a running position. It judges each field through readImportedField and the
 * domain check, records an error row for each refusal, and shows a message for an unknown format.
 * Accepted values of stored lines go into the map under the column name at a running column index.
 */
#include "import/ImportRecordParser.h"

#include "import/ImportChecks.h"
#include "import/ImportFieldFormats.h"
#include "import/ImportIssueRecorder.h"
#include "shell/MessageService.h"
#include "store/Database.h"

namespace vora {

namespace {

// Inclusive on both ends; lines outside this range are still read and checked but store nothing.
bool isStoredField(const LayoutLine& line) {
    return line.layoutOrder >= line.firstLayoutField && line.layoutOrder <= line.lastLayoutField;
}

// The code of a refused field: a partner's CPF and a field that must be zero have their own
// when their domain refuses them.
QString refusalCode(const QString& sheetCode, int format, bool wellFormed) {
    // A well-formed field only gets here after its domain refused it, while a malformed one always
    // takes 900240; for example format 6 on sheet "06" gives 900050, and the same format on sheet
    // "05" gives 900240.
    if (wellFormed && format == 6 && sheetCode == QLatin1String("06"))
        return QStringLiteral("900050");
    if (wellFormed && format == 17)
        return QStringLiteral("900235");
    return QStringLiteral("900240");
}

} // namespace

ImportRecordParser::ImportRecordParser(const Database& database, ImportChecks& checks,
                                       ImportIssueRecorder& issues, MessageService& messages)
    : database_(database)
    , checks_(checks)
    , issues_(issues)
    , messages_(messages) {}

const QList<LayoutLine>& ImportRecordParser::layoutOf(const QString& sheetCode) {
    auto found = layouts_.find(sheetCode);
    // An insert into a QHash can rehash it, so a reference from an earlier call must not be held
    // across a call for another sheet.
    if (found == layouts_.end())
        found = layouts_.insert(sheetCode, SQLDicFichasDicLinhas(database_, sheetCode));
    return *found;
}

const QStringList& ImportRecordParser::columnsOf(const QString& table) {
    auto found = columns_.find(table);
    if (found == columns_.end())
        found = columns_.insert(table, database_.columns(table));
    return *found;
}

// The read position starts at the first stored field and moves on by each field's width; the
// column starts at the sheet's first table column and moves on with every line that stands
// for one.
bool ImportRecordParser::Importa_Registro(const ImportRecordPlace& place, const QString& record,
                                          QVariantMap& values) {
    // Taken as a copy, so the walk does not depend on the cached entry.
    const QList<LayoutLine> lines = layoutOf(place.sheet);
    const auto first = std::find_if(lines.cbegin(), lines.cend(), [](const LayoutLine& line) {
        return line.layoutOrder == line.firstLayoutField;
    });
    // A layout with no line opening the stored range reads nothing and accepts the record.
    if (first == lines.cend())
        return true;
    const QStringList columns = columnsOf(first->table);
    // Positions are 1-based, hence the minus one in mid; a field at position 1 of width 14 takes
    // characters 0 to 13 and the next one starts at 15.
    int position = first->firstPosition;
    int column = first->firstTableField;
    bool accepted = true;
    for (auto line = first; line != lines.cend(); ++line) {
        // A record shorter than the layout yields a short or empty text here rather than failing.
        const QString text = record.mid(position - 1, line->width);
        const ImportedField field =
            readImportedField(line->format, text, line->layoutOrder == line->lastLayoutField + 1);
        // A refusal does not stop the walk, so every refused field of the record gets its own
        // error row.
        if (!field.known) {
            reportUnknownFormat(place, *line);
            accepted = false;
        } else if (!field.wellFormed ||
                   (field.checksDomain &&
                    !checks_.Critica_Dominio(place.sheet, line->layoutOrder, text.trimmed()))) {
            issues_.GravaErroImportacao(place.line, place.type, place.sheet, line->layoutOrder,
                                        refusalCode(place.sheet, line->format, field.wellFormed));
            accepted = false;
        } else if (field.value && isStoredField(*line) && column <= line->lastTableField &&
                   column < columns.size()) {
            values.insert(columns.at(column), *field.value);
        }
        // Position and column advance whatever the outcome, so the fields after a refused one are
        // still read from their own place.
        if (field.takesRoom)
            position += line->width;
        if (field.takesColumn)
            ++column;
    }
    return accepted;
}

void ImportRecordParser::reportUnknownFormat(const ImportRecordPlace& place, const LayoutLine& line) {
    messages_.showText(QStringLiteral(" Campo Leiaute: %1 %2  sem tratamento.")
                           .arg(place.type)
                           .arg(line.layoutOrder, 2, 10, QLatin1Char('0')),
                       {Buttons::Ok, Icon::Critical});
}

} // namespace vora
