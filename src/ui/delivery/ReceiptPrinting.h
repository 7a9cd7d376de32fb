#pragma once

#include "shell/DialogRunner.h"

class QWidget;

namespace vora {

class Session;
struct ReceiptData;

// Prints a receipt on the printer the user chooses in the system's print dialog, in the
// printing-progress window (report mode 2). Without a printer the user is told so and nothing
// is printed.
void printReceipt(QWidget* parent, Session& session, const ReceiptData& data,
                  const DialogRunner& run = execDialog);

} // namespace vora
