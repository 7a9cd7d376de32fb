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
// read-only on a connection of its own. A missing file, or one that cannot be opened, means
// nothing found and shows nothing; a read that fails once the file is open throws
// DatabaseError, so that a read cut short is never taken for "nothing found". A search that
// finds data holds the rows found until Close.
//
// What is copied is judged as if the user typed it: values of the previous year that this
// year's fields refuse (too long for the column, characters the field does not take, a code
// missing from its code table, an invalid CPF, an amount that is not a number) are not copied
// and leave the field empty. Each copy runs in one transaction.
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

    // Types the held registration row's values into sheets 02 and 03 of the new declaration
    // whose context is given (a null value is an empty field), field by field in the windows'
    // order, and stores them; the context takes the company name, legal nature, activity and
    // UF. Then releases the row. Store failures throw DatabaseError and copy nothing.
    void takeOverRegistrationData(const Database& database, DeclarationContext& context);
    // Adds the held asset rows to the new declaration, every column after the first two
    // copied by position; the row identifier is the store's. A type or country code that
    // its code table lacks is left empty with its name. Returns how many rows were added.
    // Store failures throw DatabaseError and add nothing.
    int copyForeignAssets(const Database& database, int newKey);

    // Releases what a search holds when the text is the folder text (the search found data);
    // otherwise does nothing.
    void close(const QString& folderText);

private:
    QString databasePath() const;

    QString folder_;
    QSqlRecord registration_;
    QList<QSqlRecord> assets_;
};

} // namespace vora
