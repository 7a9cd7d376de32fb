#include "sheets/RegistrationSheet.h"

#include "sheets/RegistrationCodes.h"
#include "store/Database.h"
#include "store/DeclarationContext.h"
#include "store/ListSources.h"
#include "verify/FieldChecks.h"

#include <QSqlRecord>

namespace vora {

namespace {

const QString kLegalNatureMissing = QStringLiteral("000200");
const QString kActivityMissing = QStringLiteral("000230");
const QString kMunicipalityOutsideUf = QStringLiteral("000280");

} // namespace

const QList<SheetEntryField>& RegistrationSheet::fields() {
    using K = EntryKind;
    static const QList<SheetEntryField> all{
        {CompanyName, QStringLiteral("Nome Empresarial"), {}, K::Text, {}, 115},
        {LegalNature,
         QStringLiteral("Código da Natureza Jurídica"),
         {},
         K::Digits,
         QStringLiteral("999\\-9"),
         4},
        {Activity,
         QStringLiteral("Código da Atividade Econômica (CNAE-Fiscal)"),
         {},
         K::Digits,
         QStringLiteral("99.99\\-9\\/99"),
         7},
        {QStringLiteral("No_Logradouro"), QStringLiteral("Logradouro"), AddressGroup, K::Text, {}, 40},
        {QStringLiteral("Nu_Numero"), QStringLiteral("Número"), AddressGroup, K::Text, {}, 6},
        {QStringLiteral("No_Complemento"), QStringLiteral("Complemento"), AddressGroup, K::Text, {}, 21},
        {QStringLiteral("No_Bairro"), QStringLiteral("Bairro/Distrito"), AddressGroup, K::Text, {}, 20},
        {AddressUf, QStringLiteral("UF"), AddressGroup, K::Uf, {}, 2},
        {Municipality, QStringLiteral("Município"), AddressGroup, K::Municipality, {}, 4},
        {QStringLiteral("Nu_CEP_UF_Logradouro"), QStringLiteral("CEP"), AddressGroup, K::Digits,
         QStringLiteral("99999\\-999"), 8},
        {QStringLiteral("Nu_DDD_Logradouro"), QStringLiteral("DDD"), AddressGroup, K::Digits, {}, 4},
        {QStringLiteral("Nu_Telefone"), QStringLiteral("Telefone"), AddressGroup, K::Digits, {}, 8},
        {QStringLiteral("Nu_DDD_Fax"), QStringLiteral("DDD"), AddressGroup, K::Digits, {}, 4},
        {QStringLiteral("Nu_Fax"), QStringLiteral("Fax"), AddressGroup, K::Digits, {}, 8},
        {QStringLiteral("Nu_Caixa_Postal"), QStringLiteral("Caixa Postal"), AddressGroup, K::Digits, {}, 6},
        {PostOfficeBoxUf, QStringLiteral("UF"), AddressGroup, K::Uf, {}, 2},
        {QStringLiteral("Nu_CEP_Caixa_Postal"), QStringLiteral("CEP"), AddressGroup, K::Digits,
         QStringLiteral("99999\\-999"), 8},
        {QStringLiteral("No_Email"), QStringLiteral("Correio Eletrônico"), AddressGroup, K::Email, {}, 40},
    };
    return all;
}

const SheetEntryField* RegistrationSheet::field(const QString& column) {
    for (const SheetEntryField& candidate : fields()) {
        if (candidate.column == column)
            return &candidate;
    }
    return nullptr;
}

RegistrationSheet::RegistrationSheet(const Database& database, DeclarationContext& context)
    : database_(database)
    , context_(context)
    , record_(Table, columnsOf(fields())) {}

bool RegistrationSheet::load() {
    if (!context_.isOpen())
        return false;
    QSqlQuery row =
        database_.query(QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"), {context_.key});
    if (!nextRow(row))
        return false;
    context_.loadFrom(row.record());
    record_.load(database_, context_.key);

    const RegistrationCodes codes(database_);
    context_.legalNatureDescription =
        codes.Busca_Natureza_Juridica(context_.legalNatureCode.trimmed()).value_or(QString());
    context_.activityDescription = codes.Busca_Atividade(context_.activityCode.trimmed()).value_or(QString());

    const QString uf = context_.addressUf.trimmed();
    previousUf_ = listUf_ = isValidUf(uf) ? uf : QString();
    const QString boxUf = record_.value(PostOfficeBoxUf).trimmed().toUpper();
    lastValidBoxUf_ = isValidUf(boxUf) ? boxUf : QString();
    legalNatureTree_.reset();
    activityTree_.reset();
    return true;
}

void RegistrationSheet::save() {
    record_.save(database_, context_.key);
}

void RegistrationSheet::close() {
    save();
    context_.loadByKey(database_, context_.key);
}

FieldVerdict RegistrationSheet::enterValue(const QString& column, const QString& text) {
    if (!field(column))
        return FieldVerdict{false, std::nullopt};
    if (column == LegalNature)
        return enterLegalNature(text);
    if (column == Activity)
        return enterActivity(text);
    if (column == AddressUf)
        return enterAddressUf(text);
    if (column == PostOfficeBoxUf)
        return enterPostOfficeBoxUf(text);
    if (column == Municipality)
        return enterMunicipality(text);
    record_.setValue(column, text);
    if (column == CompanyName)
        context_.companyName = text;
    return FieldVerdict::accept();
}

QString RegistrationSheet::legalNatureName() const {
    return context_.legalNatureDescription.trimmed();
}

QString RegistrationSheet::activityName() const {
    return context_.activityDescription.trimmed();
}

const QList<SelectionTreeNode>& RegistrationSheet::legalNatureTree() {
    if (!legalNatureTree_)
        legalNatureTree_ = RegistrationCodes(database_).Monta_Arvore_NatJur();
    return *legalNatureTree_;
}

const QList<SelectionTreeNode>& RegistrationSheet::activityTree() {
    if (!activityTree_)
        activityTree_ = RegistrationCodes(database_).Monta_Arvore_AtEcon();
    return *activityTree_;
}

bool RegistrationSheet::chooseLegalNature(const SelectionTreeNode& node) {
    if (!RegistrationCodes::isLegalNatureLeaf(node.key))
        return false;
    constexpr int length = RegistrationCodes::LegalNatureCodeLength;
    setLegalNature(RegistrationCodes::codeOfLeaf(node.text, length),
                   RegistrationCodes::nameOfLeaf(node.text, length));
    return true;
}

bool RegistrationSheet::chooseActivity(const SelectionTreeNode& node) {
    if (!RegistrationCodes::isActivityLeaf(node.key))
        return false;
    constexpr int length = RegistrationCodes::ActivityCodeLength;
    setActivity(RegistrationCodes::codeOfLeaf(node.text, length),
                RegistrationCodes::nameOfLeaf(node.text, length));
    return true;
}

QStringList RegistrationSheet::ufs() const {
    QStringList codes;
    for (const QSqlRecord& row : ListSources(database_).ufs())
        codes.append(row.value(0).toString());
    return codes;
}

QList<CodeName> RegistrationSheet::municipalities() const {
    QList<CodeName> list;
    if (listUf_.isEmpty())
        return list;
    for (const QSqlRecord& row : ListSources(database_).municipalities(listUf_))
        list.append(CodeName{row.value(QStringLiteral("Co_Municipio")).toString(),
                             row.value(QStringLiteral("No_Municipio")).toString()});
    return list;
}

RegistrationSheet::UfTyping RegistrationSheet::typeAddressUf(const QString& text) {
    const QString uf = text.trimmed().toUpper();
    if (uf.size() == 2 && isValidUf(uf)) {
        if (uf != previousUf_) {
            clearMunicipality();
            previousUf_ = listUf_ = uf;
            return UfTyping::Reloaded;
        }
        if (listUf_ != uf) {
            listUf_ = uf;
            return UfTyping::Reloaded;
        }
        return UfTyping::Unchanged;
    }
    if (listUf_.isEmpty())
        return UfTyping::Unchanged;
    listUf_.clear();
    return UfTyping::Disabled;
}

FieldVerdict RegistrationSheet::enterLegalNature(const QString& code) {
    const QString typed = code.trimmed();
    if (typed.isEmpty()) {
        setLegalNature(QString(), QString());
        return FieldVerdict::accept();
    }
    const std::optional<QString> name = RegistrationCodes(database_).Busca_Natureza_Juridica(typed);
    if (!name) {
        record_.setValue(LegalNature, context_.legalNatureCode.trimmed());
        return FieldVerdict::refuse(kLegalNatureMissing, LegalNature);
    }
    setLegalNature(typed, *name);
    return FieldVerdict::accept();
}

FieldVerdict RegistrationSheet::enterActivity(const QString& code) {
    const QString typed = code.trimmed();
    if (typed.isEmpty()) {
        setActivity(QString(), QString());
        return FieldVerdict::accept();
    }
    const std::optional<QString> name = RegistrationCodes(database_).Busca_Atividade(typed);
    if (!name) {
        record_.setValue(Activity, context_.activityCode.trimmed());
        return FieldVerdict::refuse(kActivityMissing, Activity);
    }
    setActivity(typed, *name);
    return FieldVerdict::accept();
}

FieldVerdict RegistrationSheet::enterAddressUf(const QString& uf) {
    const QString typed = uf.trimmed().toUpper();
    if (typed.isEmpty()) {
        record_.setValue(AddressUf, QString());
        context_.addressUf = QString();
        clearMunicipality();
        previousUf_.clear();
        listUf_.clear();
        return FieldVerdict::accept();
    }
    if (!isValidUf(typed)) {
        const QString restored = context_.addressUf.trimmed();
        record_.setValue(AddressUf, restored);
        previousUf_ = listUf_ = isValidUf(restored) ? restored : QString();
        return FieldVerdict::refuse(kUfInvalid, AddressUf);
    }
    if (typed != previousUf_)
        clearMunicipality();
    previousUf_ = listUf_ = typed;
    record_.setValue(AddressUf, typed);
    context_.addressUf = typed;
    return FieldVerdict::accept();
}

FieldVerdict RegistrationSheet::enterPostOfficeBoxUf(const QString& uf) {
    const QString typed = uf.trimmed().toUpper();
    if (!typed.isEmpty() && !isValidUf(typed)) {
        record_.setValue(PostOfficeBoxUf, lastValidBoxUf_);
        return FieldVerdict::refuse(kUfInvalid, PostOfficeBoxUf);
    }
    record_.setValue(PostOfficeBoxUf, typed);
    lastValidBoxUf_ = typed;
    return FieldVerdict::accept();
}

FieldVerdict RegistrationSheet::enterMunicipality(const QString& code) {
    const QString chosen = code.trimmed();
    if (!chosen.isEmpty()) {
        const bool inList =
            !listUf_.isEmpty() &&
            database_
                    .scalar(QStringLiteral(
                                "SELECT COUNT(*) FROM CB_MUNICIPIO WHERE Co_Municipio = ? AND Co_UF = ?"),
                            {chosen, listUf_})
                    .toInt() > 0;
        if (!inList)
            return FieldVerdict::refuse(kMunicipalityOutsideUf, Municipality);
    }
    record_.setValue(Municipality, chosen);
    return FieldVerdict::accept();
}

void RegistrationSheet::setLegalNature(const QString& code, const QString& name) {
    record_.setValue(LegalNature, code);
    context_.legalNatureCode = code;
    context_.legalNatureDescription = name;
}

void RegistrationSheet::setActivity(const QString& code, const QString& name) {
    record_.setValue(Activity, code);
    context_.activityCode = code;
    context_.activityDescription = name;
}

void RegistrationSheet::clearMunicipality() {
    record_.setValue(Municipality, QString());
}

bool RegistrationSheet::isValidUf(const QString& uf) const {
    return !uf.isEmpty() && Existe_UF(database_, uf);
}

} // namespace vora
