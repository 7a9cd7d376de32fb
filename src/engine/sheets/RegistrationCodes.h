#pragma once

#include "sheets/SelectionTreeNode.h"

#include <QList>
#include <QString>
#include <optional>

namespace vora {

class Database;

// The legal natures and economic activities of sheet 02: the look-up of a typed code and the
// selection trees. Group and class headings carry the code "0000" or "0000000" and are never
// found by a look-up. Store failures throw DatabaseError.
class RegistrationCodes {
public:
    static constexpr int LegalNatureCodeLength = 4;
    static constexpr int ActivityCodeLength = 7;

    explicit RegistrationCodes(const Database& database);

    // The name of a legal-nature code; nothing when the code is empty, "0000" or not in
    // CB_NATUREZA_JURIDICA.
    std::optional<QString> Busca_Natureza_Juridica(const QString& code) const;
    // The whole name of an activity code; nothing when the code is empty, "0000000" or not in
    // CB_ATIVIDADE_ECONOMICA.
    std::optional<QString> Busca_Atividade(const QString& code) const;

    // Legal natures by group and code: a top node per group (key "NJ" + group, text its name)
    // holding its natures (key "NJGR" + group + running number, text "code - name").
    QList<SelectionTreeNode> Monta_Arvore_NatJur() const;
    // Activities by group, class and code: a top node per group (key "AEGR" + group), its
    // classes (key "AECL" + class + running class number) and their activities (key "AECO" +
    // class + running activity number, text "code - name").
    QList<SelectionTreeNode> Monta_Arvore_AtEcon() const;

    // Leaves are what a click chooses: a legal nature's key is longer than 4 characters; an
    // activity's begins neither "AEGR" nor "AECL".
    static bool isLegalNatureLeaf(const QString& key);
    static bool isActivityLeaf(const QString& key);

    // The code and name a leaf's text "code - name" holds.
    static QString codeOfLeaf(const QString& text, int codeLength);
    static QString nameOfLeaf(const QString& text, int codeLength);

private:
    const Database& database_;
};

} // namespace vora
