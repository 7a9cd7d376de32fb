/*
 * Reads the receipt data from a delivery file's lines: after the header is checked, each following
 * line must pass its record checksum and is dispatched by its leading characters to a reader that
 * slices fixed-width fields with FieldReader. A running checksum advances over every line; it
 * anchors where the identification record may appear and is compared with the value stored in the
 * R9 record. The number of receipt records must also match R9's count. Any failed check yields no
 * result.
 */
#include "delivery/ReceiptSection.h"

#include "delivery/Checksums.h"
#include "delivery/ReceiptFileCheck.h"

namespace vora {

namespace {

constexpr int kFieldsStart = 6; // 0-based position 7 of the receipt records
constexpr int kAmountWidth = 15;

// Consecutive fixed-width fields of a record, read from a position on; fields past the end of
// the record read as empty, and every field is trimmed.
class FieldReader {
public:
    FieldReader(const QString& record, qsizetype start)
        : record_(record)
        , position_(start) {}

    // Reading past the end gives an empty field but still advances the position, e.g. on a
    // 10-character record from position 6, next(15) returns characters 6 to 9 and next(4) then
    // returns empty.
    QString next(qsizetype width) {
        const QString field = record_.mid(position_, width).trimmed();
        position_ += width;
        return field;
    }

private:
    // A reference: the record must outlive the reader, which holds here because readers are local
    // to each record function.
    const QString& record_;
    qsizetype position_;
};

void readIdentification(const QString& record, ReceiptIdentification& id) {
    // Identification fields start at position 8, not at kFieldsStart; the list order is the order
    // of the fields in the record.
    FieldReader fields(record, 8);
    for (auto [field, width] : std::initializer_list<std::pair<QString*, int>>{
             {&id.cnpj, 14},
             {&id.year, 4},
             {&id.rectifying, 1},
             {&id.rectifiedReceipt, 12},
             {&id.event, 1},
             {&id.eventDate, 8},
             {&id.periodStart, 4},
             {&id.periodEnd, 4},
             {&id.taxationForm, 1},
             {&id.enquadramento, 1},
             {&id.exclusion, 1},
             {&id.exclusionDate, 4},
             {&id.foreignAssets, 1},
             {&id.refis, 1},
             {&id.paes, 1},
             {&id.increasedPercentages, 1},
             {&id.ipi, 1},
             {&id.icms, 1},
             {&id.stateAgreement, 1},
             {&id.stateAgreementMonth, 2},
             {&id.stateLimit, 1},
             {&id.iss, 1},
             {&id.municipalAgreement, 1},
             {&id.municipalAgreementMonth, 2},
             {&id.municipalLimit, 1},
             {&id.companyName, 115},
             {&id.legalNature, 4},
             {&id.economicActivity, 7},
             {&id.street, 40},
             {&id.number, 6},
             {&id.complement, 21},
             {&id.district, 20},
             {&id.state, 2},
             {&id.municipality, 4},
             {&id.postalCode, 8},
             {&id.phoneAreaCode, 4},
             {&id.phone, 8},
             {&id.faxAreaCode, 4},
             {&id.fax, 8},
             {&id.postOfficeBox, 6},
             {&id.postOfficeBoxState, 2},
             {&id.postOfficeBoxPostalCode, 8},
             {&id.email, 40},
         })
        *field = fields.next(width);
}

void readYearlyValues(const QString& record, ReceiptData& data) {
    FieldReader fields(record, kFieldsStart);
    // Amounts come first, each 15 wide, so amount i starts at 6 + 15*i; the codes, 4 wide each,
    // follow the last amount. Both counts are the sizes of the arrays in ReceiptData.
    for (QString& amount : data.yearlyAmounts)
        amount = fields.next(kAmountWidth);
    for (QString& code : data.yearlyCodes)
        code = fields.next(4);
}

void readRepresentative(const QString& record, ReceiptRepresentative& representative) {
    FieldReader fields(record, kFieldsStart);
    for (auto [field, width] : std::initializer_list<std::pair<QString*, int>>{
             {&representative.name, 60},
             {&representative.cpf, 11},
             {&representative.phoneAreaCode, 4},
             {&representative.phone, 8},
             {&representative.extension, 5},
             {&representative.faxAreaCode, 4},
             {&representative.fax, 8},
             {&representative.email, 40},
         })
        *field = fields.next(width);
}

// The month record's number is the last two of its characters 4 to 6; false for a month that
// does not exist.
bool readMonth(const QString& record, ReceiptData& data) {
    bool isNumber = false;
    // For "REC012..." this reads "12", month 12; a non-numeric or out-of-range month rejects the
    // whole section.
    const int month = record.mid(4, 2).toInt(&isNumber);
    if (!isNumber || month < 1 || month > 12)
        return false;
    FieldReader fields(record, kFieldsStart);
    // Months are stored 0-based, so month 1 fills index 0.
    for (QString& amount : data.months.at(month - 1))
        amount = fields.next(kAmountWidth);
    return true;
}

bool isReceiptRecord(const QString& line) {
    // Only these records count toward R9's total; other lines are still checksummed and advance
    // the running checksum.
    return line.startsWith(QLatin1String("KOV")) || line.startsWith(QLatin1String("REC")) ||
           line.startsWith(QLatin1String("R9"));
}

} // namespace

std::optional<ReceiptData> readReceiptSection(const QStringList& lines, const QString& prefix,
                                              const QString& exerciseYear) {
    // A header and at least one more line are required; the header is checked against the file's
    // prefix and the exercise year.
    if (lines.size() < 2 || !headerHolds(lines.constFirst(), prefix, exerciseYear))
        return std::nullopt;
    ReceiptData data;
    data.receiptBase = headerReceiptBase(lines.constFirst());

    RunningChecksum running;
    int receiptRecords = 0;
    std::optional<int> countInR9;
    QString runningBeforeR9;
    QString runningInR9;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        // A KOV record is accepted only where the checksum of all lines before it equals the
        // header's receipt base; a second KOV fails, because the running checksum has moved on.
        if (line.startsWith(QLatin1String("KOV")) && running.text() != data.receiptBase)
            return std::nullopt;
        // Every line after the header must pass its own checksum, receipt record or not.
        if (!recordChecksumHolds(line))
            return std::nullopt;
        if (line.startsWith(QLatin1String("KOV"))) {
            readIdentification(line, data.identification);
        } else if (line.startsWith(QLatin1String("REC000"))) {
            readYearlyValues(line, data);
        } else if (line.startsWith(QLatin1String("RECREP"))) {
            readRepresentative(line, data.representative);
        } else if (line.startsWith(QLatin1String("REC"))) {
            if (!readMonth(line, data))
                return std::nullopt;
        } else if (line.startsWith(QLatin1String("R9"))) {
            bool isNumber = false;
            // R9's count sits at 0-based position 117, 5 characters wide; its stored checksum
            // follows at 122.
            countInR9 = line.mid(117, 5).toInt(&isNumber);
            if (!isNumber)
                return std::nullopt;
            // Snapshotted before advance below, so the compared value excludes R9 itself; with
            // several R9 records the last one wins.
            runningBeforeR9 = running.text();
            runningInR9 = line.mid(122, kChecksumLength);
        }
        if (isReceiptRecord(line))
            ++receiptRecords;
        running.advance(line);
    }
    // R9 counts the records before it, so a count of 15 requires 16 receipt records; a file
    // without R9 is rejected.
    if (!countInR9 || receiptRecords != *countInR9 + 1 || runningInR9 != runningBeforeR9)
        return std::nullopt;
    return data;
}

} // namespace vora
