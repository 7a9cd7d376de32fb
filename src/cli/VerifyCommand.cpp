#include "CliContext.h"
#include "Command.h"
#include "DeclarationName.h"
#include "ExitStatus.h"
#include "OpenDeclaration.h"
#include "print/PdfFileTarget.h"
#include "print/PrintSurface.h"
#include "print/ReportCancel.h"
#include "verify/PendingIssueReport.h"
#include "verify/PendingIssueVerifier.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vora::cli {

namespace {

struct VerifyRequest {
    QStringList names; // DECL as given; empty with --all
    bool all = false;
    bool json = false;
    QString pdfPath; // --pdf FILE: the printed report of one declaration
};

// What one declaration's verification left in the list.
struct VerifiedDeclaration {
    int key = 0;
    PendingIssueTotals totals;
    QList<PendingIssue> issues;
};

std::optional<VerifyRequest> parseRequest(CliContext& context, QStringList arguments) {
    VerifyRequest request;
    request.json = takeFlag(arguments, QStringLiteral("--json"));
    request.all = takeFlag(arguments, QStringLiteral("--all"));
    const qsizetype pdf = arguments.indexOf(QStringLiteral("--pdf"));
    if (pdf >= 0) {
        if (pdf + 1 >= arguments.size()) {
            context.complain(QStringLiteral("falta o arquivo de --pdf"));
            return std::nullopt;
        }
        request.pdfPath = arguments.takeAt(pdf + 1);
        arguments.removeAt(pdf);
    }
    for (const QString& argument : std::as_const(arguments)) {
        if (argument.startsWith(QLatin1String("--"))) {
            context.complain(QStringLiteral("argumento desconhecido: %1").arg(argument));
            return std::nullopt;
        }
    }
    request.names = arguments;
    if (request.all == !request.names.isEmpty()) {
        context.complain(QStringLiteral("uso: verify DECL... | --all [--json] [--pdf ARQUIVO]"));
        return std::nullopt;
    }
    if (!request.pdfPath.isEmpty() && (request.all || request.names.size() != 1)) {
        context.complain(QStringLiteral("--pdf imprime o relatório de uma só declaração"));
        return std::nullopt;
    }
    return request;
}

QJsonObject toJson(const VerifiedDeclaration& verified) {
    QJsonArray issues;
    for (const PendingIssue& issue : verified.issues) {
        issues.append(QJsonObject{{"code", issue.code},
                                  {"kind", issue.kindCaption()},
                                  {"sheet", issue.sheet},
                                  {"line", issue.line},
                                  {"column", issue.column ? QJsonValue(*issue.column) : QJsonValue()},
                                  {"label", issue.label},
                                  {"text", issue.text}});
    }
    return QJsonObject{
        {"errors", verified.totals.errors}, {"warnings", verified.totals.warnings}, {"issues", issues}};
}

// One line per issue, in the order of the list window, then the counts.
void printText(CliContext& context, const VerifiedDeclaration& verified, bool withHeading) {
    QTextStream& out = context.out();
    if (withHeading)
        out << QStringLiteral("Declaração %1").arg(verified.key) << Qt::endl;
    for (const PendingIssue& issue : verified.issues) {
        out << QStringList{issue.sheet, issue.label, issue.kindCaption(), issue.code, issue.text}.join(u'\t')
            << Qt::endl;
    }
    out << QStringLiteral("Erros: %1\tAvisos: %2").arg(verified.totals.errors).arg(verified.totals.warnings)
        << Qt::endl;
}

// The printed report of the declaration just verified, into a PDF file. Its failures are shown
// with the error icon, which makes the command fail.
void writeReport(CliContext& context, const QString& path, const PendingIssueTotals& totals) {
    PdfFileTarget target(path);
    PrintSurface surface(target);
    ReportCancel cancel;
    printPendingIssueReport(context.session(), surface, totals, cancel);
}

// Failed is worse than errors found, which is worse than success.
int worseOf(int first, int second) {
    const auto rank = [](int status) { return status == Failed ? 2 : status == HasErrors ? 1 : 0; };
    return rank(second) > rank(first) ? second : first;
}

} // namespace

// The pending-issue verification of each declaration named (or of all), each opened as the
// windows open one. Exit status: 3 when any has errors, 2 when any could not be verified.
int runVerify(CliContext& context, QStringList arguments) {
    const std::optional<VerifyRequest> request = parseRequest(context, arguments);
    if (!request)
        return UsageError;
    if (!context.startSession())
        return Failed;
    const std::optional<QList<int>> keys = findDeclarations(context, request->all, request->names);
    if (!keys)
        return Failed;

    PendingIssueVerifier verifier(context.session());
    int status = Success;
    QJsonArray verifiedJson;
    for (const int key : *keys) {
        const QString name = QString::number(key);
        if (!openFoundDeclaration(context, key, name)) {
            status = Failed;
            continue;
        }
        const VerificationOutcome outcome = verifier.Verifica_Pendencias();
        if (!outcome.declarationFound) {
            context.complain(QStringLiteral("declaração não encontrada: %1").arg(name));
            status = Failed;
            continue;
        }
        if (outcome.stopped) {
            context.complain(QStringLiteral("verificação interrompida: %1").arg(name));
            status = Failed;
            continue;
        }
        const VerifiedDeclaration verified{key, outcome.totals, readPendingIssues(context.database())};
        status = worseOf(status, outcome.totals.errors > 0 ? HasErrors : Success);
        if (!request->pdfPath.isEmpty())
            writeReport(context, request->pdfPath, outcome.totals);
        const bool several = request->all || keys->size() > 1;
        if (!request->json) {
            printText(context, verified, several);
        } else if (several) {
            QJsonObject object = toJson(verified);
            object.insert("id", key);
            verifiedJson.append(object);
        } else {
            context.out() << QJsonDocument(toJson(verified)).toJson(QJsonDocument::Indented);
        }
    }
    if (request->json && (request->all || keys->size() > 1))
        context.out() << QJsonDocument(verifiedJson).toJson(QJsonDocument::Indented);
    // A failure shown on the way (a recomputation the store refused) outweighs what was found.
    return context.failureShown() ? Failed : status;
}

} // namespace vora::cli
