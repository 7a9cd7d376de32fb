#pragma once

#include <QString>
#include <utility>

namespace vora {

// The input mask of a field of digits, written with "9" for a digit and "\" before each
// literal ("999\.999\.999\-99"). Only the digits are stored; the mask is how a field shows and
// takes them. An empty mask stands for a field without one.
class DigitMask {
public:
    DigitMask() = default;
    explicit DigitMask(QString written)
        : written_(std::move(written)) {}

    bool isEmpty() const { return written_.isEmpty(); }
    const QString& written() const { return written_; }
    // How many digits the mask takes.
    int digitPlaces() const;
    // The literal characters, in order.
    QString literals() const;

    // The mask for QLineEdit::setInputMask: a digit that may be left blank for each "9", the
    // literals escaped, "_" as the blank; empty without a mask.
    QString qtInputMask() const;
    // How the mask shows a value ("999-9").
    QString pattern() const;
    // A stored value shown through the mask ("1234" as "123-4"); the value as it is without a
    // mask or when it does not have the mask's digits.
    QString display(const QString& stored) const;
    // The stored form of a shown value: its digits with a mask, else the value as it is.
    QString stored(const QString& shown) const;

private:
    QString written_;
};

} // namespace vora
