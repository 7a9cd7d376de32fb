#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace vora {

// How a field of an import record is read, by its layout line's format code: whether its text
// has the form the code asks, whether its domain is then checked, and the value it stores. Each
// code reads back what the delivery writer writes for it.
struct ImportedField {
    bool known = true;             // the import knows the format code
    bool wellFormed = true;        // the text has the code's form
    bool checksDomain = true;      // the field's domain must accept it too
    bool takesRoom = true;         // it takes its width in the record
    bool takesColumn = true;       // it stands for a column of the table
    std::optional<QVariant> value; // what the column gets; nothing: the column keeps its value
};

// The field of a format code. A field of code 1 must be blank except on the line right after
// the sheet's last stored field.
ImportedField readImportedField(int format, const QString& text, bool afterLastStoredField);

} // namespace vora
