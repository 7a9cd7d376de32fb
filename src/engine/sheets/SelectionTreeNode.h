#pragma once

#include <QList>
#include <QString>

namespace vora {

// One node of a selection tree of sheet 02 ("Seleção de Natureza Jurídica", "Seleção de
// Atividade Econômica"): its key, the text shown and its children in order.
struct SelectionTreeNode {
    QString key;
    QString text;
    QList<SelectionTreeNode> children;

    bool operator==(const SelectionTreeNode&) const = default;
};

} // namespace vora
