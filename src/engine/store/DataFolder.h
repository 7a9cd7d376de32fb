#pragma once

#include <QString>

namespace vora {

// The folder where the database, the folder "Declaracoes Gravadas" and the folder of the
// automatic copies of the database live. The program itself may be installed read-only: by
// default its data go to the user's data folder; a folder given on the command line wins; a
// database beside the executable makes a portable installation that keeps its data there.
class DataFolder {
public:
    static const QString kDatabaseFileName;
    static const QString kDeliveryFolderName;
    static const QString kAutomaticCopiesFolderName;
    static const QString kLockFileName;
    static const QString kLogFileName;

    // requested: the --data-dir argument, empty when none was given.
    static DataFolder resolve(const QString& requested);
    explicit DataFolder(const QString& path)
        : path_(path) {}

    const QString& path() const { return path_; }
    // Make the data folder, and the folders "Declaracoes Gravadas" and "Copias Automaticas" in
    // it, when missing. They hold partners' CPFs and incomes: a folder made here (and any
    // missing folder above it) is readable by its owner only; folders that exist are left as
    // they are. False when the folder cannot be made.
    bool create() const;
    bool createDeliveryFolder() const;
    bool createAutomaticCopiesFolder() const;

    QString databasePath() const;
    QString deliveryFolder() const;
    QString automaticCopiesFolder() const;
    QString lockPath() const;
    QString logPath() const;

private:
    QString path_;
};

} // namespace vora
