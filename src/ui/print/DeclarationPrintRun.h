#pragma once

#include "print/DeclarationPrinting.h"
#include "shell/DialogRunner.h"

class QWidget;

namespace vora {

class Session;

// Prints a request in frmMsgImpressao: on the printer chosen in the system's print dialog or,
// without a printer and when the user accepts, on the PDF file chosen in a file dialog. The
// dialogs are run by `run`.
void printDeclarations(QWidget* parent, Session& session, const PrintRequest& request,
                       const DialogRunner& run);

// Shows the pages of a request in the print preview, from which the user prints them or saves
// them as a PDF file. Each declaration is a job of its own, so each has a preview of its own,
// one after the other.
void previewDeclarations(QWidget* parent, Session& session, const PrintRequest& request,
                         const DialogRunner& run);

// The caption of the preview of the declaration at `index` (from 0) of `count`.
QString previewCaption(int index, int count);

} // namespace vora
