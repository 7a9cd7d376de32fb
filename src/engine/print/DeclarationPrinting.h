#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vora {

class PrintSurface;
class ReportCancel;
class Session;

// What the print window was opened for.
enum class PrintMode { CurrentSheet, WholeDeclarations, ChosenFolders };

// The print window's caption: "Imprimir Ficha", "Imprimir Declaração", "Imprimir Pasta".
QString printWindowCaption(PrintMode mode);

struct PrintRequest {
    PrintMode mode = PrintMode::WholeDeclarations;
    QList<int> keys;      // declarations in the order chosen (CurrentSheet: the open one alone)
    QStringList folders;  // ChosenFolders: folder names in folder order
    QString currentSheet; // CurrentSheet: the code of the sheet on screen ("04A", ...)
};

// The print driver and the sheet layouts.
class DeclarationPrinter {
public:
    // cancel: the print-cancel flag the print window raises; letEventsRun: run where the user's
    // Cancelar is taken (start, before each sheet entry, after the cover header); empty on the
    // command line.
    DeclarationPrinter(Session& session, ReportCancel& cancel, std::function<void()> letEventsRun = {});

    // Every declaration of the request as a print job of its own on the surface (begun, then
    // ended, or abandoned when cancelled), page numbering from 1 per declaration. Failures are
    // told through the session's prompter ("Atenção!", error icon) and the printing goes on with
    // what follows.
    void print(const PrintRequest& request, PrintSurface& surface);

private:
    void printDeclaration(int key, const PrintRequest& request, PrintSurface& surface);
    void letEventsRun();

    Session& session_;
    ReportCancel& cancel_;
    std::function<void()> letEventsRun_;
};

} // namespace vora
