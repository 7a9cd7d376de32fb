#pragma once

#include <QString>
#include <optional>

namespace vora::cli {

class CliContext;

// Starts the session and opens the declaration a command line names, as the main window opens
// one: the dictionary is loaded, the declaration's context and sheet list are set. Says why
// on standard error and gives nothing when the start is refused or the name finds nothing.
std::optional<int> openDeclaration(CliContext& context, const QString& name);

// Opens a declaration already found in a started session (as openDeclaration does after its
// look-up), for commands that work on several; false, saying so, when it is gone.
bool openFoundDeclaration(CliContext& context, int key, const QString& name);

// Whether the open declaration's sheet list holds a sheet.
bool declarationHasSheet(CliContext& context, const QString& sheetCode);

} // namespace vora::cli
