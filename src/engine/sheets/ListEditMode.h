#pragma once

#include <QString>

namespace vora {

// The editing mode of a list sheet: browsing the list, adding a row or changing the current
// row. The message service and the field colours read it as its text.
enum class ListEditMode { Grid, Incluir, Alterar };

// "GRID", "INCLUIR" or "ALTERAR".
QString listEditModeText(ListEditMode mode);

} // namespace vora
