#pragma once

#include "store/DeclarationIdentification.h"

namespace vora {

// What the progress window of backup and restore shows, and its Cancelar. The engine calls it;
// the window and the command line implement it.
class CopyProgress {
public:
    virtual ~CopyProgress() = default;
    // The declaration being copied or restored (name, CNPJ grouped, year by situation, type).
    virtual void showDeclaration(const DeclarationIdentification& declaration) = 0;
    // The bar: the number of the table being written or read (1..11), 99 at the end.
    virtual void setStep(int step) = 0;
    // Lets pending events run; true once after Cancelar was pressed (the request is taken: it
    // abandons the current declaration only).
    virtual bool takeCancelRequest() = 0;
};

} // namespace vora
