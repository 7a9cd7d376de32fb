#include "delivery/TransmissionComponent.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <limits>

namespace vora {

namespace {

const QString kSection = QStringLiteral("Lum-vex");
// The settings are read into 128 characters; anything longer is not a setting of the program.
constexpr int kSettingWidth = 128;

constexpr int kFirstYear = 2005;
constexpr int kFirstRelease = 4;
constexpr int kLastYear = 2009;

// The number the digits at the start of a text make (blanks before them skipped); 0 when the
// text does not begin with a digit. Overlong digit runs read as a number beyond every limit.
qint64 leadingNumber(QStringView text) {
    text = text.trimmed();
    qsizetype digits = 0;
    while (digits < text.size() && text.at(digits).isDigit() && text.at(digits).unicode() < 128)
        ++digits;
    if (digits == 0)
        return 0;
    constexpr qsizetype kMostDigits = 18;
    return digits > kMostDigits ? std::numeric_limits<qint64>::max() : text.left(digits).toLongLong();
}

QString readSetting(const QSettings& settings, const QString& key) {
    return settings.value(kSection + QLatin1Char('/') + key).toString().left(kSettingWidth);
}

} // namespace

const QString TransmissionComponent::kSettingsFileName = QStringLiteral("lum-vex.ini");
const QString TransmissionComponent::kLibraryFileName = QStringLiteral("libkordex21.so");

QString TransmissionComponent::settingsPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(kSettingsFileName);
}

std::optional<TransmissionComponent> TransmissionComponent::installed() {
    const QString path = settingsPath();
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const QSettings settings(path, QSettings::IniFormat);
    return TransmissionComponent{readSetting(settings, QStringLiteral("Path")),
                                 readSetting(settings, QStringLiteral("Versao"))};
}

bool TransmissionComponent::isVersionAccepted(const QString& version) {
    const qint64 year = leadingNumber(QStringView(version).left(4));
    if (year == kFirstYear && leadingNumber(QStringView(version).mid(4, 2)) >= kFirstRelease)
        return true;
    return year >= kFirstYear && leadingNumber(QStringView(version).mid(3)) <= kLastYear;
}

QString TransmissionComponent::libraryPath() const {
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return {};
    // A symbolic link is followed: what it names must be a regular file too.
    const QFileInfo library(QDir(folder).filePath(kLibraryFileName));
    if (!library.isFile())
        return {};
    return library.absoluteFilePath();
}

} // namespace vora
