#pragma once

#include "sheets/ListSheetEditor.h"

namespace vora {

// What the compensation (08) and suspension (09) sheets share: the month list of the
// declaration's period, the amount, the process number checked and shown by its kind, the
// court fields with the UF check, the total label and the list order by month and amount.
class CreditSheet : public ListSheetEditor {
public:
    static inline const QString Month = QStringLiteral("In_Mes");
    static inline const QString Number = QStringLiteral("Nu_Processo");
    static inline const QString CourtDivision = QStringLiteral("Nu_Vara");
    static inline const QString Municipality = QStringLiteral("No_Municipio");
    static inline const QString Uf = QStringLiteral("Co_UF");
    // The literal text of a refused judicial number.
    static inline const QString InvalidProcessText = QStringLiteral("Processo inválido.");

    // The label under the list: the caption, " :  " and Soma_Debitos of the sheet's rows.
    QString totalText() const override;

    // Judges the non-empty number of the detail area by its kind (administrative: all zeros or
    // Critica_Processo 1 gives 001360; Tarvo: Critica_Tarvo_Linha; judicial: more than 15
    // characters gives "Processo inválido."). On refusal the field gets back the stored number
    // when a stored row is changed under its original type or motive, else it is emptied.
    std::optional<RowMessage> Critica_Numero_Processo();
    // A Tarvo number by Critica_Processo_Tipo: 1 gives 001340, 2 or 3 give 001430, 4 gives 001440.
    std::optional<RowMessage> Critica_Tarvo_Linha() const;

    // Rewrites the order numbers in list order (month, then amount).
    void Renumera_Creditos() { renumber(); }

protected:
    CreditSheet(const Database& database, const ListSheetContext& context, QString sheetCode,
                QString amountColumn, QString totalCaption, int debtKind, QList<ListFieldDescription> fields);

    const QString& amountColumn() const { return amountColumn_; }
    // The type (08) or motive (09) that decides the kind of a row's number.
    virtual QString kindCode(const ListRow& row) const = 0;

    // The court fields of a row that needs them: "Vara", municipality, UF present and known.
    std::optional<RowMessage> checkCourtFields(const ListRow& row) const;
    // Whether the month list shows a month for the row.
    bool showsMonth(const ListRow& row) const;
    // The number, "Vara", municipality and UF emptied.
    void emptyNumberAndCourt();

    void rowStarted() override;
    void fieldEntered(const QString& column) override;
    std::optional<RowMessage> checkLeavingField(const QString& column) override;
    void completeRowForWriting(ListRow& row) const override;
    bool cursorOnLastRowAfterAdding() const override { return true; }
    QString browsedFieldText(const ListRow& row, const QString& column) const override;
    QString cellTextOf(const ListRow& row, const QString& column) const override;
    QList<ListChoice> choicesOf(const QString& column) const override;
    ProcessKind processKindOf(const ListRow& row) const override;
    virtual ProcessKind processKindOfCode(const QString& code) const = 0;

    // The entries of a code table as choices, in the order of the statement.
    QList<ListChoice> readChoices(const QString& sql) const;
    static QString choiceText(const QList<ListChoice>& choices, const QString& code);

private:
    void restoreNumber();

    QString amountColumn_;
    QString totalCaption_;
    int debtKind_;
    QList<ListChoice> periodMonths_;
    QList<ListChoice> monthNames_;
    QString lastAcceptedUf_;
};

} // namespace vora
