#include "sheets/ListEditMode.h"

namespace vora {

QString listEditModeText(ListEditMode mode) {
    switch (mode) {
    case ListEditMode::Incluir:
        return QStringLiteral("INCLUIR");
    case ListEditMode::Alterar:
        return QStringLiteral("ALTERAR");
    case ListEditMode::Grid:
        break;
    }
    return QStringLiteral("GRID");
}

} // namespace vora
