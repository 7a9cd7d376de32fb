#include "store/NewDeclaration.h"

#include "calc/CalculationDriver.h"
#include "shell/Masks.h"
#include "shell/Session.h"
#include "store/CodeDescriptions.h"
#include "store/DeclarationRegistry.h"
#include "store/Indicator.h"
#include "store/NewDeclarationFields.h"
#include "store/NewDeclarationRules.h"
#include "store/NewDeclarationSearch.h"
#include "store/PreviousYear.h"

namespace vora {

namespace {

using Kind = NewDeclarationOutcome::Kind;

const MessageStyle kOkCancelInformation{Buttons::OkCancel, Icon::Information};
const MessageStyle kYesNoInformation{Buttons::YesNo, Icon::Information};
const MessageStyle kYesNoCancelInformation{Buttons::YesNoCancel, Icon::Information};

bool isSpecial(const DeclarationContext& profile) {
    return profile.situation.trimmed() == QLatin1String("1");
}

NewDeclarationOutcome ended(Kind kind, int result) {
    NewDeclarationOutcome outcome;
    outcome.kind = kind;
    outcome.searchResult = result;
    return outcome;
}

} // namespace

const QString NewDeclaration::kTitle = QStringLiteral("Nova Declaração");

NewDeclaration::NewDeclaration(Session& session)
    : session_(session)
    , previousYearFolder_(PreviousYear::defaultFolder(session.folder())) {}

NewDeclarationOutcome NewDeclaration::confirm(const NewDeclarationFields& fields,
                                              const ComparisonChooser& chooser) {
    session_.messages().setOperationTitle(kTitle);
    session_.messages().setErrorContext(QStringLiteral("(frmNova)"));
    const DeclarationContext profile = NewDeclarationRules::buildProfile(fields, session_.years());
    openBefore_ = session_.declaration().current();
    sheetsBefore_ = session_.sheetList();
    const QString openCnpj = openBefore_.cnpj.trimmed();
    NewDeclarationSearch::Outcome search;
    if (!session_.errors().runRetrying(
            [&] { search = NewDeclarationSearch::search(session_.database(), profile, openCnpj); }))
        return ended(Kind::Failed, 0);

    switch (search.result) {
    case 0:
        return createForNewCnpj(profile);
    case 1:
        return createForOtherYear(profile, search.foundKey);
    case 2:
    case 3:
    case 4:
    case 5:
        return offerOtherType(search.result, profile, search.foundKey, chooser);
    case 6:
    case 8:
        return offerIdentical(search.result, profile, search.foundKey);
    default:
        return offerReplacement(search.result, profile, search.foundKey, chooser);
    }
}

NewDeclarationOutcome NewDeclaration::createForNewCnpj(const DeclarationContext& profile) {
    MessageService& messages = session_.messages();
    if (isSpecial(profile) &&
        messages.Mensagem(QStringLiteral("000130"), kOkCancelInformation).answer != Answer::Ok)
        return ended(Kind::BackToDialog, 0);

    PreviousYear previous(previousYearFolder_);
    QString folder;
    if (!session_.errors().runRetrying(
            [&] { folder = previous.searchRegistrationData(profile.cnpj.trimmed()); }))
        return ended(Kind::Failed, 0);
    const bool takeOver = !folder.isEmpty() && messages.Mensagem(QStringLiteral("000140"), kYesNoInformation,
                                                                 {QStringLiteral("na pasta ") + folder})
                                                       .answer == Answer::Yes;

    CreatedDeclaration created;
    if (!session_.errors().runRetrying([&] { created = store().create(profile); })) {
        previous.close(folder);
        return ended(Kind::Failed, 0);
    }
    if (!takeOverPreviousYear(profile, previous, folder, takeOver, created))
        return abandon(0, created);
    return complete(0, created);
}

bool NewDeclaration::takeOverPreviousYear(const DeclarationContext& profile, PreviousYear& previous,
                                          const QString& folder, bool registrationData,
                                          CreatedDeclaration& created) {
    const bool taken = !registrationData || session_.errors().runRetrying([&] {
        previous.takeOverRegistrationData(session_.database(), created.context);
    });
    previous.close(folder);
    return taken && offerPreviousYearAssets(profile, previous, created);
}

bool NewDeclaration::offerPreviousYearAssets(const DeclarationContext& profile, PreviousYear& previous,
                                             const CreatedDeclaration& created) {
    if (!isOn(profile.foreignAssets.text()))
        return true;
    QString folder;
    if (!session_.errors().runRetrying(
            [&] { folder = previous.searchForeignAssets(profile.cnpj.trimmed()); }))
        return false;
    if (folder.isEmpty())
        return true;
    bool copied = true;
    if (session_.messages()
            .Mensagem(QStringLiteral("020174"), kYesNoInformation, {QStringLiteral("na pasta ") + folder})
            .answer == Answer::Yes)
        copied = session_.errors().runRetrying(
            [&] { previous.copyForeignAssets(session_.database(), created.context.key); });
    previous.close(folder);
    return copied;
}

NewDeclarationOutcome NewDeclaration::createForOtherYear(const DeclarationContext& profile, int foundKey) {
    const QString code = isSpecial(profile) ? QStringLiteral("020173") : QStringLiteral("020175");
    const Answer answer =
        session_.messages().Mensagem(code, kYesNoCancelInformation, {QStringLiteral("na pasta")}).answer;
    if (answer != Answer::Yes && answer != Answer::No)
        return ended(Kind::BackToDialog, 1);
    CreatedDeclaration created;
    if (!session_.errors().runRetrying(
            [&] { created = store().create(profile, answer == Answer::Yes ? foundKey : 0); }))
        return ended(Kind::Failed, 1);
    return complete(1, created);
}

NewDeclarationOutcome NewDeclaration::offerOtherType(int result, const DeclarationContext& profile,
                                                     int foundKey, const ComparisonChooser& chooser) {
    switch (askComparison(result, profile, foundKey, chooser)) {
    case ComparisonAnswer::Cancel:
        return ended(Kind::BackToDialog, result);
    case ComparisonAnswer::Open:
        return result <= 3 ? ended(Kind::ClosedWithoutCompletion, result) : openFound(result, foundKey);
    case ComparisonAnswer::Middle:
        break;
    }
    CreatedDeclaration created;
    const bool profilesDiffer = result == 3 || result == 5;
    if (!session_.errors().runRetrying([&] {
            SheetCarryOver carryOver;
            if (profilesDiffer) {
                DeclarationContext stored;
                stored.loadByKey(session_.database(), foundKey);
                carryOver = NewDeclarationStore::carryOverBetween(stored, profile);
            }
            created = store().createFromStored(profile, foundKey, carryOver);
        }))
        return ended(Kind::Failed, result);
    return complete(result, created, result == 4 ? Recalculation::WithoutSaving : Recalculation::None);
}

NewDeclarationOutcome NewDeclaration::offerIdentical(int result, const DeclarationContext& profile,
                                                     int foundKey) {
    const QStringList arguments{
        maskCnpj(profile.cnpj.trimmed()),
        isSpecial(profile) ? QStringLiteral("Especial em 2005") : QStringLiteral("Normal"),
        isOn(profile.rectifying.text()) ? QStringLiteral("Retificadora") : QStringLiteral("Original")};
    if (session_.messages().Mensagem(QStringLiteral("020160"), kOkCancelInformation, arguments).answer !=
        Answer::Ok)
        return ended(Kind::BackToDialog, result);
    if (result == 6)
        return ended(Kind::ClosedWithoutCompletion, result);
    NewDeclarationOutcome outcome = openFound(result, foundKey);
    if (outcome.isCompleted()) {
        // Ok of this message is not "Abrir" of the comparison dialog: the identification of the
        // profile stands.
        DeclarationContext& context = session_.declaration().current();
        context.cnpj = profile.cnpj;
        context.situation = profile.situation;
        context.rectifying = profile.rectifying;
    }
    return outcome;
}

NewDeclarationOutcome NewDeclaration::offerReplacement(int result, const DeclarationContext& profile,
                                                       int foundKey, const ComparisonChooser& chooser) {
    switch (askComparison(result, profile, foundKey, chooser)) {
    case ComparisonAnswer::Cancel:
        return ended(Kind::BackToDialog, result);
    case ComparisonAnswer::Open:
        return result == 7 ? ended(Kind::ClosedWithoutCompletion, result) : openFound(result, foundKey);
    case ComparisonAnswer::Middle:
        break;
    }
    const OperationState operation =
        result == 7 ? OperationState::CreatedByChangeCase7 : OperationState::CreatedByChangeCase9;
    CreatedDeclaration created;
    if (!session_.errors().runRetrying(
            [&] { created = store().replace(profile, foundKey, operation, replacementHook_); }))
        return ended(Kind::Failed, result);
    return complete(result, created, Recalculation::WithSaving);
}

ComparisonAnswer NewDeclaration::askComparison(int result, const DeclarationContext& profile, int foundKey,
                                               const ComparisonChooser& chooser) {
    if (!chooser)
        return ComparisonAnswer::Cancel;
    DeclarationContext existing;
    NewDeclarationComparison comparison;
    if (!session_.errors().runRetrying([&] {
            existing.loadByKey(session_.database(), foundKey);
            comparison =
                NewDeclarationComparison::build(result, profile, existing, session_.years(),
                                                session_.messages(), CodeDescriptions(session_.database()));
        }))
        return ComparisonAnswer::Cancel;
    return chooser(comparison);
}

NewDeclarationOutcome NewDeclaration::openFound(int result, int foundKey) {
    bool opened = false;
    if (!session_.errors().runRetrying([&] { opened = DeclarationRegistry(session_).open(foundKey); }) ||
        !opened)
        return ended(Kind::Failed, result);
    NewDeclarationOutcome outcome = ended(Kind::Completed, result);
    outcome.key = foundKey;
    return outcome;
}

NewDeclarationOutcome NewDeclaration::complete(int result, const CreatedDeclaration& created,
                                               Recalculation recalculation) {
    session_.declaration().current() = created.context;
    session_.sheetList() = created.sheets;
    if (!recompute(recalculation) ||
        !session_.errors().runRetrying([&] { store().complete(created.context.key, replacementHook_); }))
        return abandon(result, created);
    NewDeclarationOutcome outcome = ended(Kind::Completed, result);
    outcome.key = created.context.key;
    outcome.created = true;
    outcome.recalculation = recalculation;
    return outcome;
}

// The declaration is computed without display: the values the user typed over computed lines
// stay. A failure is shown by the driver, or told by its cause when the store refused.
bool NewDeclaration::recompute(Recalculation recalculation) {
    if (recalculation == Recalculation::None)
        return true;
    CalculationDriver driver(session_);
    driver.setCalculationMode(true);
    try {
        driver.RecomputeDeclaration(recalculation == Recalculation::WithSaving);
    } catch (const DatabaseError& error) {
        session_.errors().Trata_Erro(error);
        return false;
    }
    return driver.failureCount() == 0;
}

NewDeclarationOutcome NewDeclaration::abandon(int result, const CreatedDeclaration& created) {
    session_.declaration().current() = openBefore_;
    session_.sheetList() = sheetsBefore_;
    try {
        store().abandon(created.context.key);
    } catch (const DatabaseError& error) {
        // The failure that ended the creation was told; the row it leaves is in an unfinished
        // state, never listed, and the next start removes it.
        session_.errors().log(QString::fromUtf8(error.what()));
    }
    return ended(Kind::Failed, result);
}

NewDeclarationStore NewDeclaration::store() const {
    return NewDeclarationStore(session_.database(), session_.dictionary());
}

} // namespace vora
