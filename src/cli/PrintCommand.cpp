#include "CliContext.h"
#include "Command.h"
#include "ExitStatus.h"
#include "OpenDeclaration.h"
#include "print/DeclarationPrinting.h"
#include "print/PdfFileTarget.h"
#include "print/PrintSurface.h"
#include "print/ReportCancel.h"
#include "shell/Session.h"

#include <optional>

namespace vora::cli {

namespace {

const QString kPrintUsage =
    QStringLiteral("uso: print DECL [--sheet FICHA | --folder PASTA] --pdf SAIDA.pdf");

struct PrintArguments {
    QString declaration;
    QString sheet;
    QString folder;
    QString pdfPath;
};

// Takes "--option VALUE" out of the arguments; false when the option is there without a value.
bool takeOption(QStringList& arguments, const QString& option, QString& value) {
    const qsizetype at = arguments.indexOf(option);
    if (at < 0)
        return true;
    if (at + 1 >= arguments.size())
        return false;
    value = arguments.takeAt(at + 1);
    arguments.removeAt(at);
    return true;
}

std::optional<PrintArguments> parseArguments(QStringList arguments) {
    PrintArguments parsed;
    if (!takeOption(arguments, QStringLiteral("--sheet"), parsed.sheet) ||
        !takeOption(arguments, QStringLiteral("--folder"), parsed.folder) ||
        !takeOption(arguments, QStringLiteral("--pdf"), parsed.pdfPath))
        return std::nullopt;
    if (arguments.size() != 1 || arguments.constFirst().startsWith(QLatin1String("--")) ||
        parsed.pdfPath.isEmpty() || (!parsed.sheet.isEmpty() && !parsed.folder.isEmpty()))
        return std::nullopt;
    parsed.declaration = arguments.constFirst();
    return parsed;
}

bool hasFolder(const SheetList& sheets, const QString& folder) {
    for (const SheetListEntry& entry : sheets) {
        if (entry.folder.trimmed().compare(folder.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The request of the print window for what the command line names.
std::optional<PrintRequest> requestFor(CliContext& context, const PrintArguments& arguments, int key) {
    PrintRequest request;
    request.keys = {key};
    if (!arguments.sheet.isEmpty()) {
        if (!declarationHasSheet(context, arguments.sheet)) {
            context.complain(QStringLiteral("a declaração não tem a ficha %1").arg(arguments.sheet));
            return std::nullopt;
        }
        request.mode = PrintMode::CurrentSheet;
        request.currentSheet = arguments.sheet;
    } else if (!arguments.folder.isEmpty()) {
        if (!hasFolder(context.session().sheetList(), arguments.folder)) {
            context.complain(QStringLiteral("a declaração não tem a pasta %1").arg(arguments.folder));
            return std::nullopt;
        }
        request.mode = PrintMode::ChosenFolders;
        request.folders = {arguments.folder};
    }
    return request;
}

} // namespace

// print DECL [--sheet CODE | --folder NAME] --pdf OUT.pdf: the sheet, the folder or the whole
// declaration printed into a PDF file, as the print window prints it. A failure shown on the
// way (a sheet that could not be read, the file that could not be written) fails the command.
int runPrint(CliContext& context, QStringList arguments) {
    const std::optional<PrintArguments> parsed = parseArguments(arguments);
    if (!parsed) {
        context.complain(kPrintUsage);
        return UsageError;
    }
    const std::optional<int> key = openDeclaration(context, parsed->declaration);
    if (!key)
        return Failed;
    const std::optional<PrintRequest> request = requestFor(context, *parsed, *key);
    if (!request)
        return Failed;
    PdfFileTarget target(parsed->pdfPath);
    PrintSurface surface(target);
    ReportCancel cancel;
    DeclarationPrinter(context.session(), cancel).print(*request, surface);
    return context.failureShown() ? Failed : Success;
}

} // namespace vora::cli
