#pragma once

#include "sheets/BoundRecord.h"
#include "sheets/CodeName.h"
#include "sheets/FieldVerdict.h"
#include "sheets/SelectionTreeNode.h"
#include "sheets/SheetEntryField.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vora {

class Database;
struct DeclarationContext;

// Sheet 02 "Dados Cadastrais": the registration columns of the open declaration's DECLARACAO
// row, the checks made on leaving each field, the look-ups and selection trees of legal natures
// and activities, the UF and municipality lists, and what the declaration context keeps of it
// (company name, legal nature and activity with their names, address UF).
//
// A window binds each widget to a field of fields() and, on leaving it, hands the text to
// enterValue(); the record then holds the accepted value, which the window shows again. The
// record is written by save() or close(). Store failures throw DatabaseError.
// Messages come back as data: the window lowers the message service's validation flag when it
// loads the sheet, and FieldMessage::show raises it before showing a field's message.
class RegistrationSheet {
public:
    static inline const QString Code = QStringLiteral("02");
    static inline const QString Table = QStringLiteral("DECLARACAO");

    static inline const QString CompanyName = QStringLiteral("No_Nome_Empresarial");
    static inline const QString LegalNature = QStringLiteral("Co_Natureza_Juridica");
    static inline const QString Activity = QStringLiteral("Co_Atividade_Economica");
    static inline const QString AddressUf = QStringLiteral("Co_UF_Logradouro");
    static inline const QString Municipality = QStringLiteral("Co_Municipio");
    static inline const QString PostOfficeBoxUf = QStringLiteral("Co_UF_Caixa_Postal");
    static inline const QString AddressGroup = QStringLiteral("Endereço");
    static inline const QString LegalNatureTreeTip = QStringLiteral("Seleção de Natureza Jurídica");
    static inline const QString ActivityTreeTip = QStringLiteral("Seleção de Atividade Econômica");

    // The fields in the order of the window.
    static const QList<SheetEntryField>& fields();
    // The field bound to a column; nullptr for a column the sheet does not edit.
    static const SheetEntryField* field(const QString& column);

    // Works on the declaration whose context is given; the context must stay alive.
    RegistrationSheet(const Database& database, DeclarationContext& context);

    // Binds the sheet to the declaration of the context: reads its row, loads the context from
    // it and looks up the names of its legal nature and activity. False when no declaration is
    // open or its row is missing.
    bool load();
    // Writes the record to the row.
    void save();
    // Writes the record, then loads the context from the row again (the main window then shows
    // the company name from the context).
    void close();

    const BoundRecord& record() const { return record_; }
    QString value(const QString& column) const { return record_.value(column); }

    // The check made on leaving a field, given the field's text in its stored form (see
    // SheetEntryField::stored). An accepted value goes into the record, and into the context
    // for the company name, the codes and the address UF; a refused one leaves the field's last
    // accepted value in the record. Refusals: 000200 legal nature, 000230 activity, 000270 a
    // UF, 000280 a municipality that is not one of the address UF's. On closing, the window
    // hands the focused field's text here too and shows nothing.
    FieldVerdict enterValue(const QString& column, const QString& text);

    // The names shown beside the codes, whole (an activity's takes up to 195 characters, which
    // the window wraps).
    QString legalNatureName() const;
    QString activityName() const;

    // The selection trees, built on first use and kept while the sheet is open.
    const QList<SelectionTreeNode>& legalNatureTree();
    const QList<SelectionTreeNode>& activityTree();
    // A click, double-click or Enter on a node: a leaf puts its code into the field and its name
    // beside it and updates the context (true); a group or class node changes nothing (false).
    bool chooseLegalNature(const SelectionTreeNode& node);
    bool chooseActivity(const SelectionTreeNode& node);

    // The UF codes of the UF fields' lists, in code order.
    QStringList ufs() const;

    // The municipality list: enabled while the address UF is valid, then holding that UF's
    // municipalities by name.
    bool isMunicipalityListEnabled() const { return !listUf_.isEmpty(); }
    QList<CodeName> municipalities() const;

    // What typing into the address UF did to the municipality list.
    enum class UfTyping { Unchanged, Reloaded, Disabled };
    // Called as the address UF is typed: a valid UF that differs from the previous one clears
    // the municipality and reloads the list; a text that is not a valid UF disables it.
    UfTyping typeAddressUf(const QString& text);

private:
    FieldVerdict enterLegalNature(const QString& code);
    FieldVerdict enterActivity(const QString& code);
    FieldVerdict enterAddressUf(const QString& uf);
    FieldVerdict enterPostOfficeBoxUf(const QString& uf);
    FieldVerdict enterMunicipality(const QString& code);
    void setLegalNature(const QString& code, const QString& name);
    void setActivity(const QString& code, const QString& name);
    void clearMunicipality();
    bool isValidUf(const QString& uf) const;

    const Database& database_;
    DeclarationContext& context_;
    BoundRecord record_;
    QString listUf_;         // UF whose municipalities the list holds; empty: disabled
    QString previousUf_;     // last valid address UF seen
    QString lastValidBoxUf_; // what a refused post-office box UF goes back to
    std::optional<QList<SelectionTreeNode>> legalNatureTree_;
    std::optional<QList<SelectionTreeNode>> activityTree_;
};

} // namespace vora
