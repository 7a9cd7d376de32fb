/*
 * Draws the receipt of a delivery on a PrintSurface. ReceiptPrintout holds a ReceiptData and the
 * two agreement month names, taken from the CB_PAMES description table or given directly. print
 * writes the sections top to bottom in a fixed order, each moving the surface's row down as it
 * prints. Font changes carry over between sections, so the identification's body font is also used
 * by the profile and yearly values. printJob wraps print in the surface's begin, end or abandon
 * calls and turns a PrintFailure into a report.
 */
#include "delivery/ReceiptPrintout.h"

#include "calc/Amount.h"
#include "print/PrintFailure.h"
#include "print/PrintLayout.h"
#include "print/PrintSurface.h"
#include "print/ReportCancel.h"
#include "print/WordWrap.h"
#include "shell/Masks.h"
#include "shell/ProgramInfo.h"
#include "store/CodeDescriptions.h"

#include <algorithm>

namespace vora {

namespace {

// kLeftMargin is the column every left-hand text starts at; kRightGap is the space rightAligned
// and the statement sizing leave before the right edge.
constexpr qreal kLeftMargin = 7;
constexpr qreal kRightGap = 2;
constexpr qreal kRulePixels = 3;
// kNameColumn and kNameWidth are passed to printWordWrapped for the company name after its label.
constexpr int kNameColumn = 23;
constexpr int kNameWidth = 70;
// Each of a month's five amounts is right-justified in 19 characters, so a month row is 95
// characters before it is right-aligned.
constexpr int kMonthAmountWidth = 19;
constexpr qreal kHeadingPoints = 10;
constexpr qreal kTableHeadingPoints = 7.8;
constexpr qreal kTableBodyPoints = 8.5;
constexpr qreal kFinePoints = 8.6;
constexpr qreal kStatementPoints = 8;

const QStringList kMonthNames{
    QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
    QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
    QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
    QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro"),
};

// Indexed by the event code "0" to "6"; code 0 maps to an empty name.
const QStringList kEventNames{
    QString(),
    QStringLiteral("Extinção"),
    QStringLiteral("Fusão"),
    QStringLiteral("Incorporação/Incorporada"),
    QStringLiteral("Incorporação/Incorporadora"),
    QStringLiteral("Cisão Total"),
    QStringLiteral("Cisão Parcial"),
};

// One label per entry of yearlyAmounts; printYearlyValues indexes both with the same i, so both
// must keep ten entries.
const QStringList kYearlyLabels{
    QStringLiteral("01.Estoque Inicial: "),
    QStringLiteral("02.Estoque Final: "),
    QStringLiteral("03.Saldo em Caixa/Banco no Início do Ano-calendário: "),
    QStringLiteral("04.Saldo em Caixa/Banco no Final do Ano-calendário: "),
    QStringLiteral("05.Total de Rendimentos Atribuídos aos Sócios ou Titular: "),
    QStringLiteral("06.Total de Compras no Ano-calendário: "),
    QStringLiteral("07.Total de Despesas no Ano-calendário: "),
    QStringLiteral("08.Total de Rend. e Ganhos de Aplic. Financ.: Renda Fixa/Renda Variável: "),
    QStringLiteral("09.Variação Patrimonial Referente aos Ativos no Exterior: "),
    QStringLiteral("10.Ganhos de Capital: "),
};

QString yesNo(const QString& indicator) {
    // Only "1" prints SIM; an empty or any other indicator prints NÃO.
    return indicator == QLatin1String("1") ? QStringLiteral("SIM") : QStringLiteral("NÃO");
}

// An amount as the file stores it ("1234,56") in the printed form ("1.234,56"); a text that is no
// amount is printed as it is.
QString printedAmount(const QString& stored) {
    const std::optional<Amount> amount = Amount::parse(stored);
    return amount ? amount->toString(2, true) : stored;
}

Amount amountOf(const QString& stored) {
    // Text that does not parse counts as the default Amount, so a bad month value adds nothing to
    // the fine base.
    return Amount::parse(stored).value_or(Amount());
}

QString maskedNi(const QString& ni) {
    // An 11-character NI is masked as a CPF; every other length goes to the CNPJ mask.
    return ni.size() == 11 ? maskCpf(ni) : maskCnpj(ni);
}

void atLeft(PrintSurface& surface, const QString& text) {
    surface.setColumn(kLeftMargin);
    surface.print(text);
}

// Ends the line with the text ending two columns before the right edge.
void rightAligned(PrintSurface& surface, const QString& text) {
    // Example: width 100 and text width 30 put the text at column 68, ending at 98.
    surface.setColumn(surface.width() - kRightGap - surface.textWidth(text));
    surface.printLine(text);
}

void leftLine(PrintSurface& surface, const QString& text) {
    atLeft(surface, text);
    surface.printLine();
}

void centred(PrintSurface& surface, const QString& text) {
    // Centres in the full surface width, not between the margins.
    surface.setColumn((surface.width() - surface.textWidth(text)) / 2);
    surface.printLine(text);
}

void rule(PrintSurface& surface) {
    // The small moves above and below keep the rule apart from the text lines around it.
    surface.moveDown(0.2);
    surface.rule(0, surface.width(), kRulePixels);
    surface.moveDown(0.3);
}

} // namespace

ReceiptPrintout::ReceiptPrintout(const ReceiptData& data, const Database& database)
    : data_(data) {
    // Each agreement month is looked up once here by its two-digit code, so print needs no
    // database.
    const CodeDescriptions codes(database);
    const auto monthName = [&codes](const QString& month) {
        return codes.Busca_Descricao(QStringLiteral("CB_PAMES"), QStringLiteral("No_Nomes"),
                                     QStringLiteral("In_Mes"), month);
    };
    stateMonthName_ = monthName(data.identification.stateAgreementMonth);
    municipalMonthName_ = monthName(data.identification.municipalAgreementMonth);
}

// Takes the month names ready-made, for use without a database.
ReceiptPrintout::ReceiptPrintout(const ReceiptData& data, const QString& stateMonthName,
                                 const QString& municipalMonthName)
    : data_(data)
    , stateMonthName_(stateMonthName)
    , municipalMonthName_(municipalMonthName) {}

void ReceiptPrintout::print(PrintSurface& surface) const {
    printTitle(surface);
    printIdentification(surface);
    printProfile(surface);
    printYearlyValues(surface);
    printMonthlyTable(surface);
    printFine(surface);
    printStatement(surface);
    printRepresentative(surface);
    printReceiptBlock(surface);
}

bool ReceiptPrintout::printJob(PrintSurface& surface, Prompter& prompter, const ErrorHandler& errors,
                               const ReportCancel& cancel) const {
    try {
        surface.begin();
        // When the surface did not start there is nothing to abandon.
        if (!surface.isActive())
            return false;
        print(surface);
        // Cancellation is checked only once the whole receipt has been drawn; a raised cancel
        // discards the output instead of ending the job.
        if (cancel.isRaised()) {
            surface.abandon();
            return false;
        }
        surface.end();
        return true;
    } catch (const PrintFailure& failure) {
        // The partial output is abandoned before the failure is reported.
        surface.abandon();
        reportPrintFailure(prompter, errors, failure);
        return false;
    }
}

void ReceiptPrintout::printTitle(PrintSurface& surface) const {
    // The title block opens with an empty line in the title font before the two left and right
    // pairs.
    surface.setFont(kTitlePoints, true);
    surface.printLine();
    atLeft(surface, QStringLiteral("TRAMONDIA"));
    rightAligned(surface, QStringLiteral("RECIBO DE ENTREGA DA"));
    atLeft(surface, QStringLiteral("ZELVANORA"));
    rightAligned(surface, QStringLiteral("DECLARAÇÃO ANUAL SIMPLIFICADA"));
    rule(surface);
    surface.setFont(kHeadingPoints, true);
    centred(surface, QStringLiteral("VORA 2005 - SIMPLES"));
    rule(surface);
}

void ReceiptPrintout::printIdentification(PrintSurface& surface) const {
    const ReceiptIdentification& id = data_.identification;
    surface.setFont(kBodyPoints, false);
    atLeft(surface, QStringLiteral("CNPJ: ") + maskCnpj(id.cnpj));
    rightAligned(surface, QStringLiteral("Ano-Calendário: ") + id.year);

    atLeft(surface, QStringLiteral("Nome Empresarial:"));
    printWordWrapped(surface, id.companyName, kNameWidth, kNameColumn);

    if (id.isRectifying()) {
        leftLine(surface, QStringLiteral("Declaração Retificadora: SIM"));
        leftLine(surface, QStringLiteral("Número do Recibo da Declaração Retificada: ") +
                              maskReceiptNumber(id.rectifiedReceipt));
    } else {
        leftLine(surface, QStringLiteral("Declaração Retificadora: NÃO"));
    }
    // Only calendar year "2005" prints the special-event line; an event code that is not a number,
    // or lies outside 0 to 6, prints an empty name.
    if (id.year == QLatin1String("2005")) {
        atLeft(surface, QStringLiteral("Situação Especial: ") + kEventNames.value(id.event.toInt()));
        rightAligned(surface, QStringLiteral("Data do Evento: ") + maskDate(id.eventDate));
    }
    // Start and end are stored as ddmm, so the year is appended to give the ddmmyyyy that maskDate
    // takes, e.g. "0101" and "2005" give "01012005".
    leftLine(surface, QStringLiteral("Período: ") + maskDate(id.periodStart + id.year) +
                          QStringLiteral("  a  ") + maskDate(id.periodEnd + id.year));
    rule(surface);
}

void ReceiptPrintout::printProfile(PrintSurface& surface) const {
    const ReceiptIdentification& id = data_.identification;
    // An enquadramento other than "1" or "2" prints no line at all.
    if (id.enquadramento == QLatin1String("1"))
        leftLine(surface, QStringLiteral("Condição de Enquadramento: Microempresa"));
    else if (id.enquadramento == QLatin1String("2"))
        leftLine(surface, QStringLiteral("Condição de Enquadramento: Empresa de Pequeno Porte"));

    if (id.exclusion == QLatin1String("1")) {
        atLeft(surface, QStringLiteral("Exclusão do Simples: SIM"));
        // The exclusion date is also ddmm and is completed with the declaration year.
        rightAligned(surface, QStringLiteral("Data da Exclusão: ") + maskDate(id.exclusionDate + id.year));
    } else {
        leftLine(surface, QStringLiteral("Exclusão do Simples: NÃO"));
    }
    const QString six(6, QLatin1Char(' '));
    leftLine(surface, QStringLiteral("Ativos no Exterior: ") + yesNo(id.foreignAssets) + six +
                          QStringLiteral("Refis: ") + yesNo(id.refis) + six + QStringLiteral("Paes: ") +
                          yesNo(id.paes) + six + QStringLiteral("Contribuinte do IPI: ") + yesNo(id.ipi));
    leftLine(surface,
             QStringLiteral("PJ que se dedica exclusivamente às atividades previstas no art. 1º da Lei "
                            "nº 10.034/2000: ") +
                 yesNo(id.increasedPercentages));
    atLeft(surface, QStringLiteral("Contribuinte do ICMS: ") + yesNo(id.icms) + QString(8, QLatin1Char(' ')) +
                        QStringLiteral("Convênio Estado: ") + yesNo(id.stateAgreement) +
                        QString(8, QLatin1Char(' ')) + QStringLiteral("Vigência: ") + stateMonthName_);
    rightAligned(surface, QStringLiteral("Limite: ") + yesNo(id.stateLimit));
    atLeft(surface, QStringLiteral("Contribuinte do ISS: ") + yesNo(id.iss) + QString(9, QLatin1Char(' ')) +
                        QStringLiteral("Convênio Município: ") + yesNo(id.municipalAgreement) +
                        QString(5, QLatin1Char(' ')) + QStringLiteral("Vigência: ") + municipalMonthName_);
    rightAligned(surface, QStringLiteral("Limite: ") + yesNo(id.municipalLimit));
    rule(surface);
}

void ReceiptPrintout::printYearlyValues(PrintSurface& surface) const {
    for (size_t i = 0; i < data_.yearlyAmounts.size(); ++i) {
        atLeft(surface, kYearlyLabels.at(qsizetype(i)));
        rightAligned(surface, printedAmount(data_.yearlyAmounts.at(i)));
    }
    rule(surface);
}

void ReceiptPrintout::printMonthlyTable(PrintSurface& surface) const {
    surface.setFont(kHeadingPoints, true);
    centred(surface, QStringLiteral("DEMONSTRATIVO DA RECEITA BRUTA E DO SIMPLES A PAGAR"));
    centred(surface, QStringLiteral("(Valores Expressos em Reais)"));
    rule(surface);
    surface.setFont(kTableHeadingPoints, false);
    leftLine(surface,
             QStringLiteral("Mês           Receitas              Simples         Compensações        "
                            "Exigibilidade            Simples a"));
    leftLine(surface,
             QStringLiteral("               no Mês               Devido                                 "
                            "Suspensa                pagar  "));
    rule(surface);
    surface.setFont(kTableBodyPoints, false);
    // Rows follow kMonthNames, so months[0] is printed as Janeiro.
    for (size_t month = 0; month < data_.months.size(); ++month) {
        atLeft(surface, kMonthNames.at(qsizetype(month)));
        QString amounts;
        for (const QString& amount : data_.months.at(month))
            amounts += printedAmount(amount).rightJustified(kMonthAmountWidth);
        rightAligned(surface, amounts);
    }
    rule(surface);
}

void ReceiptPrintout::printFine(PrintSurface& surface) const {
    // A rectifying declaration gets no fine text.
    if (data_.identification.isRectifying())
        return;
    Amount due;
    for (const MonthAmounts& month : data_.months)
        due = due.plus(amountOf(month.at(1))).value_or(Amount::max());
    surface.setFont(kFinePoints, false);
    // With nothing due, a fixed fine value is printed instead.
    if (due > Amount()) {
        leftLine(surface,
                 QStringLiteral("Valor dos tributos e contribuições informados na Declaração Simplificada "
                                "da Pessoa Jurídica para"));
        leftLine(surface, QStringLiteral(
                              "cálculo da multa por atraso na entrega, caso apresentada fora do prazo: R$ ") +
                              due.toString(2, true) + QLatin1Char('.'));
    } else {
        leftLine(surface,
                 QStringLiteral("Valor da multa em caso de entrega da declaração fora do prazo: R$ 200,00."));
    }
}

void ReceiptPrintout::printStatement(PrintSurface& surface) const {
    const QStringList lines{
        QString(9, QLatin1Char(' ')) + QStringLiteral("O presente Recibo de Entrega de Declaração  ") +
            QStringLiteral("Anual Simplificada") + QStringLiteral(" , ano-calendário ") +
            data_.identification.year + QStringLiteral(", contendo a transcrição de parte da referida "),
        QStringLiteral(
            "declaração, constitui confissão de dívida, relativa ao Simples Devido nos termos do art. 5º "
            "do Decreto-lei nº 2.124/84."),
        QStringLiteral("As informações prestadas na declaração correspondem à expressão da verdade."),
    };
    // The statement's lines are long: the face is made small enough for the longest to fit.
    surface.setFont(kStatementPoints, false);
    qreal widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, surface.textWidth(line));
    const qreal room = surface.width() - kLeftMargin - kRightGap;
    // The size is scaled by room over widest width: a widest line of 600 against a room of 500
    // gives 8 × 500 / 600 ≈ 6.67 points. Lines that already fit keep 8 points.
    if (widest > room)
        surface.setFont(kStatementPoints * room / widest, false);
    rule(surface);
    for (const QString& line : lines)
        leftLine(surface, line);
    rule(surface);
}

void ReceiptPrintout::printRepresentative(PrintSurface& surface) const {
    const ReceiptRepresentative& person = data_.representative;
    surface.setFont(kHeadingPoints, true);
    centred(surface, QStringLiteral(" DADOS DO REPRESENTANTE DA PESSOA JURÍDICA"));
    rule(surface);
    surface.setFont(kBodyPoints, false);
    leftLine(surface, QStringLiteral("Nome: ") + person.name);
    leftLine(surface, QStringLiteral("CPF: ") + maskCpf(person.cpf));
    const QString three(3, QLatin1Char(' '));
    leftLine(surface, QStringLiteral("Telefone: (") + person.phoneAreaCode + QStringLiteral(") ") +
                          person.phone + three + QStringLiteral("Ramal: ") + person.extension + three +
                          QStringLiteral("FAX: (") + person.faxAreaCode + QStringLiteral(") ") + person.fax);
    leftLine(surface, QStringLiteral("Correio Eletrônico: ") + person.email);
    surface.setBold(true);
    rule(surface);
}

void ReceiptPrintout::printReceiptBlock(PrintSurface& surface) const {
    const std::optional<ReceiptTransmission>& transmission = data_.transmission;
    surface.setFont(kBodyPoints, true);
    surface.moveDown(0.5);
    // The top row is kept so the upper rule can be drawn after the block's height is known.
    const qreal top = surface.row();
    if (transmission) {
        leftLine(surface, QStringLiteral("Declaração recebida via Internet ") + transmission->receivingPoint);
        leftLine(surface, QStringLiteral("pelo Agente Receptor TELQUA"));
    }
    leftLine(surface, QStringLiteral("Atenção! Para retificar esta declaração será"));
    leftLine(surface, QStringLiteral("         exigido este número de recibo:"));
    // receiptNumber appends the two check digits to the base, and the mask shows the result as
    // NN.NN.NN.NN.NN-NN.
    leftLine(surface, maskReceiptNumber(data_.receiptNumber()) + QString(9, QLatin1Char(' ')));
    // The signing lines appear only for a transmitted declaration whose complement carried a
    // certificate NI.
    if (transmission && !transmission->certificateNi.isEmpty()) {
        leftLine(surface, QStringLiteral("Essa declaração foi assinada com o certificado"));
        leftLine(surface, QStringLiteral("digital do NI ") + maskedNi(transmission->certificateNi));
    }
    // The block is framed by a rule above and one below it.
    const qreal bottom = surface.row() + 0.2;
    // Jumps back above the block to draw the top rule, then returns to the saved bottom for the
    // lower one; both rules start one column left of the text.
    surface.setRow(top - 0.2);
    surface.rule(kLeftMargin - 1, surface.width() - kRightGap, kRulePixels);
    surface.setRow(bottom);
    surface.rule(kLeftMargin - 1, surface.width() - kRightGap, kRulePixels);
    surface.moveDown(0.5);

    surface.setFont(kBodyPoints, false);
    // The version code's first character and the next two are joined with a dot, so a code "105"
    // prints "1.05".
    QString version = QStringLiteral("Versão: ") + program::versionCode().left(1) + QLatin1Char('.') +
                      program::versionCode().mid(1, 2);
    if (transmission) {
        // The time is stored as hhmmss and split with colons, e.g. "143005" becomes "14:30:05".
        version += QStringLiteral("   em ") + maskDate(transmission->date) + QStringLiteral(" às ") +
                   transmission->time.left(2) + QLatin1Char(':') + transmission->time.mid(2, 2) +
                   QLatin1Char(':') + transmission->time.mid(4, 2) + QStringLiteral("   ") +
                   transmission->authentication;
    }
    atLeft(surface, version);
    // The 10-digit receipt base, without its check digits, closes the line on the right.
    rightAligned(surface, maskReceiptBase(data_.receiptBase));
}

} // namespace vora
