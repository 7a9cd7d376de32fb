/*
 * Implements the `rows` command, which lists, adds, changes or deletes rows of a list sheet of one
 * declaration. parseRequest turns the arguments into a RowsRequest, or complains and yields
 * nothing. runRows then starts the session, finds the declaration, loads its list-sheet context
 * and builds the sheet's editor. It checks the field names before the editor is opened, and only
 * then hands the request to runAction. Add and change drive the editor as the window would:
 * include or change, type each field, then ok, calling cancel on any refusal. Delete asks the
 * deletion question through the session's message service and deletes only on Yes.
 */
#include "CliContext.h"
#include "Command.h"
#include "DeclarationName.h"
#include "ExitStatus.h"
#include "sheets/ListSheets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace vora::cli {

namespace {

// The action named by the third positional argument; List is also the default a fresh request
// holds.
enum class RowsAction { List, Add, Change, Delete };

// Everything the command line asks for. order is set only for change and delete, and fields keeps
// the pairs in the order given, duplicates included.
struct RowsRequest {
    QString declaration;
    QString sheet;
    RowsAction action = RowsAction::List;
    int order = 0;
    QList<QPair<QString, QString>> fields; // as given, FIELD=VALUE
    bool json = false;
};

// Matching is exact and case-sensitive, so "List" yields nullopt and the caller complains.
std::optional<RowsAction> actionNamed(const QString& name) {
    if (name == QLatin1String("list"))
        return RowsAction::List;
    if (name == QLatin1String("add"))
        return RowsAction::Add;
    if (name == QLatin1String("change"))
        return RowsAction::Change;
    if (name == QLatin1String("delete"))
        return RowsAction::Delete;
    return std::nullopt;
}

// Change and delete act on an existing row, picked by its order number, so they take one more
// argument.
bool needsOrder(RowsAction action) {
    return action == RowsAction::Change || action == RowsAction::Delete;
}

// Only add and change accept FIELD=VALUE pairs; for list and delete any argument left over is
// refused as unexpected.
bool takesFields(RowsAction action) {
    return action == RowsAction::Add || action == RowsAction::Change;
}

std::optional<RowsRequest> parseRequest(CliContext& context, QStringList arguments) {
    RowsRequest request;
    // takeFlag removes --json wherever it stands, so the three positional arguments are counted
    // without it.
    request.json = takeFlag(arguments, QStringLiteral("--json"));
    if (arguments.size() < 3) {
        context.complain(QStringLiteral("uso: rows DECL FICHA list|add|change N|delete N [CAMPO=VALOR...]"));
        return std::nullopt;
    }
    request.declaration = arguments.takeFirst();
    request.sheet = arguments.takeFirst();
    // The code is compared exactly as typed against the sheets that have editable rows.
    if (!listSheetCodes().contains(request.sheet)) {
        context.complain(
            QStringLiteral("ficha sem linhas editáveis: %1 (use 05, 06, 08 ou 09)").arg(request.sheet));
        return std::nullopt;
    }
    const std::optional<RowsAction> action = actionNamed(arguments.takeFirst());
    if (!action) {
        context.complain(QStringLiteral("ação desconhecida (use list, add, change N ou delete N)"));
        return std::nullopt;
    }
    request.action = *action;
    if (needsOrder(request.action)) {
        // One to three digits only: "007" gives 7, while "1000" and "-1" are refused. 0 passes
        // here and is left for moveToOrder to reject.
        static const QRegularExpression digits(QStringLiteral("^\\d{1,3}$"));
        if (arguments.isEmpty() || !digits.match(arguments.constFirst()).hasMatch()) {
            context.complain(QStringLiteral("falta o número de ordem da linha (N)"));
            return std::nullopt;
        }
        request.order = arguments.takeFirst().toInt();
    }
    for (const QString& argument : std::as_const(arguments)) {
        const qsizetype equals = argument.indexOf(u'=');
        // equals is -1 when there is no '=' and 0 for an empty name; both are refused. The value
        // is everything after the first '=', so "A=b=c" gives name A and value "b=c", and "A="
        // gives an empty value.
        if (!takesFields(request.action) || equals <= 0) {
            context.complain(QStringLiteral("argumento inesperado: %1").arg(argument));
            return std::nullopt;
        }
        request.fields.append({argument.left(equals), argument.mid(equals + 1)});
    }
    return request;
}

// The given fields must all be typed fields of the sheet.
bool checkFieldNames(CliContext& context, const ListSheetEditor& sheet, const RowsRequest& request) {
    // Runs before the sheet is opened, so a bad name ends the command as a usage error. The
    // complaint lists every typed column as a hint.
    for (const auto& [name, value] : request.fields) {
        const ListFieldDescription* field = sheet.field(name);
        if (!field || !field->isTyped()) {
            QStringList known;
            for (const ListFieldDescription& definition : sheet.fields())
                if (definition.isTyped())
                    known.append(definition.column);
            context.complain(QStringLiteral("campo desconhecido na ficha %1: %2 (campos: %3)")
                                 .arg(request.sheet, name, known.join(QStringLiteral(", "))));
            return false;
        }
    }
    return true;
}

// With --json each row becomes one object from canonicalRow. Otherwise each row is one
// tab-separated line of cellText in listColumns order, with no heading line.
void printRows(CliContext& context, const ListSheetEditor& sheet, bool json) {
    if (json) {
        QJsonArray rows;
        for (int i = 0; i < sheet.rowCount(); ++i)
            rows.append(QJsonObject::fromVariantMap(sheet.canonicalRow(i)));
        context.out() << QJsonDocument(rows).toJson(QJsonDocument::Indented);
        return;
    }
    const QList<ListColumn> columns = sheet.listColumns();
    for (int i = 0; i < sheet.rowCount(); ++i) {
        QStringList cells;
        for (const ListColumn& column : columns)
            cells.append(sheet.cellText(i, column.column));
        context.out() << cells.join(u'\t') << Qt::endl;
    }
}

// Returns true only when there was a message, after showing it with the sheet's mode and title;
// callers treat true as a refusal.
bool showAndRefuse(CliContext& context, ListSheetEditor& sheet, const std::optional<RowMessage>& message) {
    if (!message)
        return false;
    showRowMessage(context.session().messages(), *message, sheet.modeText(), sheet.title());
    return true;
}

// Types the given values into the detail area in the order the window visits its fields, each
// one entered, typed and left as a user would, so that the same reactions and checks apply.
bool typeFields(CliContext& context, ListSheetEditor& sheet, const RowsRequest& request) {
    // The outer loop runs over the sheet's fields, so the typing order is the sheet's and not the
    // command line's. With fields A then B, "B=2 A=1" types A first. Names match
    // case-insensitively.
    for (const ListFieldDescription& field : sheet.fields()) {
        for (const auto& [name, value] : request.fields) {
            if (field.column.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            // Whether a field is enabled can depend on values typed earlier in this loop.
            if (!sheet.isFieldEnabled(field.column)) {
                context.complain(
                    QStringLiteral("o campo %1 não está habilitado nesta linha").arg(field.column));
                return false;
            }
            // When the sheet has a message for the refused amount, that message is shown;
            // otherwise a generic complaint is given.
            if (!sheet.acceptsValue(field.column, value)) {
                if (!showAndRefuse(context, sheet, sheet.amountRefusal(field.column, value)))
                    context.complain(
                        QStringLiteral("valor não aceito no campo %1: %2").arg(field.column, value));
                return false;
            }
            // Enter, set, then leave, in that order, as the window would; leaving may still refuse
            // the value.
            sheet.enterField(field.column);
            sheet.setField(field.column, value);
            if (showAndRefuse(context, sheet, sheet.leaveField(field.column)))
                return false;
        }
    }
    return true;
}

// On any refusal cancel is called, so the row being edited is dropped rather than left pending.
int writeRow(CliContext& context, ListSheetEditor& sheet, const RowsRequest& request) {
    if (!typeFields(context, sheet, request)) {
        sheet.cancel();
        return Failed;
    }
    // The mode is read before ok, because ok may change it. A message after a write is shown with
    // the new mode, and a refused write with the mode it was tried in.
    const QString mode = sheet.modeText();
    const ListOkOutcome outcome = sheet.ok();
    if (outcome.message)
        showRowMessage(context.session().messages(), *outcome.message,
                       outcome.written ? sheet.modeText() : mode, sheet.title());
    if (!outcome.written) {
        sheet.cancel();
        return Failed;
    }
    return Success;
}

// The row's index comes from its order number. setCurrentIndex failing, as for order 0 or a row
// that does not exist, means the sheet has no such row.
bool moveToOrder(CliContext& context, ListSheetEditor& sheet, int order) {
    if (sheet.setCurrentIndex(sheet.indexOfOrder(order)))
        return true;
    context.complain(QStringLiteral("a ficha %1 não tem a linha %2").arg(sheet.sheetCode()).arg(order));
    return false;
}

int runAction(CliContext& context, ListSheetEditor& sheet, const RowsRequest& request) {
    switch (request.action) {
    case RowsAction::List:
        printRows(context, sheet, request.json);
        return Success;
    case RowsAction::Add:
        // include fails only when the sheet already holds MaxRows rows, as the complaint states.
        if (!sheet.include()) {
            context.complain(QStringLiteral("a ficha %1 já tem %2 linhas")
                                 .arg(sheet.sheetCode())
                                 .arg(ListSheetEditor::MaxRows));
            return Failed;
        }
        return writeRow(context, sheet, request);
    case RowsAction::Change:
        // A refusal from change gives no complaint here.
        if (!moveToOrder(context, sheet, request.order) || !sheet.change())
            return Failed;
        return writeRow(context, sheet, request);
    case RowsAction::Delete: {
        if (!moveToOrder(context, sheet, request.order))
            return Failed;
        // The question goes through the session's message service with the sheet's mode text; any
        // answer but Yes fails without deleting.
        const RowMessage question = ListSheetEditor::deleteQuestion();
        const Answer answer =
            context.session().messages().Mensagem(question.code, question.style, {}, sheet.modeText()).answer;
        if (answer != Answer::Yes)
            return Failed;
        return sheet.deleteCurrent() ? Success : Failed;
    }
    }
    // Reached only for a value outside the four actions.
    return UsageError;
}

} // namespace

// A usage error comes back before any session is started. Each later step that fails returns
// Failed.
int runRows(CliContext& context, QStringList arguments) {
    const std::optional<RowsRequest> request = parseRequest(context, arguments);
    if (!request)
        return UsageError;
    if (!context.startSession())
        return Failed;
    const std::optional<int> key = findDeclaration(context, request->declaration);
    if (!key)
        return Failed;
    const std::optional<ListSheetContext> declaration = ListSheetContext::load(context.database(), *key);
    if (!declaration)
        return Failed;
    std::unique_ptr<ListSheetEditor> sheet =
        createListSheet(request->sheet, context.database(), *declaration);
    if (!sheet) {
        context.complain(QStringLiteral("a declaração não tem a ficha %1").arg(request->sheet));
        return Failed;
    }
    if (!checkFieldNames(context, *sheet, *request))
        return UsageError;
    // The sheet is opened only after the names pass, and before runAction reads its rows or looks
    // up an order.
    sheet->open();
    return runAction(context, *sheet, *request);
}

} // namespace vora::cli
