#include "store/DeclarationList.h"

#include "shell/Masks.h"
#include "shell/Session.h"
#include "store/Database.h"

namespace vora {

QString ListedDeclaration::maskedCnpj() const {
    return maskCnpj(cnpj);
}

QString ListedDeclaration::typeName() const {
    return rectifying ? QStringLiteral("Retificadora") : QStringLiteral("Original");
}

QString ListedDeclaration::year(const DeclarationYears& years) const {
    return Ano_Declaracao(situation, years.calendar, years.exercise);
}

QString ListedDeclaration::eventName() const {
    bool numeric = false;
    const int code = eventCode.trimmed().toInt(&numeric);
    return numeric ? Nome_Evento(code) : QString();
}

QString ListedDeclaration::maskedEventDate() const {
    const QString date = eventDate.trimmed();
    if (date.isEmpty() || date.toLongLong() == 0)
        return {};
    return maskDate(date);
}

bool ListedDeclaration::isSameDeclarationAs(const ListedDeclaration& other) const {
    // A declaration without a special situation may hold its event code blank or as 0.
    return cnpj.trimmed() == other.cnpj.trimmed() && situation.trimmed() == other.situation.trimmed() &&
           eventCode.trimmed().toInt() == other.eventCode.trimmed().toInt() && rectifying == other.rectifying;
}

QList<ListedDeclaration> listableDeclarations(const Database& database) {
    QSqlQuery query = database.query(
        QStringLiteral("SELECT In_Declaracao, Nu_CNPJ, No_Nome_Empresarial, In_Retificadora, "
                       "In_SituacaoDeclaracao, In_Evento, "
                       "Da_Evento FROM DECLARACAO WHERE In_Operacao = 0 AND In_Decla_Excluida = 0 "
                       "ORDER BY No_Nome_Empresarial, In_Retificadora, In_SituacaoDeclaracao, Nu_CNPJ"));
    QList<ListedDeclaration> list;
    while (nextRow(query)) {
        ListedDeclaration declaration;
        declaration.key = query.value(0).toInt();
        declaration.cnpj = query.value(1).toString();
        declaration.name = query.value(2).toString();
        declaration.rectifying = query.value(3).toString() != QLatin1String("0");
        declaration.situation = query.value(4).toString();
        declaration.eventCode = query.value(5).toString();
        declaration.eventDate = query.value(6).toString();
        list.append(declaration);
    }
    return list;
}

} // namespace vora
