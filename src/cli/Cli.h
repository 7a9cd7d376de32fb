#pragma once

#include <QStringList>
#include <QTextStream>

namespace vora::cli {

// Runs one command line (without the program name); returns the exit status.
int run(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace vora::cli
