#pragma once

#include "backup/CopyFiles.h"
#include "backup/CopyFormat.h"

#include <QByteArray>
#include <QSqlQuery>
#include <optional>
#include <stdexcept>

namespace vora {

class CopyProgress;
class Database;

// A value that does not fit its column's width: the declaration cannot be copied faithfully.
class UnwritableValue : public std::runtime_error {
public:
    UnwritableValue(const QString& table, const QString& column);
    const QString& column() const { return column_; }

private:
    QString column_;
};

// The declaration to copy is no longer stored, or no longer listable.
class DeclarationNotFound : public std::runtime_error {
public:
    DeclarationNotFound();
};

// The whole text of one declaration's copy, built in memory: header, the data lines of every
// table in layout order, trailer and checksum. Nothing when a cancel request came before one of
// the first ten tables. Store failures throw DatabaseError, a value that does not fit its
// width UnwritableValue, a declaration without its row DeclarationNotFound.
class CopyWriter {
public:
    CopyWriter(const Database& database, const CopyLayout& layout, QString versionTag);

    std::optional<QByteArray> build(const CopyIdentification& identification, CopyProgress& progress);

    // Texts cut to their column's size while building, as "TABLE.Column".
    const QStringList& cutTexts() const { return cutTexts_; }

private:
    int appendDeclarationRows(const CopyIdentification& identification, QByteArray& text, quint32& checksum);
    void appendTableRows(const CopyTable& table, int key, QByteArray& text, quint32& checksum);
    // Linhas_Tabela_Copia: the data lines of a query's rows.
    void Linhas_Tabela_Copia(const CopyTable& table, QSqlQuery& rows, QByteArray& text, quint32& checksum);
    QByteArray dataLine(const CopyTable& table, const QSqlQuery& row);
    static QString selectColumns(const CopyTable& table);

    const Database& database_;
    const CopyLayout& layout_;
    QString versionTag_;
    QStringList cutTexts_;
};

} // namespace vora
