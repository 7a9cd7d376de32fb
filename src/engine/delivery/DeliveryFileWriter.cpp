/*
 * Writes one declaration's delivery file onto a device. It first reserves room for the header,
 * then writes the records of each sheet in sheet-list order, the Simples sheet for the last
 * three-character code, the R88 list of codes and the T9 trailer. It then goes back to write the
 * header, which carries the running checksum of every record, and finishes with GravarRecibo. Each
 * record passes through Grava_Registro_ZEL, which checks its characters, appends its checksum
 * (advancing running_), checks its length and writes it. failure_ tells a refused record apart
 * from a device that failed. All state is reset by GravarDeclaracaoZEL, so one writer may write
 * again.
 */
#include "delivery/DeliveryFileWriter.h"

#include "delivery/AnsiCodePage.h"
#include "delivery/Checksums.h"
#include "delivery/DeliveryText.h"
#include "delivery/FieldFormats.h"
#include "shell/Session.h"
#include "store/Database.h"

#include <QIODevice>

namespace vora {

namespace {

// Every record ends in CR LF, and those two bytes count in a record's checked length.
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");
// The progress share of a sheet is this factor times its number; sheet "10" reports 18.8.
constexpr double kProgressPerSheet = 1.88;
constexpr double kProgressAfterTrailer = 90.24;

// The sheet number that the progress counts by: "04A" counts as 4.
int sheetNumber(const QString& code) {
    // Leading digits only: "04A" gives 4, "80B" gives 80, and a code with no leading digit gives
    // 0.
    int number = 0;
    for (const QChar c : code) {
        if (!c.isDigit())
            break;
        number = number * 10 + c.digitValue();
    }
    return number;
}

bool isMonthlySheet(const QString& code) {
    // The monthly sheets carry the row's month in the record key; all other sheets carry "00".
    static const QStringList monthly{"04A", "04B", "10", "80A", "80B", "08", "09"};
    return monthly.contains(code);
}

} // namespace

const QString DeliveryFileWriter::kMessageTitle = QStringLiteral("Gravar Declaração");

DeliveryFileWriter::DeliveryFileWriter(Session& session)
    : session_(session) {}

const DeclarationContext& DeliveryFileWriter::declaration() const {
    return session_.declaration().current();
}

QString DeliveryFileWriter::declarationYear() const {
    return declaration().situation == "0" ? session_.years().calendar : session_.years().exercise;
}

QString DeliveryFileWriter::column(const char* name) const {
    // A column missing from the declaration row gives an empty text.
    return declarationRow_.value(QLatin1String(name)).toString();
}

void DeliveryFileWriter::report(double share) {
    // shownProgress_ keeps the last share reported, so a sheet with a lower share does not move
    // the progress back.
    shownProgress_ = share;
    if (progress_)
        progress_(share);
}

DeliveryFileWriter::Result DeliveryFileWriter::GravarDeclaracaoZEL(QIODevice& device) {
    // Every piece of per-file state is reset here: the device, the running checksum, the record
    // count, the receipt base and the layout cache.
    device_ = &device;
    running_ = RunningChecksum();
    recordsWritten_ = 0;
    receiptBase_.clear();
    layouts_.clear();
    shownProgress_ = 0;
    // Refused is the default cause; put changes it to DeviceFailed when a write falls short.
    failure_ = Result::Refused;
    // The dictionary is loaded only when it holds no sheets yet.
    if (session_.dictionary().sheets().isEmpty())
        session_.dictionary().LoadDictionary();

    QSqlQuery row = session_.database().query(
        QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"), {declaration().key});
    // A declaration key with no row is refused with a message, and nothing is written.
    if (!nextRow(row)) {
        session_.messages().showText(QStringLiteral("A declaração não foi encontrada no banco de dados."),
                                     {Buttons::Ok, Icon::Critical}, kMessageTitle);
        return Result::Refused;
    }
    declarationRow_ = row.record();

    // The header's room: it is written last, when the running checksum it carries is known.
    if (!put(QByteArray(kHeaderLength + kLineEnd.size(), ' ')))
        return failure_;

    QStringList writtenCodes;
    QString simplesLetter;
    for (const SheetListEntry& entry : session_.sheetList()) {
        // The first blank code ends the list; entries after it are not written.
        const QString code = entry.code.trimmed();
        if (code.isEmpty())
            break;
        writtenCodes.append(code);
        // The last three-character code in the list decides the Simples sheet: "04B" leads to
        // sheet "80B" from table APURACAO_SIMPLES_04B.
        if (code.size() == 3)
            simplesLetter = code.right(1);
        if (!Grava_FICHA_ZEL(code, entry.table))
            return failure_;
        // Example: "04A" gives 1.88 × 4 = 7.52, reported only if it is above the share already
        // shown.
        if (kProgressPerSheet * sheetNumber(code) > shownProgress_)
            report(kProgressPerSheet * sheetNumber(code));
    }
    if (!simplesLetter.isEmpty() && !Grava_FICHA_ZEL(QStringLiteral("80") + simplesLetter,
                                                     QStringLiteral("APURACAO_SIMPLES_04") + simplesLetter))
        return failure_;
    // R88 is written before the trailer so that the trailer's count and the running checksum
    // include it.
    if (!writeR88(writtenCodes) || !writeTrailer())
        return failure_;
    report(kProgressAfterTrailer);
    // The header is written only now, because it carries the running checksum that covers every
    // record up to the trailer.
    if (!GravarHeader())
        return failure_;
    if (!GravarRecibo())
        return failure_;
    report(100);
    return Result::Written;
}

// Sheet records --------------------------------------------------------------------------------

bool DeliveryFileWriter::Grava_FICHA_ZEL(const QString& sheetCode, const QString& table) {
    // The sheet code picks the record builder and the row ordering.
    if (sheetCode == QLatin1String("01"))
        return Grava_R01();
    if (sheetCode == QLatin1String("02") || sheetCode == QLatin1String("03") ||
        sheetCode == QLatin1String("07"))
        return Monta_FICHA_GERAL(sheetCode, table, QString());
    if (QStringList{"04A", "04B", "10", "80A", "80B"}.contains(sheetCode))
        return Monta_FICHA_GERAL(sheetCode, table, QStringLiteral(" ORDER BY In_Mes"));
    // The row identifier last settles rows that the ordering leaves equal, so that the same
    // declaration always gives the same file.
    if (sheetCode == QLatin1String("05"))
        return Monta_FICHA_Sequencial(sheetCode, table,
                                      QStringLiteral(" ORDER BY Co_Tipo_Bem, No_PAIS, In_Seq_REG"));
    if (sheetCode == QLatin1String("06"))
        return Monta_FICHA_Sequencial(
            sheetCode, table,
            QStringLiteral(
                " ORDER BY Nu_CPF, No_PF, Va_Lucro, Va_Rendimentos, Va_IR_Retido_Fonte, In_Seq_REG"));
    if (sheetCode == QLatin1String("08") || sheetCode == QLatin1String("09"))
        return Monta_FICHA_Sequencial(sheetCode, table, QStringLiteral(" ORDER BY In_Mes, In_Seq_REG"));
    // A sheet code not listed here writes no records and still succeeds.
    return true;
}

bool DeliveryFileWriter::Monta_FICHA_GERAL(const QString& sheetCode, const QString& table,
                                           const QString& ordering) {
    return writeSheetRows(sheetCode, table, ordering, false);
}

bool DeliveryFileWriter::Monta_FICHA_Sequencial(const QString& sheetCode, const QString& table,
                                                const QString& ordering) {
    return writeSheetRows(sheetCode, table, ordering, true);
}

// The table name comes from the dictionary, never from the user; the key is bound.
bool DeliveryFileWriter::writeSheetRows(const QString& sheetCode, const QString& table,
                                        const QString& ordering, bool sequential) {
    QSqlQuery rows = session_.database().query(
        QStringLiteral("SELECT * FROM %1 WHERE In_Declaracao = ?%2").arg(table, ordering),
        {declaration().key});
    // General sheets keep sequence 0, so their key reads "000". Sequential sheets number their
    // rows 1, 2, 3… in query order.
    int sequence = 0;
    while (nextRow(rows)) {
        if (sequential)
            ++sequence;
        const std::optional<QString> record = Monta_REG_ZEL(sheetCode, rows.record(), sequence);
        // The first record that fails stops the sheet; failure_ has already been set by the step
        // that failed.
        if (!record || !Grava_Registro_ZEL(*record, sheetCode))
            return false;
    }
    return true;
}

const QList<LayoutLine>& DeliveryFileWriter::layoutOf(const QString& sheetCode) {
    // Layouts are fetched once per sheet code and per file.
    auto found = layouts_.find(sheetCode);
    if (found == layouts_.end())
        found = layouts_.insert(sheetCode, SQLDicFichasDicLinhas(session_.database(), sheetCode));
    return *found;
}

QString DeliveryFileWriter::Monta_CHAVE_ZEL(const QString& sheetCode, const QSqlRecord& row,
                                            int sequence) const {
    const QString month =
        isMonthlySheet(sheetCode)
            ? QString::number(row.value(QStringLiteral("In_Mes")).toInt()).rightJustified(2, u'0')
            : QStringLiteral("00");
    // Example: sheet "04A", month 3, sequence 0 gives "R0403000" followed by the CNPJ, situation
    // and rectifying texts.
    return QStringLiteral("R") + sheetCode.left(2) + month +
           QString::number(sequence).rightJustified(3, u'0') + declaration().cnpj.text() +
           declaration().situation.text() + declaration().rectifying.text();
}

// The key, then one field per layout line from the sheet's first field on. The column counter
// starts at the sheet's first table column and moves on with every line that writes (or skips)
// a column; past the sheet's last table column a line sees the last value read.
std::optional<QString> DeliveryFileWriter::Monta_REG_ZEL(const QString& sheetCode, const QSqlRecord& row,
                                                         int sequence) {
    QString record = Monta_CHAVE_ZEL(sheetCode, row, sequence);
    const QList<LayoutLine>& lines = layoutOf(sheetCode);
    if (lines.isEmpty())
        return record;
    // The counter starts at the first layout line's first table column, even for lines that are
    // skipped before the start.
    int counter = lines.constFirst().firstTableField;
    bool started = false;
    QVariant value;
    for (const LayoutLine& line : lines) {
        // Lines before the one whose layout order equals its first layout field are skipped, and
        // they do not move the counter.
        started = started || line.layoutOrder == line.firstLayoutField;
        // A line with format 0 writes nothing and leaves the counter where it is.
        if (!started || line.format == 0)
            continue;
        if (counter <= line.lastTableField)
            value = row.value(counter);
        // Only column 5 of sheet 09 is formatted as a deposit indicator.
        const bool depositIndicator = sheetCode == QLatin1String("09") && counter == 5;
        const std::optional<QString> field = formatField(line.format, value, line.width, depositIndicator);
        // When a format has no handling, its field is left out and the message names the column.
        // The shorter record then meets the length check in Grava_Registro_ZEL.
        if (field)
            record += *field;
        else
            session_.messages().showText(QStringLiteral(" Campo: %1  Tipo: %2  sem tratamento.")
                                             .arg(row.fieldName(qMin(counter, line.lastTableField)))
                                             .arg(line.format),
                                         {Buttons::Ok, Icon::Critical}, kMessageTitle);
        ++counter;
    }
    return record;
}

// Upper-cased and accent-folded, checked, checksummed and length-checked, then written with
// its line end.
bool DeliveryFileWriter::Grava_Registro_ZEL(QString record, const QString& sheetCode) {
    // A character the check rejects refuses the whole file. record.mid(1, 2) names the sheet:
    // "R04…" shows "04".
    if (!TestaCaracterValido(record, CharacterRule::Write)) {
        session_.messages().showText(
            QStringLiteral("Registro referente a ficha < %1 > contem algum caracter inválido.")
                .arg(record.mid(1, 2)),
            {Buttons::Ok, Icon::Critical}, kMessageTitle);
        failure_ = Result::Refused;
        return false;
    }
    // The checksum is appended before the length check, so its 10 digits count in the length.
    record += CalcHash10(record, running_);
    // R88, every "R9…", "REC…" and records not starting with "R", such as the "T9" trailer, skip
    // the length check.
    const bool checked = record.startsWith(u'R') && !record.startsWith(QLatin1String("R88")) &&
                         !record.startsWith(QLatin1String("R9")) && !record.startsWith(QLatin1String("REC"));
    if (checked) {
        const SheetDefinition* sheet = session_.dictionary().findSheet(sheetCode);
        const int expected = sheet ? sheet->recordLength : 0;
        // A sheet missing from the dictionary expects 0, so its record always fails this check.
        const int actual = int(record.size()) + int(kLineEnd.size());
        if (expected != actual) {
            session_.messages().showText(QStringLiteral(" Registro %1 com tamanho inválido.\n=> %2 x %3")
                                             .arg(record.left(3))
                                             .arg(expected)
                                             .arg(actual),
                                         {Buttons::Ok, Icon::Critical}, kMessageTitle);
            failure_ = Result::Refused;
            return false;
        }
    }
    if (!put(toAnsi(record) + kLineEnd))
        return false;
    // Only records that were fully written are counted; the trailer uses this count.
    ++recordsWritten_;
    return true;
}

bool DeliveryFileWriter::put(const QByteArray& bytes) {
    // A short write counts as a device failure, the same as an error.
    if (device_->write(bytes) == bytes.size())
        return true;
    failure_ = Result::DeviceFailed;
    return false;
}

// Fixed records --------------------------------------------------------------------------------

bool DeliveryFileWriter::Grava_R01() {
    // Any value other than "0" counts as rectifying. Only then is the twelve-character receipt
    // number written; otherwise twelve zeros go in its place.
    const bool rectifying = column("In_Retificadora") != QLatin1String("0");
    QString record = QStringLiteral("R0100000");
    record += textField(column("Nu_CNPJ"), 14);
    record += textField(column("In_SituacaoDeclaracao"), 1);
    record += textField(column("In_Retificadora"), 1);
    record += rectifying ? textField(column("Nu_ReciboRetificadora"), 12) : QStringLiteral("000000000000");
    record += textField(column("In_Evento"), 1);
    // Only the first four characters of the event date are written.
    record += textField(column("Da_Evento").left(4), 4);
    record += textField(column("Da_PeriodoInicial"), 4);
    record += textField(column("Da_PeriodoFinal"), 4);
    record += QStringLiteral("6");
    for (const char* name : {"In_Enquadramento", "In_ExclusaoSimples"})
        record += textField(column(name), 1);
    record += textField(column("Da_ExclusaoSimples"), 4);
    for (const char* name : {"In_AtivosExterior", "In_Refis", "In_Paes", "In_PercentuaisMajorados", "In_IPI",
                             "In_ICMS", "In_ConvenioEstado"})
        record += textField(column(name), 1);
    record += textField(column("Da_MesInicioConvenioEstado"), 2);
    for (const char* name : {"In_LimiteConvenioEstado", "In_ISS", "In_ConvenioMunicipio"})
        record += textField(column(name), 1);
    record += textField(column("Da_MesInicioConvenioMunicipio"), 2);
    record += textField(column("In_LimiteConvenioMunicipio"), 1);
    return Grava_Registro_ZEL(record, QStringLiteral("01"));
}

// The codes of the sheet list, each in four characters, in forty characters.
bool DeliveryFileWriter::writeR88(const QStringList& codes) {
    // Each code takes four characters: "01", "04A" gives "01  04A ". The trailing blanks are
    // dropped before textField brings the list to 40 characters.
    QString list;
    for (const QString& code : codes)
        list += code.leftJustified(4, u' ');
    const QString record = QStringLiteral("R8800000") + declaration().cnpj.text() +
                           declaration().situation.text() + declaration().rectifying.text() +
                           textField(list.trimmed(), 40);
    return Grava_Registro_ZEL(record, QStringLiteral("R88"));
}

// The count covers R01 to R88 plus the header and the trailer.
bool DeliveryFileWriter::writeTrailer() {
    // When the trailer is built, recordsWritten_ counts R01 through R88; adding 2 counts the
    // header and the trailer. With 12 records the count written is "00014".
    const QString record = QStringLiteral("T9") + declaration().cnpj.text() +
                           textField(declarationYear(), 4) + declaration().rectifying.text() +
                           zeroPaddedField(QString::number(recordsWritten_ + 2), 5) + QString(66, u' ');
    return Grava_Registro_ZEL(record, QStringLiteral("T9"));
}

QString DeliveryFileWriter::headerText() const {
    const QString year = declarationYear();
    // The representative's CPF, trimmed, is written padded to 11 characters.
    const QString cpf =
        session_.database()
            .scalar(QStringLiteral("SELECT Nu_CPF_Representante FROM REPRESENTANTE_RESPONSAVEL "
                                   "WHERE In_Declaracao = ?"),
                    {declaration().key})
            .toString()
            .trimmed();
    QString header = QStringLiteral("KOVALTER");
    header += textField(session_.years().exercise, 4);
    header += textField(year, 4);
    header += QStringLiteral("1496");
    header += column("In_Retificadora") == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
    header += zeroPaddedField(FormataN(column("Nu_CNPJ")), 14);
    header += QStringLiteral("2100");
    header += textField(column("No_Nome_Empresarial"), 60);
    header += textField(column("Co_UF_Logradouro"), 2);
    // By now running_ has covered every record through the trailer.
    header += running_.text();
    header += QStringLiteral("1");
    // Counting each field at its given width, the event lands at columns 113–114 and the event
    // date at 142–149, the positions that readDeliveredDeclarations reads.
    header += zeroPaddedField(FormataN(column("In_Evento")), 2);
    header += zeroPaddedField(cpf, 11);
    header += textField(column("Da_PeriodoInicial"), 4) + textField(year, 4);
    header += textField(column("Da_PeriodoFinal"), 4) + textField(year, 4);
    header += zeroPaddedField(FormataN(column("Da_Evento")), 8);
    header += FormataN(column("In_ExclusaoSimples")).left(1);
    header += FormataN(column("In_Importacao")).left(1);
    header += textField(column("Nu_ReciboRetificadora").left(10), 10);
    header += QString(77, u' ');
    return header;
}

// The header stays outside the running checksum: its own checksum covers the first eight digits
// of its CNPJ, ".DEC" and its text. Written at the start of the file; the writing then goes on
// where the trailer ended.
bool DeliveryFileWriter::GravarHeader() {
    QString header = headerText();
    if (!TestaCaracterValido(header, CharacterRule::Write)) {
        session_.messages().showText(
            QStringLiteral("Registro referente ao Header da Declaração contem algum caracter inválido."),
            {Buttons::Ok, Icon::Critical}, kMessageTitle);
        failure_ = Result::Refused;
        return false;
    }
    // The receipt base is the running checksum as it stands before the header, the same ten digits
    // the header carries.
    receiptBase_ = running_.text();
    // A separate checksum, so the header never advances running_.
    RunningChecksum aside;
    header += CalcHash10(header.mid(21, 8) + QStringLiteral(".DEC") + header, aside);
    // The header text plus its checksum must come to kHeaderLength characters, so the line exactly
    // fills the room reserved at the start.
    const qint64 end = device_->pos();
    // After the header, the device goes back to where the trailer ended, so GravarRecibo writes
    // after it.
    if (!device_->seek(0) || !put(toAnsi(header) + kLineEnd) || !device_->seek(end)) {
        failure_ = Result::DeviceFailed;
        return false;
    }
    return true;
}

} // namespace vora
