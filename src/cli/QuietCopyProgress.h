#pragma once

#include "backup/CopyProgress.h"

namespace vora::cli {

// The command line shows no progress and has no Cancelar.
class QuietCopyProgress : public CopyProgress {
public:
    void showDeclaration(const DeclarationIdentification&) override {}
    void setStep(int) override {}
    bool takeCancelRequest() override { return false; }
};

} // namespace vora::cli
