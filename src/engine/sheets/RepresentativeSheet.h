#pragma once

#include "sheets/BoundRecord.h"
#include "sheets/FieldVerdict.h"
#include "sheets/SheetEntryField.h"

#include <QList>
#include <QString>

namespace vora {

class Database;

// Sheet 03 "Dados dos Responsáveis pela Pessoa Jurídica": the declaration's row of
// REPRESENTANTE_RESPONSAVEL, in two groups of fields (the legal representative and the person
// responsible for the filling), with the checks of the two CPFs and of the CRC's UF.
//
// A window binds each widget to a field of fields() and, on leaving it, hands the text to
// enterValue(); the record then holds the accepted value. Store failures throw DatabaseError.
// Messages come back as data: the window lowers the message service's validation flag when it
// loads the sheet, and FieldMessage::show raises it before showing a field's message.
class RepresentativeSheet {
public:
    static inline const QString Code = QStringLiteral("03");
    static inline const QString Table = QStringLiteral("REPRESENTANTE_RESPONSAVEL");

    static inline const QString RepresentativeCpf = QStringLiteral("Nu_CPF_Representante");
    static inline const QString AccountantCpf = QStringLiteral("Nu_CPF_Responsavel");
    static inline const QString CrcUf = QStringLiteral("Co_UF_CRC_Responsavel");
    static inline const QString RepresentativeTag = QStringLiteral("CPF_REPRESENTANTE");
    static inline const QString AccountantTag = QStringLiteral("CPF_RESPONSAVEL");
    static inline const QString RepresentativeGroup =
        QStringLiteral("Dados do Representante da Pessoa Jurídica");
    static inline const QString AccountantGroup = QStringLiteral("Dados do Responsável pelo Preenchimento");

    // The fields in the order of the window, representative first.
    static const QList<SheetEntryField>& fields();
    // The field bound to a column; nullptr for a column the sheet does not edit.
    static const SheetEntryField* field(const QString& column);
    // The tag of a CPF column ("CPF_REPRESENTANTE", "CPF_RESPONSAVEL"); empty for others.
    static QString cpfTag(const QString& column);

    RepresentativeSheet(const Database& database, int declarationKey);

    // Binds the sheet to the declaration's row; a declaration without one shows empty fields.
    // Reading writes nothing.
    void load();
    // Writes the record to the row when a field changed, adding the row when it has none.
    void save();

    const BoundRecord& record() const { return record_; }
    QString value(const QString& column) const { return record_.value(column); }

    // The check made on leaving a field, given the field's text in its stored form. The CPFs
    // go through Critica_CPF_Responsaveis; the CRC's UF is refused with 000270 when CB_UF lacks
    // it and goes back to its last valid value. On closing or saving, the window hands the
    // focused field's text here too and shows nothing.
    FieldVerdict enterValue(const QString& column, const QString& text);

    // The check of one CPF field, known by its tag. An empty CPF is accepted. One that fails
    // Critica_CPF is refused with 000490 and the field keeps the value the record holds. A
    // valid representative's CPF that replaces another stored one is accepted with the notice
    // 000470.
    FieldVerdict Critica_CPF_Responsaveis(const QString& tag, const QString& cpf);

private:
    FieldVerdict enterCrcUf(const QString& uf);

    const Database& database_;
    int declarationKey_;
    BoundRecord record_;
    bool rowStored_ = false; // the declaration has its REPRESENTANTE_RESPONSAVEL row
    QString lastValidCrcUf_;
};

} // namespace vora
