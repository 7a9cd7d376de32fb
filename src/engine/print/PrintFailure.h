#pragma once

#include <QString>
#include <stdexcept>

namespace vora {

class ErrorHandler;
class Prompter;

// A print job that could not go on: the printer refused or stopped it, or the file it was being
// written to could not be written. What the user reads is Portuguese; the technical text goes
// to the log.
class PrintFailure : public std::runtime_error {
public:
    // The printer failed: the user is asked to check it.
    static PrintFailure printer(const QString& technicalText);
    // Any other failure, told by its own description ("Não há espaço em disco ...").
    static PrintFailure withDescription(const QString& description, const QString& technicalText);

    bool isPrinterFailure() const { return description_.isEmpty(); }
    // What the user is shown.
    QString description() const;
    QString technicalText() const { return QString::fromUtf8(what()); }

private:
    PrintFailure(const QString& description, const QString& technicalText);

    QString description_;
};

// The text a printer failure shows.
extern const QString kPrinterFailureText; // "Não foi possível imprimir, verifique a impressora."
extern const QString kPrintFailureTitle;  // "Atenção!"

// Tells the user about a failed print job (error icon, title "Atenção!") and logs its technical text.
void reportPrintFailure(Prompter& prompter, const ErrorHandler& errors, const PrintFailure& failure);

} // namespace vora
