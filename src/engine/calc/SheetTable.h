#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace vora {

class Database;

// The table that stores a grid sheet (No_Tabela): one row per period column. Its columns begin
// with key columns and the first "Linha_" column ends them; the key columns a table may have
// are In_Declaracao, In_Ficha, In_Trimestre, In_Mes and In_Coluna, each used only when the
// table has it. Column names are compared without regard to case. Store failures throw
// DatabaseError.
class SheetTable {
public:
    // What the key columns of one row hold.
    struct RowKey {
        int declaration = 0;
        QString sheetCode;
        int quarter = 0;
        int month = 0;
        int group = 1;
    };

    SheetTable() = default;
    // Reads the table's columns and their types.
    SheetTable(const Database& database, const QString& table);

    const QString& name() const { return name_; }
    bool isValid() const { return !columns_.isEmpty(); }
    const QStringList& columns() const { return columns_; }
    // The key columns (before the first "Linha_" column) that are one of the five known keys.
    const QStringList& keyColumns() const { return keyColumns_; }
    bool hasColumn(const QString& column) const;
    // The column's name as the table spells it; empty when the table has no such column.
    QString columnNamed(const QString& column) const;
    // The key column that names a row's period: In_Mes for a monthly sheet, In_Trimestre for
    // an annual one; empty when the table has no such key.
    QString periodKeyColumn(bool monthly) const;
    // A column declared to hold text (a VARCHAR) rather than a number.
    bool isTextColumn(const QString& column) const;
    // "Linha_" and the item number in two digits.
    static QString lineColumn(int item);

    // The rows of a declaration's sheet: filtered by In_Declaracao and In_Ficha where those
    // lead the table's columns, in period and value-group order.
    QSqlQuery selectRows(const Database& database, int declaration, const QString& sheetCode) const;
    // Deletes those rows. A table whose leading columns lack In_Declaracao is refused with
    // DatabaseError: its delete would reach the rows of every declaration.
    void deleteRows(const Database& database, int declaration, const QString& sheetCode) const;
    // Inserts one row: its key columns from the key, then the given columns.
    void insertRow(const Database& database, const RowKey& key, const QStringList& columns,
                   const QVariantList& values) const;
    // The value of column `column` in the row that every key column of the table selects
    // (In_Trimestre and In_Mes both take `period`); an invalid value when there is no row.
    QVariant storedValue(const Database& database, const RowKey& key, int period,
                         const QString& column) const;

private:
    struct Filter {
        QString where;
        QVariantList values;
        bool byDeclaration = false; // the rows are selected by In_Declaracao
    };
    Filter sheetFilter(int declaration, const QString& sheetCode) const;
    QString orderBy() const;

    QString name_;
    QStringList columns_;
    QStringList keyColumns_;
    QList<bool> textColumns_;
};

} // namespace vora
