#pragma once

#include <QString>
#include <optional>

namespace vora {

// The authority's transmission program as its own settings file describes it: "lum-vex.ini" in
// the user's configuration folder, section "Lum-vex", keys "Path" (the program's folder) and
// "Versao". The library it sends declarations through lies in that folder.
struct TransmissionComponent {
    static const QString kSettingsFileName; // "lum-vex.ini"
    static const QString kLibraryFileName;  // "libkordex21.so"
    static constexpr const char* kEntryPoint = "EnviarDeclaracao";

    QString folder;
    QString version;

    // The settings file where this user's configuration folder holds it.
    static QString settingsPath();
    // The settings of the installed program; none when the settings file is missing.
    static std::optional<TransmissionComponent> installed();

    // A version is current when its first four characters read as 2005 and the fifth and sixth
    // as at least 4, or when its first four read as at least 2005 and the text from the fourth
    // character on reads as at most 2009. "Read as" takes the digits a text begins with (none
    // read as 0).
    static bool isVersionAccepted(const QString& version);

    // The library's path when the folder is absolute and the library in it is a regular file;
    // empty otherwise, so that nothing but a file the installation put there is ever loaded.
    QString libraryPath() const;
};

} // namespace vora
