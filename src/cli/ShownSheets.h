#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

namespace vora::cli {

class CliContext;

// One sheet of the open declaration as `show` gives it: its values for other software and
// the text a reader sees.
struct ShownSheet {
    QString code;
    QJsonValue json; // grid sheets: periods of items; list sheets: rows; 02/03: columns
    QString text;    // a heading line, then the sheet's lines
};

// Every sheet of the open declaration's sheet list that holds data, in list order. Sheet 01
// repeats the identification and is left out.
QList<ShownSheet> shownSheets(CliContext& context);

} // namespace vora::cli
