#pragma once

#include <QList>
#include <QString>

namespace vora {

// One sheet node of a folder of the navigation panel. Every sheet is a top-level node.
struct NavigationNode {
    QString key;       // "n" followed by the node's ordinal in the folder, from 1
    QString text;      // the node's caption, such as "Dados Iniciais - F01"
    QString sheetCode; // "01", "04A", ...
    int treeIndex = 0; // row of the node in the folder's tree, from 0

    bool operator==(const NavigationNode&) const = default;
};

// One folder button of the navigation panel and the sheets its tree shows, in order.
struct NavigationFolder {
    int index = 0; // 0 "Cadastro", 1 "Simples", 2 "Informações"
    QString name;
    QList<NavigationNode> nodes;

    bool operator==(const NavigationFolder&) const = default;
};

} // namespace vora
