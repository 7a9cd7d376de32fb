#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace vora {

class Database;
struct DeclarationContext;
struct DeclarationYears;

// One text of the summary of sheet 01: its line number (0 to 23), the fixed label and the value
// that follows it.
struct SummaryText {
    int line = 0;
    QString label;
    QString value;

    QString text() const { return label + value; }
    bool operator==(const SummaryText&) const = default;
};

// Sheet 01 "Dados Iniciais": the read-only summary of what was chosen when the declaration was
// created, built from the declaration context and the code tables. Store failures throw
// DatabaseError.
class InitialDataSheet {
public:
    static constexpr int TextCount = 24;
    static inline const QString Code = QStringLiteral("01");

    InitialDataSheet(const Database& database, const DeclarationContext& context,
                     const DeclarationYears& years);

    // The summary as the window shows it: Carrega_aTexto, Atualiza_aTexto and Carrega_Label in
    // this order; the texts that are shown, in line order.
    QList<SummaryText> summary();

    // Fills the 24 texts, each a label with its value.
    void Carrega_aTexto();
    // Empties the texts that do not apply to the declaration.
    void Atualiza_aTexto();
    // The texts that are not empty, in line order.
    QList<SummaryText> Carrega_Label() const;

    // The line that shows the value of a DECLARACAO column (the CNPJ, the event date, either end
    // of the period); -1 for a column the summary does not show.
    static int lineOfColumn(const QString& column);

    // The fixed text below the summary and the words of it that are emphasised.
    static QString footer();
    static QStringList footerEmphasis();

private:
    QString yearOfDeclaration() const;
    QString flag(const QString& indicator) const;
    QString dateWithYear(const QString& dayMonth) const;
    QString monthName(const QString& month) const;
    void clear(int line);

    const Database& database_;
    const DeclarationContext& context_;
    const DeclarationYears& years_;
    std::array<SummaryText, TextCount> texts_;
};

} // namespace vora
