#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace vora {

// The field a layout line writes for a table value, by the line's format code and width. An
// empty value is a null one or one blank after trimming. Numbers are multiplied as the code
// says and rounded to the nearest whole number, halves away from zero; the codes of signed
// amounts write a negative one as "-" and its absolute value in one digit less. Texts are not
// cut: a longer value makes a longer record, which its length check then refuses.
//
// asIndicator: code 4 writes "1"/"0" (the deposit indicator of sheet 09) instead of a number.
// Nothing for a format code the layout does not know.
std::optional<QString> formatField(int format, const QVariant& value, int width, bool asIndicator = false);

} // namespace vora
