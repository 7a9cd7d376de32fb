#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vora {

// The two fonts the windows draw with. Each is the named family when installed, otherwise
// the platform's general font, otherwise its fixed-pitch font.
struct ScreenFonts {
    QString arial;
    QString sansSerif;

    // Empty when no usable font exists at all.
    static std::optional<ScreenFonts> find(const QStringList& installedFamilies, const QString& generalFamily,
                                           const QString& fixedFamily);
    // Asks the platform (needs a running GUI application).
    static std::optional<ScreenFonts> findInstalled();

    // The message shown when a font cannot be had; the name is quoted in it.
    static QString missingFontMessage(const QString& family);
};

} // namespace vora
