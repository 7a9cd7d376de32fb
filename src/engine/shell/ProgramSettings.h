#pragma once

#include <QByteArray>
#include <QString>

namespace vora {

class DataFolder;

// The few settings a user or an installer may change, kept in "VORA2005.ini" in the data
// folder. Every setting has a default, so a missing file means the defaults.
class ProgramSettings {
public:
    static const QString kFileName;
    static const QString kDefaultWebAddress;

    explicit ProgramSettings(const DataFolder& folder);

    // The authority's home page, opened from the Ajuda menu and the about box.
    QString webAddress() const;
    // The folder of the previous year's database; empty means the default beside the data folder.
    QString previousYearFolder() const;
    // The key that signs and checks the authentication codes of receptions. Every installation
    // has the same built-in key unless the file names another; it is never logged or shown.
    QByteArray authenticationKey() const;
    // The folder where backup copies were last written; empty when none was. Remembering it is
    // a convenience: a data folder that cannot be written keeps the previous one.
    QString lastBackupFolder() const;
    void setLastBackupFolder(const QString& folder) const;

private:
    QString path_;
};

} // namespace vora
