#include "shell/ProgramSettings.h"

#include "store/DataFolder.h"

#include <QDir>
#include <QSettings>

namespace vora {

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

} // namespace vora
