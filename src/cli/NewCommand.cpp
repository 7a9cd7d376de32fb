/*
 * Runs the new command, which creates a declaration as the new-declaration window would. runNew
 * parses the options into NewOptions before any session starts. createDeclaration checks them
 * against the session's code tables and turns them into NewDeclarationFields. It replays the
 * window's field checks in order through the session's message service, checks the convênio months
 * against the period, and asks NewDeclaration to confirm. Any comparison dialog is put to the
 * session's prompter, and the created key is printed as text or JSON.
 */
#include "CliContext.h"
#include "Command.h"
#include "ExitStatus.h"
#include "shell/ProgramSettings.h"
#include "store/ListSources.h"
#include "store/NewDeclaration.h"
#include "store/NewDeclarationFields.h"
#include "store/NewDeclarationRules.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlRecord>
#include <optional>

namespace vora::cli {

namespace {

using Kind = NewDeclarationOutcome::Kind;

// Printed after the specific complaint whenever option parsing fails.
const QString kNewUsage = QStringLiteral(
    "uso: new --cnpj CNPJ --enquadramento 1|2 [--year 2004|2005] [--event N --event-date ddmm] "
    "[--retificadora --recibo NNNNNNNNNNNN] [--inicio ddmm] [--exclusao ddmm] [--ativos-exterior] [--refis] "
    "[--paes] [--ipi] [--majorados] [--icms [--convenio-estado MM [--limite-estado]]] "
    "[--iss [--convenio-municipio MM [--limite-municipio]]] [--json]");

// The options of the command as typed, before they become the dialog's fields.
struct NewOptions {
    QString cnpj;
    // 2004 is the default. 2005 selects the special situation and requires --event and
    // --event-date.
    QString year = QStringLiteral("2004");
    QString event;
    QString eventDate;
    bool rectifying = false;
    QString receipt;
    QString start = QStringLiteral("0101");
    QString sizeClassification;
    // Unset means the option was not given, which fieldsOf maps to an unticked box; an explicitly
    // given empty value still ticks it.
    std::optional<QString> exclusionDate;
    bool foreignAssets = false;
    bool refis = false;
    bool paes = false;
    bool ipi = false;
    bool majorated = false;
    bool icms = false;
    std::optional<QString> stateAgreementMonth;
    bool stateAgreementLimit = false;
    bool iss = false;
    std::optional<QString> municipalAgreementMonth;
    bool municipalAgreementLimit = false;
    bool json = false;
};

// Digits of a value typed with or without its mask ("12.345.678/0001-95", "3006", "30/06").
QString digitsOf(const QString& typed) {
    // Dots, slashes, hyphens and whitespace are removed; letters and any other characters stay, so
    // the result may hold more than digits.
    QString digits = typed;
    return digits.remove(QRegularExpression(QStringLiteral("[./\\-\\s]")));
}

// Reads the options; says what is wrong and gives nothing on a usage error.
std::optional<NewOptions> parseOptions(CliContext& context, const QStringList& arguments) {
    NewOptions options;
    // Each flag points at the NewOptions member it sets. A flag can only set true, so repeating it
    // changes nothing.
    const QHash<QString, bool*> flags{
        {QStringLiteral("--retificadora"), &options.rectifying},
        {QStringLiteral("--ativos-exterior"), &options.foreignAssets},
        {QStringLiteral("--refis"), &options.refis},
        {QStringLiteral("--paes"), &options.paes},
        {QStringLiteral("--ipi"), &options.ipi},
        {QStringLiteral("--majorados"), &options.majorated},
        {QStringLiteral("--icms"), &options.icms},
        {QStringLiteral("--limite-estado"), &options.stateAgreementLimit},
        {QStringLiteral("--iss"), &options.iss},
        {QStringLiteral("--limite-municipio"), &options.municipalAgreementLimit},
        {QStringLiteral("--json"), &options.json},
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString name = arguments.at(i);
        std::optional<QString> inlineValue;
        // Only "--" names are split at the first "=": "--year=2005" gives name --year and value
        // 2005, and any later "=" stays in the value.
        if (name.startsWith(QLatin1String("--")) && name.contains(u'=')) {
            inlineValue = name.section(u'=', 1);
            name = name.section(u'=', 0, 0);
        }
        // Flags are looked up before value options, so a flag written as "--json=x" is set and the
        // "x" is ignored.
        if (bool* flag = flags.value(name)) {
            *flag = true;
            continue;
        }
        // Gives the inline value if there is one, otherwise the next argument, advancing i past
        // it. Nothing comes back when the name is last.
        const auto value = [&]() -> std::optional<QString> {
            if (inlineValue)
                return inlineValue;
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments.at(++i);
        };
        QString* target = nullptr;
        std::optional<QString>* optionalTarget = nullptr;
        // A value option given twice keeps its last value. The three optional ones record that
        // they were given at all.
        if (name == QLatin1String("--cnpj"))
            target = &options.cnpj;
        else if (name == QLatin1String("--year"))
            target = &options.year;
        else if (name == QLatin1String("--event"))
            target = &options.event;
        else if (name == QLatin1String("--event-date"))
            target = &options.eventDate;
        else if (name == QLatin1String("--recibo"))
            target = &options.receipt;
        else if (name == QLatin1String("--inicio"))
            target = &options.start;
        else if (name == QLatin1String("--enquadramento"))
            target = &options.sizeClassification;
        else if (name == QLatin1String("--exclusao"))
            optionalTarget = &options.exclusionDate;
        else if (name == QLatin1String("--convenio-estado"))
            optionalTarget = &options.stateAgreementMonth;
        else if (name == QLatin1String("--convenio-municipio"))
            optionalTarget = &options.municipalAgreementMonth;
        // Any other argument, positional ones included, is refused by its full text, including any
        // "=value".
        if (!target && !optionalTarget) {
            context.complain(QStringLiteral("argumento desconhecido: %1").arg(arguments.at(i)));
            return std::nullopt;
        }
        // value() runs only once the name is known, so an unknown name never consumes the argument
        // after it.
        const std::optional<QString> given = value();
        if (!given) {
            context.complain(QStringLiteral("falta o valor de %1").arg(name));
            return std::nullopt;
        }
        if (target)
            *target = *given;
        else
            *optionalTarget = *given;
    }
    return options;
}

// Returns the first problem found, or empty when there is none. Events and sizes are the trimmed,
// sorted codes from codesOf, and the fixed order of checks means one message at a time.
QString problemOf(const NewOptions& options, const QStringList& events, const QStringList& sizes) {
    if (options.cnpj.isEmpty())
        return QStringLiteral("falta --cnpj");
    if (options.year != QLatin1String("2004") && options.year != QLatin1String("2005"))
        return QStringLiteral("--year deve ser 2004 ou 2005");
    const bool special = options.year == QLatin1String("2005");
    if (special && (options.event.isEmpty() || options.eventDate.isEmpty()))
        return QStringLiteral("com --year 2005 informe --event e --event-date");
    if (!special && (!options.event.isEmpty() || !options.eventDate.isEmpty()))
        return QStringLiteral("--event e --event-date só valem com --year 2005");
    // The code "0" is refused even when the table holds it. The message lists the sorted codes
    // from the second on.
    if (special && (!events.contains(options.event) || options.event == QLatin1String("0")))
        return QStringLiteral("--event deve ser um dos códigos de situação especial: %1")
            .arg(events.mid(1).join(QLatin1String(", ")));
    // Both or neither: --retificadora without --recibo compares true with false and fails, and so
    // does --recibo alone.
    if (options.rectifying != !options.receipt.isEmpty())
        return QStringLiteral("--retificadora e --recibo andam juntos");
    if (!sizes.contains(options.sizeClassification) || options.sizeClassification == QLatin1String("0"))
        return QStringLiteral("--enquadramento deve ser %1").arg(sizes.mid(1).join(QLatin1String(" ou ")));
    // Each sub-option needs its parent: a convênio month needs its tax, and a limit needs its
    // convênio month.
    if (options.stateAgreementMonth && !options.icms)
        return QStringLiteral("--convenio-estado exige --icms");
    if (options.stateAgreementLimit && !options.stateAgreementMonth)
        return QStringLiteral("--limite-estado exige --convenio-estado");
    if (options.municipalAgreementMonth && !options.iss)
        return QStringLiteral("--convenio-municipio exige --iss");
    if (options.municipalAgreementLimit && !options.municipalAgreementMonth)
        return QStringLiteral("--limite-municipio exige --convenio-municipio");
    return {};
}

// Each code is trimmed and the list sorted, so problemOf's membership tests and listed codes do
// not depend on padding or row order.
QStringList codesOf(const Database& database, const QString& table, const QString& column) {
    QStringList codes;
    for (const QSqlRecord& row : ListSources(database).codeTable(table))
        codes.append(row.value(column).toString().trimmed());
    codes.sort();
    return codes;
}

// The 10 characters of the CNPJ field, as the field takes the CNPJ typed or pasted whole; a CNPJ
// the field refuses gives no entry.
QString cnpjEntryOf(const QString& typed) {
    return NewDeclarationRules::typeCnpj(digitsOf(typed)).entry;
}

// Event and event date are copied only for 2005 and stay empty otherwise. Absent convênio months
// become "00", and an absent exclusion date becomes empty.
NewDeclarationFields fieldsOf(const NewOptions& options) {
    NewDeclarationFields fields;
    fields.cnpjEntry = cnpjEntryOf(options.cnpj);
    fields.specialSituation = options.year == QLatin1String("2005");
    if (fields.specialSituation) {
        fields.event = options.event;
        fields.eventDate = digitsOf(options.eventDate);
    }
    fields.rectifying = options.rectifying;
    fields.receipt = digitsOf(options.receipt);
    fields.periodStart = digitsOf(options.start);
    fields.sizeClassification = options.sizeClassification;
    fields.exclusion = options.exclusionDate.has_value();
    fields.exclusionDate = digitsOf(options.exclusionDate.value_or(QString()));
    fields.foreignAssets = options.foreignAssets;
    fields.refis = options.refis;
    fields.paes = options.paes;
    fields.ipi = options.ipi;
    fields.majoratedPercentages = options.majorated;
    fields.icms = options.icms;
    fields.stateAgreement = options.stateAgreementMonth.has_value();
    fields.stateAgreementStartMonth = options.stateAgreementMonth.value_or(QStringLiteral("00"));
    fields.stateAgreementLimit = options.stateAgreementLimit;
    fields.iss = options.iss;
    fields.municipalAgreement = options.municipalAgreementMonth.has_value();
    fields.municipalAgreementStartMonth = options.municipalAgreementMonth.value_or(QStringLiteral("00"));
    fields.municipalAgreementLimit = options.municipalAgreementLimit;
    return fields;
}

// A convênio month must be one the window's list offers: a month of the period.
QString monthProblem(const Database& database, const NewDeclarationFields& fields,
                     const DeclarationYears& years) {
    // The profile gives the period's first and last months, and monthsOfPeriod lists the months
    // between them. "00" is dropped so it never counts as a month of the period.
    const DeclarationContext profile = NewDeclarationRules::buildProfile(fields, years);
    QStringList months;
    for (const QSqlRecord& row : ListSources(database).monthsOfPeriod(profile.firstMonth, profile.lastMonth))
        months.append(row.value(QStringLiteral("In_Mes")).toString().trimmed());
    months.removeAll(QStringLiteral("00"));
    // A convênio not chosen passes. Otherwise its month must be listed: with a period of "01" to
    // "06", "09" fails and the message names those six months.
    const auto check = [&](bool agreement, const QString& month, const QString& option) -> QString {
        if (!agreement || months.contains(month))
            return {};
        return QStringLiteral("%1 deve ser um mês do período: %2")
            .arg(option, months.join(QLatin1String(", ")));
    };
    const QString state =
        check(fields.stateAgreement, fields.stateAgreementStartMonth, QStringLiteral("--convenio-estado"));
    // The state convênio is checked first, and the municipal one only when the state one passes,
    // so at most one message comes back.
    return state.isEmpty() ? check(fields.municipalAgreement, fields.municipalAgreementStartMonth,
                                   QStringLiteral("--convenio-municipio"))
                           : state;
}

// The messages the window shows when its fields are filled in their order, each field checked
// against the fields before it: the first refusal ends the command; the notices of the period
// start, the exclusion and the foreign assets are shown as the user would see them.
bool passesFieldChecks(Session& session, const NewDeclarationFields& fields) {
    const DeclarationYears& years = session.years();
    MessageService& messages = session.messages();
    // Shows a non-empty message and says whether filling may go on: an empty message, or any icon
    // other than Critical, lets it continue.
    const auto shown = [&](const NewDeclarationMessage& message) {
        if (!message.isEmpty())
            messages.Mensagem(message.code, message.style);
        return message.isEmpty() || message.style.icon != Icon::Critical;
    };

    // typed starts blank and is filled in the window's order, so each check sees only the fields
    // set before it while later ones keep their defaults.
    NewDeclarationFields typed;
    typed.cnpjEntry = fields.cnpjEntry;
    if (!shown(NewDeclarationRules::checkCnpjEntry(typed.cnpjEntry)))
        return false;
    typed.chooseYear(fields.specialSituation);
    typed.event = fields.event;
    typed.eventDate = fields.eventDate;
    if (!shown(NewDeclarationRules::checkEventDate(typed, years)))
        return false;
    typed.rectifying = fields.rectifying;
    typed.receipt = fields.receipt;
    if (!shown(NewDeclarationRules::checkReceipt(typed.receipt)))
        return false;
    typed.periodStart = fields.periodStart;
    if (!shown(NewDeclarationRules::checkPeriodStart(typed, years)))
        return false;
    // Notices are shown but their result is ignored; only the checks can stop the command.
    shown(NewDeclarationRules::periodStartNotice(typed));
    typed.sizeClassification = fields.sizeClassification;
    typed.exclusion = fields.exclusion;
    // The exclusion notice appears only when --exclusao was given.
    if (typed.exclusion)
        shown(NewDeclarationRules::exclusionTickedNotice(typed.specialSituation));
    typed.exclusionDate = fields.exclusionDate;
    if (!shown(NewDeclarationRules::checkExclusionDate(typed, years)))
        return false;
    if (fields.foreignAssets)
        shown(NewDeclarationRules::foreignAssetsNotice());
    // Whatever the order, the fields together must pass the checks as Ok finds them.
    return shown(NewDeclarationRules::firstRefusal(fields, years));
}

// The comparison dialog as a question to the script: its first message's code, the whole
// dialog as text, and the buttons Abrir, Incluir or Alterar, Cancelar.
ComparisonAnswer askComparison(Prompter& prompter, const NewDeclarationComparison& comparison) {
    // Builds the dialog as plain text: the top text and CNPJ line, then each column as a blank
    // line, a title with its heading in parentheses and its lines indented two spaces, then the
    // bottom text.
    QStringList text{comparison.topText, comparison.cnpjLine};
    const auto column = [&](const QString& title, const QString& heading, const QStringList& lines) {
        text.append(QString());
        text.append(title + QStringLiteral(" (") + heading + QLatin1Char(')'));
        for (const QString& line : lines)
            text.append(QStringLiteral("  ") + line);
    };
    column(QStringLiteral("Nova Declaração"), comparison.newHeading, comparison.newLines);
    column(QStringLiteral("Declaração Existente"), comparison.existingHeading, comparison.existingLines);
    text.append(QString());
    text.append(comparison.bottomText);

    Prompt prompt;
    prompt.code = comparison.topCode;
    prompt.title = NewDeclaration::kTitle;
    prompt.text = text.join(u'\n');
    // A middle caption containing "Incluir" offers Abrir, Incluir, Cancelar. Any other caption
    // offers Abrir, Alterar, Cancelar.
    const bool include = comparison.middleButton.contains(QLatin1String("Incluir"));
    prompt.style = {include ? Buttons::OpenIncludeCancel : Buttons::OpenChangeCancel, Icon::None};
    // Include and Change both mean the middle button. Any other answer counts as Cancelar.
    switch (prompter.ask(prompt)) {
    case Answer::Open:
        return ComparisonAnswer::Open;
    case Answer::Include:
    case Answer::Change:
        return ComparisonAnswer::Middle;
    default:
        return ComparisonAnswer::Cancel;
    }
}

// The command proper, once the session runs; store failures throw DatabaseError.
int createDeclaration(CliContext& context, const NewOptions& options) {
    Session& session = context.session();
    // Option combinations are checked against the code tables before any message is shown. A
    // problem here is a usage error, not a failure.
    const QString problem = problemOf(
        options, codesOf(session.database(), QStringLiteral("CB_SITUACAO"), QStringLiteral("In_Situacao")),
        codesOf(session.database(), QStringLiteral("CB_ENQUADRAMENTO"), QStringLiteral("In_Enquadramento")));
    if (!problem.isEmpty()) {
        context.complain(problem);
        return UsageError;
    }
    // The dictionary is loaded only when no sheets are held yet.
    if (session.dictionary().sheets().isEmpty())
        session.dictionary().LoadDictionary();

    session.messages().setOperationTitle(NewDeclaration::kTitle);
    // The dialog's CNPJ field says why it does not take a CNPJ typed or pasted into it.
    if (const NewDeclarationMessage refusal = NewDeclarationRules::typeCnpj(digitsOf(options.cnpj)).refusal;
        !refusal.isEmpty()) {
        session.messages().Mensagem(refusal.code, refusal.style);
        return Failed;
    }
    const NewDeclarationFields fields = fieldsOf(options);
    // Refusals were already shown through the message service, so no complaint is added here.
    if (!passesFieldChecks(session, fields))
        return Failed;
    // A convênio month outside the period is a usage error naming the allowed months. It is
    // checked only after the field checks pass.
    if (const QString month = monthProblem(session.database(), fields, session.years()); !month.isEmpty()) {
        context.complain(month);
        return UsageError;
    }
    // A final check of all the fields together before confirm is called. A refusal here gets only
    // this generic message.
    if (!NewDeclarationRules::canConfirm(fields, session.years())) {
        context.complain(QStringLiteral("os dados informados não permitem confirmar a declaração"));
        return Failed;
    }

    NewDeclaration newDeclaration(session);
    // The previous-year folder from the program settings is passed on only when it is set.
    const QString previousYearFolder = ProgramSettings(session.folder()).previousYearFolder();
    if (!previousYearFolder.isEmpty())
        newDeclaration.setPreviousYearFolder(previousYearFolder);
    const NewDeclarationOutcome outcome =
        newDeclaration.confirm(fields, [&session](const NewDeclarationComparison& comparison) {
            return askComparison(session.prompter(), comparison);
        });
    // BackToDialog alone gets this hint naming --answer, and it then falls through to Failed
    // below.
    if (outcome.kind == Kind::BackToDialog)
        context.complain(
            QStringLiteral("nenhuma declaração foi criada nem aberta (responda com --answer CODIGO=BOTAO)"));
    // ClosedWithoutCompletion counts as success and prints nothing. Every other outcome except
    // Completed fails.
    if (outcome.kind != Kind::Completed)
        return outcome.kind == Kind::ClosedWithoutCompletion ? Success : Failed;

    // Only a Completed outcome gets here. The new key is printed alone, or as {"id": key} in
    // compact JSON.
    if (options.json)
        context.out() << QJsonDocument(QJsonObject{{"id", outcome.key}}).toJson(QJsonDocument::Compact)
                      << Qt::endl;
    else
        context.out() << outcome.key << Qt::endl;
    return Success;
}

} // namespace

int runNew(CliContext& context, QStringList arguments) {
    // Options are parsed before the session starts, so a usage error never starts one.
    const std::optional<NewOptions> options = parseOptions(context, arguments);
    if (!options) {
        context.complain(kNewUsage);
        return UsageError;
    }
    if (!context.startSession())
        return Failed;
    return createDeclaration(context, *options);
}

} // namespace vora::cli
