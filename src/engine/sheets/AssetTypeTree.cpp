#include "sheets/AssetTypeTree.h"

#include "store/Database.h"

namespace vora {

namespace {

const QString kClassHeading = QStringLiteral("0000");
constexpr int kCodeLength = 4;
constexpr int kNameStart = 7; // the 8th character, after "CODE - "

} // namespace

QList<AssetTypeNode> AssetTypeTree::Monta_Arvore_TipoBem(const Database& database) {
    QSqlQuery query = database.query(QStringLiteral("SELECT Co_Tipo_Bem, No_Tipo_Bem, Co_Tipo_Classe FROM "
                                                    "CB_TIPO_BEM ORDER BY Co_Tipo_Classe, Co_Tipo_Bem"));
    QList<AssetTypeNode> classes;
    int running = 0;
    while (nextRow(query)) {
        const QString code = query.value(0).toString().trimmed();
        const QString name = query.value(1).toString().trimmed();
        const QString typeClass = query.value(2).toString().trimmed();
        if (code == kClassHeading) {
            classes.append(AssetTypeNode{QStringLiteral("BE") + typeClass, name, {}});
            continue;
        }
        AssetTypeNode child{QStringLiteral("BEGR") + typeClass + QString::number(++running),
                            code + QStringLiteral(" - ") + name,
                            {}};
        for (AssetTypeNode& node : classes) {
            if (node.key == QStringLiteral("BE") + typeClass) {
                node.children.append(child);
                break;
            }
        }
    }
    return classes;
}

std::optional<AssetTypeChoice> AssetTypeTree::chosenNode(const AssetTypeNode& node) {
    if (node.isClass() || node.text.size() <= kNameStart)
        return std::nullopt;
    const QString name = node.text.mid(kNameStart);
    return AssetTypeChoice{node.text.left(kCodeLength), shownName(name), name};
}

std::optional<AssetTypeChoice> AssetTypeTree::Busca_Tipo_Bem(const Database& database, const QString& code) {
    if (code.isEmpty() || code == kClassHeading)
        return std::nullopt;
    QSqlQuery query = database.query(QStringLiteral("SELECT Co_Tipo_Bem, No_Tipo_Bem FROM CB_TIPO_BEM "
                                                    "WHERE Co_Tipo_Bem = ? ORDER BY Co_Tipo_Classe LIMIT 1"),
                                     {code});
    if (!nextRow(query))
        return std::nullopt;
    const QString name = query.value(1).toString().trimmed();
    return AssetTypeChoice{query.value(0).toString().trimmed(), shownName(name), name};
}

QString AssetTypeTree::shownName(const QString& name) {
    if (name.size() < ShownNameLength)
        return name;
    return name.left(ShownNameLength) + QStringLiteral("...");
}

} // namespace vora
