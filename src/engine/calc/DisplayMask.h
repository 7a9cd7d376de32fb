#pragma once

#include "calc/Amount.h"

#include <QString>
#include <QStringView>

namespace vora {

// Ends the text of a percentage on the screen.
inline const QString kPercentSuffix = QStringLiteral(" %");

// A display mask of the dictionary (or a compact format, which is written the same way),
// read once so that formatting a cell does not read the mask again. Numbers are written in
// the Brazilian form.
//
// - A numeric mask ("###,###,##0.#0", "##0.00%", "###0") writes a value with as many decimals
//   as the mask has characters after its ".", halves away from zero, "." grouping thousands
//   when the mask has a "," and the suffix " %" when it has a "%".
// - A character mask ("@@/@@/@@@@", "@@") puts the characters of the value into its "@"
//   placeholders from the right, the other characters of the mask kept as they are; missing
//   characters become blanks, surplus ones stay in front.
// - An empty mask leaves the value as it is.
class DisplayMask {
public:
    enum class Kind { Empty, Numeric, Character };

    DisplayMask() = default;
    explicit DisplayMask(const QString& mask);

    const QString& text() const { return mask_; }
    Kind kind() const { return kind_; }
    int decimals() const { return decimals_; }
    bool isNumeric() const { return kind_ == Kind::Numeric; }
    // Led by "@".
    bool isCharacter() const { return kind_ == Kind::Character; }
    // Holds "%".
    bool isPercent() const { return percent_; }
    // "@@/@@/@@@@" (a date dd/mm/yyyy) or led by "@@/@@/" (a day and month).
    bool isDate() const { return date_; }
    bool isFullDate() const { return fullDate_; }
    bool isDayMonth() const { return date_ && !fullDate_; }

    // The value text written with the mask. A numeric mask reads the text as a Brazilian
    // number; an empty text stays empty and a text that is not a number is returned as it is.
    QString format(QStringView value) const;
    // An amount written with a numeric mask; with another mask, its shortest text formatted.
    QString format(Amount value) const;

    static const QString FullDateMask; // "@@/@@/@@@@"
    static const QString DayMonthMask; // "@@/@@/"

private:
    QString formatCharacters(QStringView value) const;

    QString mask_;
    Kind kind_ = Kind::Empty;
    int decimals_ = 0;
    bool grouping_ = false;
    bool percent_ = false;
    bool date_ = false;
    bool fullDate_ = false;
};

} // namespace vora
