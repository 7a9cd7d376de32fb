#pragma once

#include "import/ImportIssue.h"
#include "store/DeclarationIdentification.h"

#include <QList>

namespace vora {

class PrintSurface;
class ReportCancel;
class Session;

// The "RELAÇÃO DE ERROS DA IMPORTAÇÃO DO VORA 2005": the rows of the import error list by sheet,
// a block each, under a page header with the imported declaration's identification; the first
// page also tells what an error means and how many there are. A block that would start below
// row 54 goes to the next page.
class ImportErrorReport {
public:
    static constexpr int kLastRow = 54;
    static constexpr int kMessageWidth = 70;
    static constexpr int kCompanyNameWidth = 54;

    ImportErrorReport(Session& session, PrintSurface& surface, const DeclarationIdentification& declaration,
                      ReportCancel& cancel);

    // Prints the report on the surface's job and ends it. Without rows message 000110 is shown
    // and the job abandoned, so nothing is printed. The first print failure is shown and stops
    // the report (the job abandoned and the cancel flag raised); a read of the rows that fails is
    // told by its cause and repeated on Retry; a raised flag stops the report at its next test.
    // True when the whole report reached the device.
    bool Impr_Importacao();

    // The rows in the order they are printed: by sheet number, then as the list shows them.
    static QList<ImportIssue> inPrintOrder(QList<ImportIssue> issues);

private:
    bool readRows();
    void printRows();
    void CabecVerifPend();
    void printLegend();
    void printRow(const ImportIssue& issue);
    void printAt(qreal column, const QString& text);
    void printLineAt(qreal column, const QString& text);
    void printLineRightAligned(const QString& text);
    qreal centredColumn(const QString& text) const;
    void rule();

    Session& session_;
    PrintSurface& surface_;
    DeclarationIdentification declaration_;
    ReportCancel& cancel_;
    QList<ImportIssue> rows_;
    int errors_ = 0;
    int page_ = 1;
};

// Prints the import error report on a surface whose job has not started yet.
bool printImportErrorReport(Session& session, PrintSurface& surface,
                            const DeclarationIdentification& declaration, ReportCancel& cancel);

} // namespace vora
