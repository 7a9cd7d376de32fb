#include "shell/ProgramSettings.h"

#include "store/DataFolder.h"

#include <QDir>
#include <QSettings>

namespace vora {

namespace {

const QByteArray kBuiltInAuthenticationKey =
    QByteArrayLiteral("VORA2005:recepcao:7d3f9a61c2e84b05a9e1f6b2c8d4e073");
const QString kLastBackupFolderKey = QStringLiteral("CopiaSeguranca/Pasta");

} // namespace

const QString ProgramSettings::kFileName = QStringLiteral("VORA2005.ini");
const QString ProgramSettings::kDefaultWebAddress = QStringLiteral("http://www.zelvanora.gov.br");

ProgramSettings::ProgramSettings(const DataFolder& folder)
    : path_(QDir(folder.path()).filePath(kFileName)) {}

QString ProgramSettings::webAddress() const {
    return QSettings(path_, QSettings::IniFormat)
        .value(QStringLiteral("Internet/Endereco"), kDefaultWebAddress)
        .toString();
}

QString ProgramSettings::previousYearFolder() const {
    return QSettings(path_, QSettings::IniFormat).value(QStringLiteral("AnoAnterior/Pasta")).toString();
}

QByteArray ProgramSettings::authenticationKey() const {
    const QString key =
        QSettings(path_, QSettings::IniFormat).value(QStringLiteral("Recibo/ChaveAutenticacao")).toString();
    return key.isEmpty() ? kBuiltInAuthenticationKey : key.toUtf8();
}

QString ProgramSettings::lastBackupFolder() const {
    return QSettings(path_, QSettings::IniFormat).value(kLastBackupFolderKey).toString();
}

void ProgramSettings::setLastBackupFolder(const QString& folder) const {
    QSettings(path_, QSettings::IniFormat).setValue(kLastBackupFolderKey, folder);
}

} // namespace vora
