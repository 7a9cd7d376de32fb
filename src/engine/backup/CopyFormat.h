#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <stdexcept>

namespace vora {

class Database;
class Session;

// The fixed-width text of a backup copy: every column of a per-declaration table is written in
// a width set by its declared type, so that writer and reader share one layout taken from the
// store itself (a copy is read back only by a store of the same schema).

enum class ColumnKind { YesNo, Byte, Integer16, Integer32, Single, Double, Text };

struct CopyColumn {
    QString name;
    QString declaredType;
    ColumnKind kind = ColumnKind::Text;
    int width = 0;
    bool storeNumbered = false; // an INTEGER PRIMARY KEY: the store gives each new row its number
};

struct CopyTable {
    int number = 0; // 1 (DECLARACAO) to 11 (TRANSPORTE)
    QString name;
    QList<CopyColumn> columns;

    // The data line without CR LF: the table number and every column.
    int lineWidth() const;
    // The position of a column, -1 when the table has none of that name.
    int indexOf(const QString& column) const;
};

// A column whose type has no fixed-width encoding: nothing of its table can be copied.
class UnsupportedColumn : public std::runtime_error {
public:
    UnsupportedColumn(const QString& column, const QString& type);
    // " Campo: <column>  Tipo: <type>  sem tratamento."
    QString message() const { return message_; }

private:
    QString message_;
};

// A field that does not hold what its column's encoding writes.
class MalformedField : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The eleven per-declaration tables in copy order, each with its columns in the store's order.
// Throws UnsupportedColumn for a column of another type and DatabaseError when the store fails.
class CopyLayout {
public:
    static CopyLayout read(const Database& database);

    const QList<CopyTable>& tables() const { return tables_; }
    const CopyTable& table(int number) const { return tables_.at(number - 1); }
    bool hasTable(int number) const { return number >= 1 && number <= tables_.size(); }
    // The longest data line that a copy of this layout can hold, with its CR LF.
    int longestLine() const;

private:
    QList<CopyTable> tables_;
};

// The store's copy layout for a backup or a restore: a store failure is told by its cause and
// Retry reads again; a column that cannot be copied is told with the error icon. Nothing when
// the layout could not be read.
std::optional<CopyLayout> readCopyLayout(Session& session);

namespace copyformat {

inline constexpr char kLineEnd[] = "\r\n";
inline constexpr char kEndOfFile = '\x1A';
inline const QByteArray kHeaderStart = QByteArrayLiteral("00VORA2005COPSEG01");
inline const QByteArray kTrailer = QByteArrayLiteral("99VORA2005COPSEG01\x1A");
inline const QByteArray kChecksumPlaceholder = QByteArrayLiteral("00000000000");
inline constexpr int kHeaderWidth = 40;
inline constexpr int kVersionTagStart = 18; // positions 19 to 29
inline constexpr int kVersionTagWidth = 11;
inline constexpr int kChecksumStart = 29; // positions 30 to 40
inline constexpr int kChecksumWidth = 11;

// The width a declared type is written in; nothing for a type without an encoding.
std::optional<std::pair<ColumnKind, int>> encodingOf(const QString& declaredType);

// The two-digit number that starts the lines of a table ("01" to "11").
QByteArray tableNumber(int number);

// The header line without CR LF, with the checksum field given (the placeholder while the
// checksum is computed).
QByteArray headerLine(const QString& versionTag, const QByteArray& checksumField);
// A checksum as the header writes it: signed decimal, a blank before a value that is not
// negative, left-aligned in eleven characters.
QByteArray checksumField(quint32 checksum);
// The checksum a header field holds; nothing when it is blank or holds more than digits and "-".
std::optional<quint32> parseChecksumField(QByteArrayView field);

// One value in its column's width (single-byte code page). Nothing when a number does not fit:
// a line is never written with a wrong value. A text longer than the column is cut to it.
std::optional<QByteArray> encodeValue(const CopyColumn& column, const QVariant& value);
// The value of a field; a null variant for a blank text. Throws MalformedField when a number
// field holds anything but its digits.
QVariant decodeValue(const CopyColumn& column, QByteArrayView field);
// Every column of a data line of the table (the line without CR LF, its number included).
// Throws MalformedField when the line has not the table's width.
QVariantList decodeLine(const CopyTable& table, QByteArrayView line);

} // namespace copyformat
} // namespace vora
