/*
 * Defines the fixed-width text format of a copy file and reads its layout from the store.
 * CopyLayout::read numbers the per-declaration tables from 1 and gives each column a kind and
 * width from its declared type through encodingOf. A data line is the two-digit table number
 * followed by each column's field in order. encodeValue and decodeValue convert between store
 * values and fields: ANSI text padded with spaces, zero-padded whole numbers, and reals and
 * SMALLINT scaled by ten thousand. The header line and its signed checksum field have their own
 * writer and parser.
 */
#include "backup/CopyFormat.h"

#include "delivery/AnsiCodePage.h"
#include "shell/Session.h"
#include "store/Database.h"
#include "store/DeclarationTables.h"

#include <QRegularExpression>
#include <cmath>

namespace vora {

namespace {

// Scaled numbers keep four decimal places: 12.34567 is written as 123457.
constexpr double kScale = 10000.0;

// The digits of a whole number in exactly `width` characters: leading zeros, or "-" and one
// digit fewer for a negative number; nothing when it does not fit.
std::optional<QByteArray> fixedNumber(qint64 number, int width) {
    // E.g. fixedNumber(-42, 5) gives "-0042", and fixedNumber(123456, 5) gives nothing.
    const bool negative = number < 0;
    const QByteArray digits = QByteArray::number(negative ? -number : number);
    const int digitWidth = negative ? width - 1 : width;
    if (digits.size() > digitWidth)
        return std::nullopt;
    return (negative ? QByteArrayLiteral("-") : QByteArray()) + digits.rightJustified(digitWidth, '0');
}

// A value times ten thousand, rounded; nothing when it is not a number or too large to write.
std::optional<qint64> scaledNumber(const QVariant& value) {
    bool numeric = false;
    const double number = value.toDouble(&numeric);
    if (!numeric || !std::isfinite(number))
        return std::nullopt;
    // Values of 1e18 or more would need more than the 18 digits parseNumber accepts.
    const double scaled = std::round(number * kScale);
    if (std::abs(scaled) >= 1e18)
        return std::nullopt;
    return qint64(scaled);
}

std::optional<qint64> wholeNumber(const QVariant& value) {
    bool numeric = false;
    // An integer is taken as it is; a real is accepted only when it is whole, so 5.0 gives 5 while
    // 5.5 gives nothing.
    const qint64 number = value.toLongLong(&numeric);
    if (numeric)
        return number;
    const double real = value.toDouble(&numeric);
    if (!numeric || real != std::trunc(real) || std::abs(real) >= 1e18)
        return std::nullopt;
    return qint64(real);
}

QByteArray encodeText(const QString& value, int width) {
    // Cut to the width in characters first, then control characters become spaces so that the
    // fixed-width line keeps its shape.
    QString text = value.left(width);
    for (QChar& character : text) {
        if (character.unicode() < 0x20) // a line break or the end mark would cut the line
            character = QLatin1Char(' ');
    }
    // Padding with truncation keeps the field at exactly the width even if the encoding yields
    // more bytes.
    return toAnsi(text).leftJustified(width, ' ', true);
}

// Accepts an optional "-" and 1 to 18 digits, and throws on anything else, spaces included; 18
// digits always fit a qint64.
qint64 parseNumber(QByteArrayView field) {
    const bool negative = field.startsWith('-');
    const QByteArrayView digits = negative ? field.sliced(1) : field;
    if (digits.isEmpty() || digits.size() > 18)
        throw MalformedField("number field");
    qint64 number = 0;
    for (char digit : digits) {
        if (digit < '0' || digit > '9')
            throw MalformedField("number field");
        number = number * 10 + (digit - '0');
    }
    return negative ? -number : number;
}

} // namespace

// The message names the column and its declared type for the user.
UnsupportedColumn::UnsupportedColumn(const QString& column, const QString& type)
    : std::runtime_error("column without copy encoding")
    , message_(QStringLiteral(" Campo: %1  Tipo: %2  sem tratamento.").arg(column, type)) {}

int CopyTable::lineWidth() const {
    // The 2 is the table number at the start of each line; e.g. columns 10 and 14 wide give a
    // width of 26.
    int width = 2;
    for (const CopyColumn& column : columns)
        width += column.width;
    return width;
}

int CopyTable::indexOf(const QString& column) const {
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // Column names match regardless of case.
        if (columns.at(i).name.compare(column, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

CopyLayout CopyLayout::read(const Database& database) {
    CopyLayout layout;
    int number = 0;
    for (const QString& name : DeclarationTables::perDeclarationTables()) {
        CopyTable table{++number, name, {}};
        QSqlQuery query = database.query(
            QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid"), {name});
        QList<int> keyColumns;
        while (nextRow(query)) {
            const QString column = query.value(0).toString();
            const QString type = query.value(1).toString();
            const auto encoding = copyformat::encodingOf(type);
            // A single column without an encoding stops the whole layout.
            if (!encoding)
                throw UnsupportedColumn(column, type);
            if (query.value(2).toInt() > 0)
                keyColumns.append(int(table.columns.size()));
            table.columns.append({column, type, encoding->first, encoding->second});
        }
        // Only a key of one INTEGER column is the store's own row number.
        if (keyColumns.size() == 1 &&
            table.columns.at(keyColumns.first()).declaredType.toUpper() == "INTEGER")
            table.columns[keyColumns.first()].storeNumbered = true;
        layout.tables_.append(table);
    }
    return layout;
}

std::optional<CopyLayout> readCopyLayout(Session& session) {
    std::optional<CopyLayout> layout;
    try {
        // A read given up returns nothing; an unsupported column is shown, and the layout then
        // stays empty as well.
        if (!session.errors().runRetrying([&] { layout = CopyLayout::read(session.database()); }))
            return std::nullopt;
    } catch (const UnsupportedColumn& unsupported) {
        session.messages().showText(unsupported.message(), {Buttons::Ok, Icon::Critical});
    }
    return layout;
}

int CopyLayout::longestLine() const {
    // The header counts too, and the 2 added at the end is for the CR LF.
    int longest = copyformat::kHeaderWidth;
    for (const CopyTable& table : tables_)
        longest = qMax(longest, table.lineWidth());
    return longest + 2;
}

namespace copyformat {

std::optional<std::pair<ColumnKind, int>> encodingOf(const QString& declaredType) {
    static const QRegularExpression sized(
        QStringLiteral("^\\s*(VARCHAR|CHAR|TEXT)\\s*\\(\\s*(\\d+)\\s*\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    // Fixed types are matched on the trimmed, upper-case name; sized text types go through the
    // pattern, which allows spaces and any case, e.g. "varchar ( 60 )" gives Text of width 60.
    const QString type = declaredType.trimmed().toUpper();
    if (type == QLatin1String("BOOLEAN"))
        return std::pair{ColumnKind::YesNo, 1};
    if (type == QLatin1String("TINYINT"))
        return std::pair{ColumnKind::Byte, 3};
    if (type == QLatin1String("SMALLINT"))
        return std::pair{ColumnKind::Integer16, 9};
    if (type == QLatin1String("INTEGER"))
        return std::pair{ColumnKind::Integer32, 10};
    if (type == QLatin1String("REAL") || type == QLatin1String("FLOAT"))
        return std::pair{ColumnKind::Single, 14};
    if (type == QLatin1String("DOUBLE"))
        return std::pair{ColumnKind::Double, 18};
    const QRegularExpressionMatch match = sized.match(declaredType);
    // A width of zero is refused.
    if (match.hasMatch() && match.captured(2).toInt() > 0)
        return std::pair{ColumnKind::Text, match.captured(2).toInt()};
    return std::nullopt;
}

QByteArray tableNumber(int number) {
    // E.g. 3 gives "03"; numbers of 100 or more keep all their digits.
    return QByteArray::number(number).rightJustified(2, '0');
}

QByteArray headerLine(const QString& versionTag, const QByteArray& checksumField) {
    // The version tag is padded or cut to its exact width.
    return kHeaderStart + toAnsi(versionTag).leftJustified(kVersionTagWidth, ' ', true) + checksumField;
}

QByteArray checksumField(quint32 checksum) {
    // The checksum is written as a signed 32-bit number with a space in place of the sign when not
    // negative: 0xFFFFFFFF is written "-1", 7 is written " 7".
    const qint32 value = qint32(checksum);
    const QByteArray sign = value < 0 ? QByteArray() : QByteArrayLiteral(" ");
    return (sign + QByteArray::number(value)).leftJustified(kChecksumWidth, ' ');
}

std::optional<quint32> parseChecksumField(QByteArrayView field) {
    // Only digits and minus signs may remain after trimming, and values outside the qint32 range
    // are refused; the result is returned as the same 32 bits unsigned.
    const QByteArray trimmed = field.toByteArray().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    for (char character : trimmed) {
        if (character != '-' && (character < '0' || character > '9'))
            return std::nullopt;
    }
    bool valid = false;
    const qint64 value = trimmed.toLongLong(&valid);
    if (!valid || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return quint32(qint32(value));
}

std::optional<QByteArray> encodeValue(const CopyColumn& column, const QVariant& value) {
    // A null value and an empty string are both empty: a yes/no field of 0, a blank text, or a
    // number of 0.
    const bool empty = value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
    switch (column.kind) {
    case ColumnKind::YesNo:
        // The first character carries the flag, and the rest of the width is zeros.
        return QByteArray(column.width, '0').replace(0, 1, !empty && value.toBool() ? "1" : "0");
    case ColumnKind::Text:
        return encodeText(empty ? QString() : value.toString(), column.width);
    case ColumnKind::Byte:
    case ColumnKind::Integer32: {
        // Byte refuses negative numbers; Integer32 writes them with a leading "-".
        const std::optional<qint64> number = empty ? 0 : wholeNumber(value);
        if (!number || (column.kind == ColumnKind::Byte && *number < 0))
            return std::nullopt;
        return fixedNumber(*number, column.width);
    }
    case ColumnKind::Integer16:
    case ColumnKind::Single:
    case ColumnKind::Double: {
        // SMALLINT is scaled like the reals, e.g. 7 is written "000070000" in its 9 characters;
        // decodeValue divides and rounds back.
        const std::optional<qint64> number = empty ? 0 : scaledNumber(value);
        if (!number)
            return std::nullopt;
        return fixedNumber(*number, column.width);
    }
    }
    return std::nullopt;
}

QVariant decodeValue(const CopyColumn& column, QByteArrayView field) {
    switch (column.kind) {
    case ColumnKind::YesNo:
        // Any field but "0" reads as true.
        return QVariant(field.trimmed() == "0" ? 0 : 1);
    case ColumnKind::Text: {
        const QString text = fromAnsi(field.toByteArray()).trimmed();
        // A blank field reads as null, so empty and null text both come back as null.
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case ColumnKind::Byte:
    case ColumnKind::Integer32:
        return QVariant(parseNumber(field));
    case ColumnKind::Integer16:
        return QVariant(qRound64(double(parseNumber(field)) / kScale));
    case ColumnKind::Single:
    case ColumnKind::Double:
        return QVariant(double(parseNumber(field)) / kScale);
    }
    return {};
}

QVariantList decodeLine(const CopyTable& table, QByteArrayView line) {
    // The line must be exactly the table's width, or the whole line is refused.
    if (line.size() != table.lineWidth())
        throw MalformedField("data line width");
    QVariantList values;
    values.reserve(table.columns.size());
    qsizetype position = 2;
    for (const CopyColumn& column : table.columns) {
        values.append(decodeValue(column, line.sliced(position, column.width)));
        position += column.width;
    }
    return values;
}

} // namespace copyformat
} // namespace vora
