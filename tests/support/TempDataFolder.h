#pragma once

#include "store/DataFolder.h"
#include "store/Database.h"

#include <QTemporaryDir>

namespace vora::test {

// A data folder of its own for one test: a fresh database built from the shipped schema and
// reference data, opened and ready. Removed when the test ends. Throws when the database
// cannot be built, so the test fails saying why.
class TempDataFolder {
public:
    TempDataFolder();

    bool isValid() const { return valid_; }
    DataFolder folder() const { return DataFolder(dir_.path()); }
    Database& database() { return database_; }

    // Inserts a DECLARACAO row with the given columns (others take their defaults) and
    // returns its key.
    int insertDeclaration(const QVariantMap& columns = {});

private:
    QTemporaryDir dir_;
    Database database_;
    bool valid_ = false;
};

} // namespace vora::test
