#pragma once

#include <QString>
#include <QStringList>

namespace vora {

// The files the import dialog offers: names that, trimmed and upper-cased, read
// "KOVALTER<exercise year>.TXT", end in "ZEL" or ".DEC" (the delivery files the program writes),
// or are 14 digits whose last is 0, 1 or 2.
bool isImportFileName(const QString& name, const QString& exerciseYear);

// The names of the files of a folder that the dialog offers, sorted without regard to case.
QStringList importFileNames(const QString& folder, const QString& exerciseYear);

} // namespace vora
