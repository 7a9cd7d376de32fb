#pragma once

#include "shell/InstanceLock.h"
#include "store/DataFolder.h"
#include "store/Database.h"

namespace vora {

// The years of the declarations, read from HEADER when the database opens.
struct DeclarationYears {
    QString calendar;  // AnoCalendario
    QString exercise;  // AnoExercicio
};

// What one run of the program holds from start-up to shutdown: its data folder and the lock
// on it, the open database and the values read from it.
class Session {
public:
    explicit Session(const DataFolder& folder);

    const DataFolder& folder() const { return folder_; }
    InstanceLock& instanceLock() { return lock_; }
    Database& database() { return database_; }
    const Database& database() const { return database_; }

    const DeclarationYears& years() const { return years_; }
    void setYears(const DeclarationYears& years) { years_ = years; }

private:
    DataFolder folder_;
    InstanceLock lock_;
    Database database_;
    DeclarationYears years_;
};

} // namespace vora
