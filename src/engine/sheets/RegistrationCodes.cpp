#include "sheets/RegistrationCodes.h"

#include "store/CodeDescriptions.h"
#include "store/Database.h"

namespace vora {

namespace {

const QString kLegalNatureHeading = QStringLiteral("0000");
const QString kActivityHeading = QStringLiteral("0000000");
const QString kGroupHeadingClass = QStringLiteral("00");
const QString kLeafSeparator = QStringLiteral(" - ");

const QString kLegalNatureGroupKey = QStringLiteral("NJ");
const QString kLegalNatureKey = QStringLiteral("NJGR");
const QString kActivityGroupKey = QStringLiteral("AEGR");
const QString kActivityClassKey = QStringLiteral("AECL");
const QString kActivityKey = QStringLiteral("AECO");

// The value of a column of the current row, without surrounding blanks.
QString text(const QSqlQuery& query, const char* column) {
    return query.value(QLatin1String(column)).toString().trimmed();
}

QString leafText(const QString& code, const QString& name) {
    return code + kLeafSeparator + name;
}

SelectionTreeNode* findNode(QList<SelectionTreeNode>& nodes, const QString& key) {
    for (SelectionTreeNode& node : nodes) {
        if (node.key == key)
            return &node;
    }
    return nullptr;
}

} // namespace

RegistrationCodes::RegistrationCodes(const Database& database)
    : database_(database) {}

std::optional<QString> RegistrationCodes::Busca_Natureza_Juridica(const QString& code) const {
    const QString wanted = code.trimmed();
    if (wanted.isEmpty() || wanted == kLegalNatureHeading)
        return std::nullopt;
    const QString name = CodeDescriptions(database_).Busca_Descricao(
        QStringLiteral("CB_NATUREZA_JURIDICA"), QStringLiteral("No_Natureza_Juridica"),
        QStringLiteral("Co_Natureza_Juridica"), wanted);
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

std::optional<QString> RegistrationCodes::Busca_Atividade(const QString& code) const {
    const QString wanted = code.trimmed();
    if (wanted.isEmpty() || wanted == kActivityHeading)
        return std::nullopt;
    const QString name = CodeDescriptions(database_).Busca_Descricao(QStringLiteral("CB_ATIVIDADE_ECONOMICA"),
                                                                     QStringLiteral("No_Atividade"),
                                                                     QStringLiteral("Co_Atividade"), wanted);
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

QList<SelectionTreeNode> RegistrationCodes::Monta_Arvore_NatJur() const {
    QSqlQuery source = database_.query(QStringLiteral(
        "SELECT * FROM CB_NATUREZA_JURIDICA ORDER BY Id_Grupo_Natureza_Juridica, Co_Natureza_Juridica"));
    QList<SelectionTreeNode> groups;
    int running = 0;
    while (nextRow(source)) {
        const QString code = text(source, "Co_Natureza_Juridica");
        const QString group = text(source, "Id_Grupo_Natureza_Juridica");
        const QString name = text(source, "No_Natureza_Juridica");
        if (code == kLegalNatureHeading) {
            groups.append(SelectionTreeNode{kLegalNatureGroupKey + group, name, {}});
            continue;
        }
        SelectionTreeNode nature{
            kLegalNatureKey + group + QString::number(++running), leafText(code, name), {}};
        if (SelectionTreeNode* parent = findNode(groups, kLegalNatureGroupKey + group))
            parent->children.append(nature);
        else
            groups.append(nature);
    }
    return groups;
}

QList<SelectionTreeNode> RegistrationCodes::Monta_Arvore_AtEcon() const {
    QSqlQuery source = database_.query(
        QStringLiteral("SELECT * FROM CB_ATIVIDADE_ECONOMICA ORDER BY Co_Grupo, Co_Classe, Co_Atividade"));
    QList<SelectionTreeNode> groups;
    int classNumber = 0;
    int activityNumber = 0;
    while (nextRow(source)) {
        const QString code = text(source, "Co_Atividade");
        const QString group = text(source, "Co_Grupo");
        const QString classCode = text(source, "Co_Classe");
        const QString name = text(source, "No_Atividade");
        if (code == kActivityHeading && classCode == kGroupHeadingClass) {
            groups.append(SelectionTreeNode{kActivityGroupKey + group, name, {}});
        } else if (code == kActivityHeading) {
            SelectionTreeNode classNode{
                kActivityClassKey + classCode + QString::number(++classNumber), name, {}};
            if (groups.isEmpty())
                groups.append(classNode);
            else
                groups.last().children.append(classNode);
        } else {
            // An activity belongs to the class added last.
            SelectionTreeNode activity{
                kActivityKey + classCode + QString::number(++activityNumber), leafText(code, name), {}};
            if (groups.isEmpty())
                groups.append(activity);
            else if (groups.last().children.isEmpty())
                groups.last().children.append(activity);
            else
                groups.last().children.last().children.append(activity);
        }
    }
    return groups;
}

bool RegistrationCodes::isLegalNatureLeaf(const QString& key) {
    return key.size() > LegalNatureCodeLength;
}

bool RegistrationCodes::isActivityLeaf(const QString& key) {
    return !key.startsWith(kActivityGroupKey) && !key.startsWith(kActivityClassKey);
}

QString RegistrationCodes::codeOfLeaf(const QString& text, int codeLength) {
    return text.left(codeLength);
}

QString RegistrationCodes::nameOfLeaf(const QString& text, int codeLength) {
    const QString rest = text.mid(codeLength);
    return rest.startsWith(kLeafSeparator) ? rest.mid(kLeafSeparator.size()) : rest.trimmed();
}

} // namespace vora
