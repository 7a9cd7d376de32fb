/*
 * Maps each refusal reason to the Portuguese text shown to the user.
 */
#include "backup/CopyRefusal.h"

namespace vora {

QString copyRefusalText(CopyRefusal refusal) {
    switch (refusal) {
    case CopyRefusal::Damaged:
        return QStringLiteral("danificada (soma de verificação)");
    case CopyRefusal::Malformed:
        return QStringLiteral("danificada (formato inválido)");
    case CopyRefusal::CutShort:
        return QStringLiteral("incompleta");
    case CopyRefusal::OtherVersion:
        return QStringLiteral("de outra versão da base de dados");
    case CopyRefusal::Unreadable:
        return QStringLiteral("ilegível");
    }
    // A value outside the enumeration gets an empty text.
    return {};
}

} // namespace vora
