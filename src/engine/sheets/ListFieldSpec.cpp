#include "sheets/ListFieldSpec.h"

#include "sheets/DigitMask.h"

namespace vora {

QString ListFieldSpec::qtInputMask() const {
    return DigitMask(mask).qtInputMask();
}

QString ListFieldSpec::display(const QString& stored) const {
    return DigitMask(mask).display(stored);
}

QString ListFieldSpec::stored(const QString& shown) const {
    return DigitMask(mask).stored(shown);
}

} // namespace vora
