#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace vora {

// A table read from CSV text (UTF-8, comma separated, double quotes around fields that
// hold commas, quotes or line breaks; the first line names the columns).
struct CsvTable {
    QStringList header;
    QList<QStringList> rows;

    static CsvTable parse(const QByteArray& utf8);
};

} // namespace vora
