#include "sheets/RepresentativeSheet.h"

#include "store/Database.h"
#include "verify/FieldChecks.h"

namespace vora {

namespace {

const QString kCpfInvalid = QStringLiteral("000490");
const QString kRepresentativeCpfChanged = QStringLiteral("000470");
const QString kCpfMask = QStringLiteral("999\\.999\\.999\\-99");

bool isValidUf(const Database& database, const QString& uf) {
    return !uf.isEmpty() && Existe_UF(database, uf);
}

} // namespace

const QList<SheetEntryField>& RepresentativeSheet::fields() {
    using K = EntryKind;
    const QString& rep = RepresentativeGroup;
    const QString& acc = AccountantGroup;
    static const QList<SheetEntryField> all{
        {QStringLiteral("No_Representante"), QStringLiteral("Nome"), rep, K::Text, {}, 60},
        {RepresentativeCpf, QStringLiteral("CPF"), rep, K::Digits, kCpfMask, 11},
        {QStringLiteral("Nu_DDD_Telefone_Representante"), QStringLiteral("DDD"), rep, K::Digits, {}, 4},
        {QStringLiteral("Nu_Telefone_Representante"), QStringLiteral("Telefone"), rep, K::Digits, {}, 8},
        {QStringLiteral("Nu_Ramal_Representante"), QStringLiteral("Ramal"), rep, K::Digits, {}, 5},
        {QStringLiteral("Nu_DDD_Fax_Representante"), QStringLiteral("DDD"), rep, K::Digits, {}, 4},
        {QStringLiteral("Nu_Fax_Representante"), QStringLiteral("Fax"), rep, K::Digits, {}, 8},
        {QStringLiteral("No_Email_Representante"),
         QStringLiteral("Correio Eletrônico"),
         rep,
         K::Email,
         {},
         40},
        {QStringLiteral("No_Responsavel"), QStringLiteral("Nome"), acc, K::Text, {}, 60},
        {AccountantCpf, QStringLiteral("CPF"), acc, K::Digits, kCpfMask, 11},
        {QStringLiteral("Nu_CRC_Responsavel"), QStringLiteral("CRC"), acc, K::Text, {}, 15},
        {CrcUf, QStringLiteral("UF"), acc, K::Uf, {}, 2},
        {QStringLiteral("Nu_DDD_Telefone_Responsavel"), QStringLiteral("DDD"), acc, K::Digits, {}, 4},
        {QStringLiteral("Nu_Telefone_Responsavel"), QStringLiteral("Telefone"), acc, K::Digits, {}, 8},
        {QStringLiteral("Nu_Ramal_Responsavel"), QStringLiteral("Ramal"), acc, K::Digits, {}, 5},
        {QStringLiteral("Nu_DDD_Fax_Responsavel"), QStringLiteral("DDD"), acc, K::Digits, {}, 4},
        {QStringLiteral("Nu_Fax_Responsavel"), QStringLiteral("Fax"), acc, K::Digits, {}, 8},
        {QStringLiteral("No_Email_Responsavel"), QStringLiteral("Correio Eletrônico"), acc, K::Email, {}, 40},
    };
    return all;
}

const SheetEntryField* RepresentativeSheet::field(const QString& column) {
    for (const SheetEntryField& candidate : fields()) {
        if (candidate.column == column)
            return &candidate;
    }
    return nullptr;
}

QString RepresentativeSheet::cpfTag(const QString& column) {
    if (column == RepresentativeCpf)
        return RepresentativeTag;
    if (column == AccountantCpf)
        return AccountantTag;
    return {};
}

RepresentativeSheet::RepresentativeSheet(const Database& database, int declarationKey)
    : database_(database)
    , declarationKey_(declarationKey)
    , record_(Table, columnsOf(fields())) {}

void RepresentativeSheet::load() {
    rowStored_ = record_.load(database_, declarationKey_);
    const QString crcUf = record_.value(CrcUf).trimmed().toUpper();
    lastValidCrcUf_ = isValidUf(database_, crcUf) ? crcUf : QString();
}

void RepresentativeSheet::save() {
    if (!rowStored_ && record_.isChanged()) {
        database_.execute(QStringLiteral("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao) VALUES (?)"),
                          {declarationKey_});
        rowStored_ = true;
    }
    record_.save(database_, declarationKey_);
}

FieldVerdict RepresentativeSheet::enterValue(const QString& column, const QString& text) {
    if (!field(column))
        return FieldVerdict{false, std::nullopt};
    if (const QString tag = cpfTag(column); !tag.isEmpty())
        return Critica_CPF_Responsaveis(tag, text);
    if (column == CrcUf)
        return enterCrcUf(text);
    record_.setValue(column, text);
    return FieldVerdict::accept();
}

FieldVerdict RepresentativeSheet::Critica_CPF_Responsaveis(const QString& tag, const QString& cpf) {
    const QString column = tag == RepresentativeTag ? RepresentativeCpf : AccountantCpf;
    const QString typed = cpf.trimmed();
    const QString stored = record_.value(column).trimmed();
    if (typed.isEmpty()) {
        record_.setValue(column, typed);
        return FieldVerdict::accept();
    }
    if (!Critica_CPF(typed))
        return FieldVerdict::refuse(kCpfInvalid, column);
    record_.setValue(column, typed);
    if (tag == RepresentativeTag && !stored.isEmpty() && typed != stored)
        return FieldVerdict::inform(kRepresentativeCpfChanged, column);
    return FieldVerdict::accept();
}

FieldVerdict RepresentativeSheet::enterCrcUf(const QString& uf) {
    const QString typed = uf.trimmed().toUpper();
    if (!typed.isEmpty() && !isValidUf(database_, typed)) {
        record_.setValue(CrcUf, lastValidCrcUf_);
        return FieldVerdict::refuse(kUfInvalid, CrcUf);
    }
    record_.setValue(CrcUf, typed);
    lastValidCrcUf_ = typed;
    return FieldVerdict::accept();
}

} // namespace vora
