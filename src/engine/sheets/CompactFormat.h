#pragma once

#include <QString>

namespace vora {

// A mask without its separators, used to round computed values and to format values before
// they are stored.
struct CompactFormat {
    QString format;   // the mask's kept characters, in order
    int length = 0;   // length of format
    int decimals = 0; // digits after the decimal point of a numeric format

    bool operator==(const CompactFormat&) const = default;
};

// Drops every comma, blank, backslash, slash, percent sign and hyphen of a display mask, and
// its points too when it is a character mask (led by "@"). A numeric format with a point has
// as many decimals as characters follow the point.
CompactFormat DeriveCompactFormat(const QString& mask);

} // namespace vora
