#pragma once

#include "PrintingWindow.h"
#include "print/DeclarationPrinting.h"

namespace vora {

class Session;

// The print window of the declarations: captioned by the print mode, it prints the request on
// its surface shortly after it appears (each declaration a job of its own) and closes itself.
// Cancelar is noticed where the printing lets pending events run: at its start, before each
// sheet and after the cover header.
class frmMsgImpressao : public PrintingWindow {
    Q_OBJECT

public:
    static constexpr int kStartDelayMilliseconds = 100;

    frmMsgImpressao(Session& session, PrintRequest request, PrintSurface& surface, QWidget* parent = nullptr);
};

} // namespace vora
