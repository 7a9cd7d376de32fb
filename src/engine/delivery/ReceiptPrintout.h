#pragma once

#include "delivery/ReceiptData.h"

#include <QString>

namespace vora {

class Database;
class ErrorHandler;
class PrintSurface;
class Prompter;
class ReportCancel;

// The delivery receipt of one declaration, on one page: the identification, the yearly values,
// the monthly revenue and Simples table, the statement, the representative and the receipt
// block with the receipt number (and, for a transmitted declaration, the reception).
class ReceiptPrintout {
public:
    // The names of the agreements' first months come from the month table of the database.
    ReceiptPrintout(const ReceiptData& data, const Database& database);
    ReceiptPrintout(const ReceiptData& data, const QString& stateMonthName,
                    const QString& municipalMonthName);

    // Prints the page on a started job; the caller ends the job.
    void print(PrintSurface& surface) const;
    // The whole job: begun, the page printed, ended. A device failure is told to the user (and
    // logged) and the job abandoned. False then, or when the job was cancelled before it ended.
    bool printJob(PrintSurface& surface, Prompter& prompter, const ErrorHandler& errors,
                  const ReportCancel& cancel) const;

private:
    void printTitle(PrintSurface& surface) const;
    void printIdentification(PrintSurface& surface) const;
    void printProfile(PrintSurface& surface) const;
    void printYearlyValues(PrintSurface& surface) const;
    void printMonthlyTable(PrintSurface& surface) const;
    void printFine(PrintSurface& surface) const;
    void printStatement(PrintSurface& surface) const;
    void printRepresentative(PrintSurface& surface) const;
    void printReceiptBlock(PrintSurface& surface) const;

    const ReceiptData& data_;
    QString stateMonthName_;
    QString municipalMonthName_;
};

} // namespace vora
