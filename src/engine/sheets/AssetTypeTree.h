#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace vora {

class Database;

// One node of the asset-type tree: a class (key "BE" + class, text its name) or a type of
// that class (key "BEGR" + class + running number, text code + " - " + name).
struct AssetTypeNode {
    QString key;
    QString text;
    QList<AssetTypeNode> children;

    bool isClass() const {
        return key.startsWith(QLatin1String("BE")) && !key.startsWith(QLatin1String("BEGR"));
    }
};

// An asset type as the detail area shows it: its code, its name as written beside the code
// (cut to 35 characters and "..." when it has 35 or more) and its whole name (the tooltip).
struct AssetTypeChoice {
    QString code;
    QString shownName;
    QString fullName;
};

// The asset types of CB_TIPO_BEM. Rows of code "0000" are the headings of their classes: they
// become the tree's class nodes and never pass as a type.
class AssetTypeTree {
public:
    static constexpr int ShownNameLength = 35;

    // The tree in the order of class and code (Monta_Arvore_TipoBem).
    static QList<AssetTypeNode> Monta_Arvore_TipoBem(const Database& database);
    // The type of a chosen child node: the first 4 characters of its text are the code, the
    // text from the 8th character on the name.
    static std::optional<AssetTypeChoice> chosenNode(const AssetTypeNode& node);
    // Looks a typed code up (Busca_Tipo_Bem); "0000" and unknown codes give nothing.
    static std::optional<AssetTypeChoice> Busca_Tipo_Bem(const Database& database, const QString& code);
    // A name as shown beside the code.
    static QString shownName(const QString& name);
};

} // namespace vora
