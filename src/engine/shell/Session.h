#pragma once

#include "sheets/Dictionary.h"
#include "sheets/SheetList.h"
#include "shell/Clock.h"
#include "shell/ErrorHandler.h"
#include "shell/InstanceLock.h"
#include "shell/MessageService.h"
#include "store/DataFolder.h"
#include "store/Database.h"
#include "store/DeclarationContextHolder.h"

namespace vora {

class Prompter;

// The years of the declarations, read from HEADER when the database opens.
struct DeclarationYears {
    QString calendar; // AnoCalendario
    QString exercise; // AnoExercicio
};

// What one run of the program holds from start-up to shutdown: its data folder and the lock
// on it, the open database and the values read from it, the way to the user (message service
// and error handler), the dictionary caches, the context and sheet list of the open
// declaration (empty until one is opened), and the clock it reads the time of day from.
class Session {
public:
    Session(const DataFolder& folder, Prompter& prompter);

    const DataFolder& folder() const { return folder_; }
    InstanceLock& instanceLock() { return lock_; }
    Database& database() { return database_; }
    const Database& database() const { return database_; }

    const DeclarationYears& years() const { return years_; }
    void setYears(const DeclarationYears& years) { years_ = years; }

    Prompter& prompter() { return prompter_; }
    MessageService& messages() { return messages_; }
    ErrorHandler& errors() { return errors_; }
    DeclarationContextHolder& declaration() { return declaration_; }
    Dictionary& dictionary() { return dictionary_; }
    const Dictionary& dictionary() const { return dictionary_; }
    // The sheets of the open declaration, rebuilt whenever its profile is set or changed.
    SheetList& sheetList() { return sheetList_; }

    const Clock& clock() const { return clock_; }
    void setClock(Clock clock) { clock_ = std::move(clock); }

private:
    DataFolder folder_;
    InstanceLock lock_;
    Database database_;
    DeclarationYears years_;
    Prompter& prompter_;
    MessageService messages_;
    ErrorHandler errors_;
    DeclarationContextHolder declaration_;
    Dictionary dictionary_;
    SheetList sheetList_;
    Clock clock_ = systemTime;
};

} // namespace vora
