#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

namespace vora {

class Database;
class DataFolder;
struct DeclarationContext;

// The previous year's database, read for a company new to this one: its registration data
// and its foreign assets. It is an SQLite file with the tables DECLARACAO,
// REPRESENTANTE_RESPONSAVEL and PJ_BENS_EXTERIOR of the same columns as ours, opened
// read-only on a connection of its own. A missing or unreadable file means nothing found and
// shows nothing. A search that finds data holds the rows found until Close.
class PreviousYear {
public:
    static const QString kFolderName;       // "VORA2004"
    static const QString kDatabaseFileName; // "VORA2004.db"

    // The folder "VORA2004" beside the data folder.
    static QString defaultFolder(const DataFolder& dataFolder);

    explicit PreviousYear(const QString& folder);

    const QString& folder() const { return folder_; }
    // The folder as the messages name it: its native path without a final separator.
    QString folderText() const;

    // Holds the registration row (DECLARACAO joined with REPRESENTANTE_RESPONSAVEL) of the
    // CNPJ's chosen declaration. Gives the folder text, or an empty text when none was found.
    QString searchRegistrationData(const QString& cnpj);
    // Holds the foreign-asset rows of the CNPJ's chosen declaration, in the table's order.
    // Gives the folder text, or an empty text when none was found.
    QString searchForeignAssets(const QString& cnpj);

    bool holdsRegistrationData() const { return !registration_.isEmpty(); }
    int heldAssetCount() const { return int(assets_.size()); }

    // Writes the held registration row's columns into the new declaration's DECLARACAO and
    // REPRESENTANTE_RESPONSAVEL rows, each as text (a null value gives an empty text), and
    // copies the company name, legal nature, activity and UF into the context; then
    // releases the row. Store failures throw DatabaseError.
    void takeOverRegistrationData(const Database& database, int newKey, DeclarationContext& context);
    // Adds the held asset rows to the new declaration, every column after the first two
    // copied by position; the row identifier is the store's. Returns how many were added.
    int copyForeignAssets(const Database& database, int newKey);

    // Releases what a search holds when the text is the folder text (the search found data);
    // otherwise does nothing.
    void close(const QString& folderText);

    // The columns taken over, of DECLARACAO and of REPRESENTANTE_RESPONSAVEL.
    static const QStringList& registrationColumns();
    static const QStringList& sheet03Columns();

private:
    QString databasePath() const;

    QString folder_;
    QSqlRecord registration_;
    QList<QSqlRecord> assets_;
};

} // namespace vora
