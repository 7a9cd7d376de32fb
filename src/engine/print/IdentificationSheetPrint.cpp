/*
 * Prints sheet 01 from the declaration context as a fixed sequence of sections on the shared print
 * surface, so the order of the calls in print is the order on the page. The heading is a page
 * header when only the current sheet is printed, and otherwise the cover header followed by the
 * sheet title. Flags stored as "1" decide which optional parts appear: the event of a special
 * situation, the exclusion date, the rectified receipt, and the agreements for ICMS and ISS. The
 * agreements' first-month names are looked up in the code tables through CodeDescriptions, built
 * from the database.
 */
#include "print/IdentificationSheetPrint.h"

#include "print/PageHeader.h"
#include "print/PrintLayout.h"
#include "print/PrintSurface.h"
#include "store/CodeDescriptions.h"
#include "store/DeclarationContext.h"

#include <QStringList>

namespace vora {

namespace {

// The column where the agreement's limit line starts; the other lines start in the layout's
// default columns.
constexpr qreal kLimitColumn = 7;

using namespace layout;

// The stored code is used as an index into the list. "3" gives "Incorporação/Incorporada". Zero,
// text that is not a number and any index outside the list all give an empty name, because
// QStringList::value returns a default QString when the index is out of range.
QString eventName(const QString& event) {
    static const QStringList names{
        QString(),
        QStringLiteral("Extinção"),
        QStringLiteral("Fusão"),
        QStringLiteral("Incorporação/Incorporada"),
        QStringLiteral("Incorporação/Incorporadora"),
        QStringLiteral("Cisão Total"),
        QStringLiteral("Cisão Parcial"),
    };
    return names.value(event.toInt());
}

// A stored ddmm followed by the year, as NN/NN/NNNN.
QString dayMonthOfYear(const QString& dayMonth, const QString& year) {
    // The day and month come before the year because the mask reads day, month, year.
    return filled(QStringLiteral("NN/NN/NNNN"), dayMonth + year);
}

class IdentificationSheet {
public:
    IdentificationSheet(DeclarationPages& pages, const DeclarationContext& declaration,
                        const Database& database)
        : pages_(pages)
        , surface_(pages.surface())
        , d_(declaration)
        , codes_(database)
        , year_(pages.identification().year) {}

    // If the heading step is cancelled, printing stops before any body line. Every later section
    // assumes the body font set here.
    void print() {
        printHeading();
        if (pages_.isCancelled())
            return;
        surface_.setFont(kBodyPoints);
        emptyLine(surface_);
        left(surface_,
             QStringLiteral("CNPJ: ") + filled(QStringLiteral("NN.NNN.NNN/NNNN-NN"), d_.cnpj.trimmed()));
        right(surface_, QStringLiteral("Ano-Calendário: ") + year_);
        printSituation();
        printExclusion();
        printRectification();
        emptyLine(surface_);
        line(surface_, QStringLiteral("Declaração Simplificada da Pessoa Jurídica - Simples"));
        printProfile();
        printStateTax();
        printMunicipalTax();
        emptyLine(surface_);
        emptyLine(surface_);
    }

private:
    void printHeading() {
        if (pages_.isCurrentSheetOnly()) {
            pages_.pageHeader();
        } else {
            pages_.coverHeader();
            surface_.setFont(kTitlePoints, true);
            next(surface_);
            line(surface_, pages_.sheetTitle());
        }
        // Both kinds of heading end with the same rule, so the body starts at the same distance
        // below either one.
        surface_.moveDown(0.25);
        rule(surface_);
    }

    QString period() const {
        return QStringLiteral("Período: ") + dayMonthOfYear(d_.periodStart.trimmed(), year_) +
               QStringLiteral("  a  ") + dayMonthOfYear(d_.periodEnd.trimmed(), year_);
    }

    // The situation line ends with the period when the declaration has a start day.
    void endWithPeriod() {
        // A start day that is blank or not a number converts to 0. In that case the line is closed
        // with printLine and carries no period.
        if (d_.periodStart.trimmed().toInt() != 0)
            right(surface_, period());
        else
            surface_.printLine();
    }

    void printSituation() {
        next(surface_);
        // Only situation "1" adds the event and its date. The event date then takes its own row,
        // so the period goes on that second row instead of beside the situation.
        if (d_.situation.trimmed() == QLatin1String("1")) {
            left(surface_, QStringLiteral("Situação da Declaração: Especial"));
            right(surface_, QStringLiteral("Evento: ") + eventName(d_.event.trimmed()));
            next(surface_);
            left(surface_, QStringLiteral("Data do Evento:  ") +
                               filled(QStringLiteral("NN/NN/NNNN"), d_.eventDate.trimmed()));
        } else {
            left(surface_, QStringLiteral("Situação da Declaração: Normal"));
        }
        // Both branches leave the last row open on its left side; endWithPeriod finishes it.
        endWithPeriod();
    }

    void printExclusion() {
        next(surface_);
        // A flag other than "1" prints "NÃO" on a full line without a date.
        if (d_.exclusion.trimmed() == QLatin1String("1")) {
            left(surface_, QStringLiteral("Exclusão do Simples: SIM"));
            right(surface_,
                  QStringLiteral("Data da Exclusão: ") + dayMonthOfYear(d_.exclusionDate.trimmed(), year_));
        } else {
            line(surface_, QStringLiteral("Exclusão do Simples: NÃO"));
        }
    }

    void printRectification() {
        next(surface_);
        if (d_.rectifying.trimmed() == QLatin1String("1")) {
            left(surface_, QStringLiteral("Retificadora: SIM"));
            right(surface_, QStringLiteral("Número do Recibo da Retificadora: ") +
                                filled(QStringLiteral("NNNNNNNNNN-NN"), d_.rectifiedReceipt.trimmed()));
        } else {
            line(surface_, QStringLiteral("Retificadora: NÃO"));
        }
    }

    void printProfile() {
        next(surface_);
        const QString size = d_.sizeClassification.trimmed();
        // Other size codes print no classification line, but the row advance above still happens,
        // so a gap is left.
        if (size == QLatin1String("1"))
            line(surface_, QStringLiteral("Condição de Enquadramento: Microempresa"));
        else if (size == QLatin1String("2"))
            line(surface_, QStringLiteral("Condição de Enquadramento: Empresa de Pequeno Porte"));
        next(surface_);
        left(surface_, QStringLiteral("Ativos no Exterior: ") + yesNo(d_.foreignAssets.text()) +
                           QStringLiteral("  ") + QStringLiteral("Optante pelo Refis: ") +
                           yesNo(d_.refis.text()) + QStringLiteral("  ") +
                           QStringLiteral("Optante pelo Paes: ") + yesNo(d_.paes.text()));
        right(surface_, QStringLiteral("Contribuinte do IPI: ") + yesNo(d_.ipi.text()));
        emptyLine(surface_);
        line(surface_,
             QStringLiteral("A Pessoa Jurídica se dedica exclusivamente às seguintes atividades: Creche, "
                            "Pré-escola,"));
        next(surface_);
        line(surface_,
             QStringLiteral("Estabelecimento de  Ensino Fundamental, Centro de Formação de Condutores de "
                            "Veículos"));
        next(surface_);
        line(surface_,
             QStringLiteral("Automotores de  Transporte Terrestre de Passageiros e de Cargas, Agência "
                            "Lotérica ou"));
        next(surface_);
        line(surface_,
             QStringLiteral("Agência Terceirizada de Correios: ") + yesNo(d_.majoratedPercentages.text()));
    }

    // The agreement of a state or municipal tax: its first month and whether its limit differs.
    void printAgreement(const QString& agreementLine, const QString& agreement, const QString& startMonth,
                        const QString& limit) {
        next(surface_);
        line(surface_, agreementLine + yesNo(agreement));
        // Without an agreement, only the yes/no line is printed. The month and limit lines need
        // agreement "1".
        if (agreement.trimmed() != QLatin1String("1"))
            return;
        next(surface_);
        // startMonth is trimmed before the look-up, so the stored value has to match the table's
        // In_Mes code once its spaces are removed.
        line(surface_, QStringLiteral("  Convênio Vigente desde: ") +
                           codes_.Busca_Descricao(QStringLiteral("CB_PAMES"), QStringLiteral("No_Nomes"),
                                                  QStringLiteral("In_Mes"), startMonth.trimmed()));
        next(surface_);
        line(surface_,
             QStringLiteral(
                 "  O Limite de Empresa de Pequeno Porte estabelecido pelo Convênio é diferente do"));
        surface_.moveDown(0.25);
        // The limit sentence continues on a row a quarter step lower, starting at kLimitColumn
        // instead of the left margin.
        surface_.setColumn(kLimitColumn);
        surface_.printLine(QStringLiteral("Limite estabelecido para a União: ") + yesNo(limit));
    }

    void printStateTax() {
        emptyLine(surface_);
        line(surface_, QStringLiteral("Contribuinte do ICMS: ") + yesNo(d_.icms.text()));
        // The agreement block appears only for an ICMS taxpayer. Its values are passed as text,
        // and printAgreement compares the agreement flag again.
        if (d_.icms.trimmed() == QLatin1String("1"))
            printAgreement(QStringLiteral("  Convênio com Unidade Federada: "), d_.stateAgreement.text(),
                           d_.stateAgreementStartMonth.text(), d_.stateAgreementLimit.text());
    }

    void printMunicipalTax() {
        emptyLine(surface_);
        line(surface_, QStringLiteral("Contribuinte do ISS: ") + yesNo(d_.iss.text()));
        if (d_.iss.trimmed() == QLatin1String("1"))
            printAgreement(QStringLiteral("  Convênio com Município ou Distrito Federal: "),
                           d_.municipalAgreement.text(), d_.municipalAgreementStartMonth.text(),
                           d_.municipalAgreementLimit.text());
    }

    DeclarationPages& pages_;
    PrintSurface& surface_;
    const DeclarationContext& d_;
    const CodeDescriptions codes_;
    // The calendar year is copied once from the page identification; period, exclusion date and
    // heading all use this same year.
    QString year_;
};

} // namespace

void printIdentificationSheet(DeclarationPages& pages, const DeclarationContext& declaration,
                              const Database& database) {
    IdentificationSheet(pages, declaration, database).print();
}

} // namespace vora
