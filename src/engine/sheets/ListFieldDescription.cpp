#include "sheets/ListFieldDescription.h"

#include "sheets/DigitMask.h"

namespace vora {

QString ListFieldDescription::qtInputMask() const {
    return DigitMask(mask).qtInputMask();
}

QString ListFieldDescription::display(const QString& stored) const {
    return DigitMask(mask).display(stored);
}

QString ListFieldDescription::stored(const QString& shown) const {
    return DigitMask(mask).stored(shown);
}

} // namespace vora
