#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vora::cli {

class CliContext;

// Finds the listable declaration that a command line names: its key (digits, fewer than 14),
// or a CNPJ of 14 digits optionally followed by ":2004"/":2005" (default 2004) and ":R" for
// the rectifying declaration. Says why on standard error and gives nothing when the name is
// malformed, unknown or ambiguous.
std::optional<int> findDeclaration(CliContext& context, const QString& name);

// The keys of every listable declaration (all), or of the named ones, each once, in the order
// named; every name is looked up first, so that a mistyped one gives nothing (already said why).
std::optional<QList<int>> findDeclarations(CliContext& context, bool all, const QStringList& names);

} // namespace vora::cli
