/*
 * Prints the four list sheets (05, 06, 08 and 09), each as one block per record, followed by a
 * total. ListSheet holds what they share: the description look-ups through CodeDescriptions, the
 * first heading, the page breaks, and the blank forms printed when there are no records. Each
 * sheet keeps a running count of printed lines and calls pageBreak before a record once the count
 * passes its limit. Cancellation is checked before each record, and again when a heading or page
 * break starts. Amounts that cannot be read or added leave the total as it was.
 */
#include "print/ListSheetPrint.h"

#include "calc/Amount.h"
#include "print/PageHeader.h"
#include "print/PrintLayout.h"
#include "print/PrintSurface.h"
#include "print/WordWrap.h"
#include "store/CodeDescriptions.h"
#include "store/DeclarationContext.h"

#include <QVariant>

namespace vora {

namespace {

constexpr int kDescriptionWidth = 75;
constexpr qreal kDescriptionColumn = 21;
constexpr int kAssetAmountWidth = 20;

using namespace layout;

// Pads to three digits, so 7 becomes "007". A value that is not a number becomes "000".
QString orderNumber(const QVariant& value) {
    return QStringLiteral("%1").arg(value.toInt(), 3, 10, QLatin1Char('0'));
}

// A value that does not convert to an Amount counts as the default Amount.
Amount amountOf(const QVariant& value) {
    return Amount::fromVariant(value).value_or(Amount());
}

void add(Amount& total, const QVariant& value) {
    // If the sum cannot be formed, the total stays unchanged, so one bad row never clears what was
    // added before.
    total = total.plus(amountOf(value)).value_or(total);
}

// The right part, or the end of the line when there is nothing to put there.
void rightOrEnd(PrintSurface& surface, const QString& text) {
    if (text.isEmpty())
        surface.printLine();
    else
        right(surface, text);
}

// What every list sheet shares: its heading, the page breaks of a long list, the blank form
// and the description look-ups.
class ListSheet {
public:
    ListSheet(DeclarationPages& pages, const Database& database)
        : pages_(pages)
        , surface_(pages.surface())
        , codes_(database) {}

protected:
    QString field(const QSqlRecord& row, const char* column) const {
        return row.value(QLatin1String(column)).toString();
    }

    QString description(const char* table, const char* column, const char* codeColumn,
                        const QString& code) const {
        return codes_.Busca_Descricao(QLatin1String(table), QLatin1String(column), QLatin1String(codeColumn),
                                      code.trimmed());
    }

    QString monthName(const QSqlRecord& row) const {
        // A single-digit month is padded to two digits, so "3" becomes "03" before it is looked up
        // in the month table's In_Mes codes.
        const QString month = field(row, "In_Mes").trimmed().rightJustified(2, QLatin1Char('0'));
        return description("CB_PAMES", "No_Nomes", "In_Mes", month);
    }

    // Page header, the rule under it and the body font. False when cancelled.
    bool heading() {
        // Cancellation is checked before anything is printed, so a cancelled sheet leaves no
        // header at all.
        if (pages_.isCancelled())
            return false;
        pages_.pageHeader();
        surface_.setFont(kBodyPoints);
        surface_.moveDown(0.25);
        rule(surface_);
        emptyLine(surface_);
        return true;
    }

    // A new page for the rows that follow. False when cancelled.
    bool pageBreak() {
        pages_.pageHeader();
        surface_.moveDown(0.25);
        rule(surface_);
        surface_.setFont(kBodyPoints);
        emptyLine(surface_);
        // Unlike heading, the header is always printed and cancellation is reported only
        // afterwards. The caller then stops before printing the next record.
        return !pages_.isCancelled();
    }

    // Each label of the form on its own line, after an empty line.
    void spacedForm(const QStringList& labels) {
        for (const QString& label : labels) {
            emptyLine(surface_);
            line(surface_, label);
        }
    }

    // The first label after an empty line, the others each after a quarter row.
    void compactForm(const QStringList& labels) {
        emptyLine(surface_);
        for (qsizetype i = 0; i < labels.size(); ++i) {
            if (i > 0)
                next(surface_);
            line(surface_, labels.at(i));
        }
    }

    void totalLine(const QString& label, const QString& total) {
        emptyLine(surface_);
        totalRule(surface_);
        next(surface_);
        left(surface_, label);
        right(surface_, total);
    }

    DeclarationPages& pages_;
    PrintSurface& surface_;
    const CodeDescriptions codes_;
};

class ForeignAssetSheet : public ListSheet {
public:
    ForeignAssetSheet(DeclarationPages& pages, const Database& database,
                      const DeclarationContext& declaration)
        : ListSheet(pages, database) {
        const QString year = pages.identification().year;
        const QString start = declaration.periodStart.trimmed();
        // Starting on day and month "0101" moves the first value date to the last day of the year
        // before: for year Y it reads 31/12/ followed by Y − 1. Any other start uses the stored
        // day and month with the same year.
        startDate_ = start == QLatin1String("0101")
                         ? QStringLiteral("31/12/") + QString::number(year.toInt() - 1)
                         : filled(QStringLiteral("NN/NN/NNNN"), start + year);
        endDate_ = filled(QStringLiteral("NN/NN/NNNN"), declaration.periodEnd.trimmed() + year);
    }

    void print(const QList<QSqlRecord>& rows) {
        if (!heading())
            return;
        if (rows.isEmpty()) {
            spacedForm({QStringLiteral("001. Tipo de Ativo:"), QStringLiteral("     País:"),
                        QStringLiteral("     Discriminação:"),
                        QStringLiteral("     Valor em __/__/____ (R$): "),
                        QStringLiteral("     Valor em __/__/____ (R$): ")});
            return;
        }
        int count = 0;
        Amount previousYear;
        Amount calendarYear;
        for (const QSqlRecord& row : rows) {
            if (pages_.isCancelled())
                return;
            // The break comes before a record, once more than 50 lines have been counted. A record
            // is never split across pages, so a page can go past 50 lines by the size of its last
            // record.
            if (count > 50) {
                if (!pageBreak())
                    return;
                count = 0;
            }
            // A record counts five fixed lines plus its wrapped description lines. With two
            // description lines each record adds 7: after seven records the count is 49, the
            // eighth raises it to 56, and the ninth starts a new page.
            count += printRow(row) + 5;
            add(previousYear, row.value(QStringLiteral("Va_AnoAnterior")));
            add(calendarYear, row.value(QStringLiteral("Va_AnoCalendario")));
        }
        emptyLine(surface_);
        totalRule(surface_);
        next(surface_);
        left(surface_, QStringLiteral("     Total Valor em ") + startDate_ + QStringLiteral("  ") +
                           previousYear.toString(2, true));
        right(surface_, QStringLiteral("Total Valor em ") + endDate_ + QStringLiteral("  ") +
                            calendarYear.toString(2, true));
    }

private:
    // The lines of the description.
    int printRow(const QSqlRecord& row) {
        const QString assetType = field(row, "Co_Tipo_Bem");
        next(surface_);
        line(surface_, orderNumber(row.value(QStringLiteral("Nu_Ordem"))) +
                           QStringLiteral(". Tipo de Ativo:  ") + assetType + QStringLiteral(" - ") +
                           description("CB_TIPO_BEM", "No_Tipo_Bem", "Co_Tipo_Bem", assetType));
        next(surface_);
        line(surface_, QStringLiteral("     País:  ") + field(row, "No_PAIS"));
        next(surface_);
        left(surface_, QStringLiteral("     Discriminação: "));
        // Returns how many lines the description took, which is the variable part of the record's
        // line count.
        const int descriptionLines =
            printWordWrapped(surface_, field(row, "No_Descricao"), kDescriptionWidth, kDescriptionColumn);
        next(surface_);
        line(surface_, valueLine(startDate_, row.value(QStringLiteral("Va_AnoAnterior"))));
        next(surface_);
        line(surface_, valueLine(endDate_, row.value(QStringLiteral("Va_AnoCalendario"))));
        emptyLine(surface_);
        return descriptionLines;
    }

    // Only the last kAssetAmountWidth characters are kept, which aligns the amount to the right. A
    // shorter text is kept whole, including the two leading spaces.
    static QString valueLine(const QString& date, const QVariant& value) {
        return QStringLiteral("     Valor em ") + date + QStringLiteral(" (R$):") +
               (QStringLiteral("  ") + amount(value)).right(kAssetAmountWidth);
    }

    QString startDate_;
    QString endDate_;
};

class PartnerSheet : public ListSheet {
public:
    using ListSheet::ListSheet;

    void print(const QList<QSqlRecord>& rows) {
        if (!heading())
            return;
        if (rows.isEmpty()) {
            spacedForm({QStringLiteral("001. CPF:"), QStringLiteral("     Nome:"),
                        QStringLiteral("     Percentual s/ o Capital Social:"),
                        QStringLiteral("     Rendimentos Isentos:"),
                        QStringLiteral("     Rendimentos Tributáveis:"),
                        QStringLiteral("     Imposto de Renda Retido na Fonte:")});
            return;
        }
        int count = 0;
        Amount income;
        for (const QSqlRecord& row : rows) {
            if (pages_.isCancelled())
                return;
            // Each partner counts a fixed 7 lines, and the break test is "at least 50". After
            // seven partners the count is 49, so the eighth is still printed, reaching 56, and the
            // ninth starts a new page.
            if (count >= 50) {
                if (!pageBreak())
                    return;
                count = 0;
            }
            printRow(row);
            count += 7;
            // The total combines the exempt income (Va_Lucro) and the taxable income
            // (Va_Rendimentos). The percentage and the withheld tax are not added to it.
            add(income, row.value(QStringLiteral("Va_Lucro")));
            add(income, row.value(QStringLiteral("Va_Rendimentos")));
        }
        totalLine(QStringLiteral("     Total Rendimentos"), income.toString(2, true));
    }

private:
    void printRow(const QSqlRecord& row) {
        next(surface_);
        line(surface_, orderNumber(row.value(QStringLiteral("N"))) + QStringLiteral(". CPF: ") +
                           filled(QStringLiteral("NNN.NNN.NNN-NN"), field(row, "Nu_CPF").trimmed()));
        next(surface_);
        line(surface_, QStringLiteral("     Nome: ") + field(row, "No_PF"));
        // The label and source column of each amount line, printed in this order.
        const QList<std::pair<QString, const char*>> amounts{
            {QStringLiteral("     Percentual s/ o Capital Social"), "Va_Percentual_Total"},
            {QStringLiteral("     Rendimentos Isentos"), "Va_Lucro"},
            {QStringLiteral("     Rendimentos Tributáveis"), "Va_Rendimentos"},
            {QStringLiteral("     Imposto de Renda Retido na Fonte"), "Va_IR_Retido_Fonte"},
        };
        for (const auto& [label, column] : amounts) {
            next(surface_);
            left(surface_, label);
            right(surface_, amount(row.value(QLatin1String(column))));
        }
        emptyLine(surface_);
    }
};

// The rows of compensations and of suspended enforceability: four lines each, a page break
// once more than 40 lines were printed.
class DebtSheet : public ListSheet {
public:
    using ListSheet::ListSheet;

protected:
    // PrintRow is any callable that prints one record. The loop assumes that record takes four
    // lines when it counts toward the page break.
    template <typename PrintRow>
    void printRows(const QList<QSqlRecord>& rows, const char* amountColumn, const QString& totalLabel,
                   PrintRow printRow) {
        int count = 0;
        Amount total;
        for (const QSqlRecord& row : rows) {
            if (pages_.isCancelled())
                return;
            // With 4 lines per record and a break only above 40, ten records reach exactly 40, the
            // eleventh is still printed, reaching 44, and the twelfth starts a new page.
            if (count > 40) {
                if (!pageBreak())
                    return;
                count = 0;
            }
            printRow(row);
            count += 4;
            add(total, row.value(QLatin1String(amountColumn)));
        }
        totalLine(totalLabel, total.toString(2, true));
    }
};

class CompensationSheet : public DebtSheet {
public:
    using DebtSheet::DebtSheet;

    void print(const QList<QSqlRecord>& rows) {
        if (!heading())
            return;
        if (rows.isEmpty()) {
            compactForm({QStringLiteral("001. Mês:"), QStringLiteral("     Valor Compensado do Débito:"),
                         QStringLiteral("     Formalização do Pedido:"),
                         QStringLiteral("     Número da Tarvo ou Processo:"),
                         QStringLiteral("     Medida Judicial:"), QStringLiteral("     Vara:"),
                         QStringLiteral("     Município:"), QStringLiteral("     UF:")});
            return;
        }
        printRows(rows, "Va_Compensado_Debito", QStringLiteral("     Total Valor Compensado "),
                  [this](const QSqlRecord& row) { printRow(row); });
    }

private:
    void printRow(const QSqlRecord& row) {
        next(surface_);
        left(surface_,
             orderNumber(row.value(QStringLiteral("N"))) + QStringLiteral(". Mês: ") + monthName(row));
        right(surface_, QStringLiteral("Valor Compensado: ") +
                            amount(row.value(QStringLiteral("Va_Compensado_Debito"))));
        next(surface_);
        const QString processType = field(row, "In_Tipo_Processo").trimmed();
        left(surface_, QStringLiteral("     Formalização do Pedido: ") +
                           description("CB_TIPO_PROCESSO", "No_Tipo", "In_Tipo", processType));
        // If the number fits no mask, processNumber can return an empty string; rightOrEnd then
        // ends the line instead of printing an empty right part.
        rightOrEnd(surface_, processNumber(processType, field(row, "Nu_Processo")));
        next(surface_);
        left(surface_, QStringLiteral("     Medida Judicial: ") +
                           description("CB_MEDIDA_JUDICIAL", "No_Medida", "In_Medida",
                                       field(row, "In_Medida_Judicial")));
        right(surface_, QStringLiteral("Vara: ") + field(row, "Nu_Vara"));
        next(surface_);
        left(surface_, QStringLiteral("     Município: ") + field(row, "No_Municipio"));
        right(surface_, QStringLiteral("UF: ") + field(row, "Co_UF"));
        emptyLine(surface_);
    }

    static QString processNumber(const QString& processType, const QString& stored) {
        // Type "1" takes the length-based mask. Type "3" uses its own fixed mask. Any other type
        // prints the stored number as it is, without trimming.
        if (processType == QLatin1String("1"))
            return maskedProcessNumber(stored.trimmed());
        if (processType == QLatin1String("3"))
            return QStringLiteral("Número da Tarvo: ") +
                   filled(QStringLiteral("NNNNN.NNNNN.NNNNNN.N.N.NN-NNNN"), stored.trimmed());
        return QStringLiteral("Número do Processo: ") + stored;
    }
};

class SuspensionSheet : public DebtSheet {
public:
    using DebtSheet::DebtSheet;

    void print(const QList<QSqlRecord>& rows) {
        if (!heading())
            return;
        if (rows.isEmpty()) {
            compactForm({QStringLiteral("001. Mês:"), QStringLiteral("     Valor Suspenso do Débito:"),
                         QStringLiteral("     Motivo da Suspensão:"), QStringLiteral("     Com Depósito:"),
                         QStringLiteral("     Número do Processo:"), QStringLiteral("     Vara:"),
                         QStringLiteral("     Município:"), QStringLiteral("     UF:")});
            return;
        }
        printRows(rows, "Va_Suspenso_Debito", QStringLiteral("     Total Valor Suspenso do Débito "),
                  [this](const QSqlRecord& row) { printRow(row); });
    }

private:
    void printRow(const QSqlRecord& row) {
        next(surface_);
        left(surface_,
             orderNumber(row.value(QStringLiteral("N"))) + QStringLiteral(". Mês: ") + monthName(row));
        right(surface_, QStringLiteral("Valor Suspenso do Débito: ") +
                            amount(row.value(QStringLiteral("Va_Suspenso_Debito"))));
        next(surface_);
        const QString reason = field(row, "In_Motivo_Suspensao").trimmed();
        line(surface_, QStringLiteral("     Motivo da Suspensão: ") +
                           description("CB_MOTIVO_SUSPENSAO", "No_Tipo", "In_Tipo", reason));
        next(surface_);
        left(surface_, QStringLiteral("     Com Depósito: ") +
                           (row.value(QStringLiteral("In_Tipo_Suspensao")).toBool() ? QStringLiteral("SIM")
                                                                                    : QStringLiteral("NÃO")));
        const QString stored = field(row, "Nu_Processo");
        // Only reason "5" applies the length-based mask, and that can give an empty result. Every
        // other reason prints the stored number untrimmed after its label.
        rightOrEnd(surface_, reason == QLatin1String("5") ? maskedProcessNumber(stored.trimmed())
                                                          : QStringLiteral("Número do Processo: ") + stored);
        next(surface_);
        // Vara and Município share the left part, with 20 spaces between them, because UF takes
        // the right part.
        left(surface_, QStringLiteral("     Vara: ") + field(row, "Nu_Vara") + QString(20, QLatin1Char(' ')) +
                           QStringLiteral("Município: ") + field(row, "No_Municipio"));
        right(surface_, QStringLiteral("UF: ") + field(row, "Co_UF"));
        emptyLine(surface_);
    }
};

} // namespace

bool isListSheet(const QString& sheetCode) {
    // Built once, on the first call, and reused for every later call.
    static const QStringList codes{QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("08"),
                                   QStringLiteral("09")};
    return codes.contains(sheetCode);
}

QString maskedProcessNumber(const QString& number) {
    // The length is taken after the caller has trimmed the number. A 15-character number gets
    // NNNNN.NNNNNN/NN-NN and a 17-character one gets NNNNN.NNNNNN/NNNN-NN. Any other length gives
    // an empty string, not just the label.
    if (number.size() == 15)
        return QStringLiteral("Número do Processo: ") + filled(QStringLiteral("NNNNN.NNNNNN/NN-NN"), number);
    if (number.size() == 17)
        return QStringLiteral("Número do Processo: ") +
               filled(QStringLiteral("NNNNN.NNNNNN/NNNN-NN"), number);
    return QString();
}

void printListSheet(DeclarationPages& pages, const QString& sheetCode, const QList<QSqlRecord>& rows,
                    const DeclarationContext& declaration, const Database& database) {
    // Only the asset sheet uses the declaration, for its value dates. A code outside the four list
    // sheets matches no branch, so nothing is printed.
    if (sheetCode == QLatin1String("05"))
        ForeignAssetSheet(pages, database, declaration).print(rows);
    else if (sheetCode == QLatin1String("06"))
        PartnerSheet(pages, database).print(rows);
    else if (sheetCode == QLatin1String("08"))
        CompensationSheet(pages, database).print(rows);
    else if (sheetCode == QLatin1String("09"))
        SuspensionSheet(pages, database).print(rows);
}

} // namespace vora
