/*
 * Builds PrintFailure exceptions and shows them to the user. The technical text travels as the
 * runtime_error's what() string, while an empty description marks a printer failure, whose shown
 * text is the fixed kPrinterFailureText. reportPrintFailure logs the technical text, then shows
 * the description with a critical icon.
 */
#include "print/PrintFailure.h"

#include "shell/ErrorHandler.h"
#include "shell/Prompter.h"

namespace vora {

const QString kPrinterFailureText = QStringLiteral("Não foi possível imprimir, verifique a impressora.");
const QString kPrintFailureTitle = QStringLiteral("Atenção!");

PrintFailure::PrintFailure(const QString& description, const QString& technicalText)
    : std::runtime_error(technicalText.toStdString())
    , description_(description) {}

PrintFailure PrintFailure::printer(const QString& technicalText) {
    return PrintFailure(QString(), technicalText);
}

// An empty description given here also counts as a printer failure, because isPrinterFailure tests
// only emptiness.
PrintFailure PrintFailure::withDescription(const QString& description, const QString& technicalText) {
    return PrintFailure(description, technicalText);
}

QString PrintFailure::description() const {
    return isPrinterFailure() ? kPrinterFailureText : description_;
}

void reportPrintFailure(Prompter& prompter, const ErrorHandler& errors, const PrintFailure& failure) {
    errors.log(QStringLiteral("Impressão: ") + failure.technicalText());
    showText(prompter, kPrintFailureTitle, failure.description(), {Buttons::Ok, Icon::Critical});
}

} // namespace vora
