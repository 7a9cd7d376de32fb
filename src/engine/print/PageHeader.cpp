/*
 * Draws the two kinds of page top that a declaration's printout puts on the shared PrintSurface:
 * the numbered header of a sheet's page and the cover header of a declaration or folder. Both
 * start a new page only when pageCount_ is above zero, so the first header lands on the page that
 * begin() opened. pageHeader advances the counter itself, while the cover leaves counting to
 * countPage(). Each leaves its own bold font set, so callers choose their body font afterwards.
 */
#include "print/PageHeader.h"

#include "print/PrintLayout.h"
#include "print/PrintSurface.h"
#include "print/ReportCancel.h"
#include "shell/Masks.h"

namespace vora {

namespace {

constexpr qreal kHeaderPoints = 9;
constexpr qreal kCoverPoints = 12;

} // namespace

DeclarationPages::DeclarationPages(PrintSurface& surface, const ReportCancel& cancel,
                                   const Identification& identification, std::function<void()> letEventsRun)
    : surface_(surface)
    , cancel_(cancel)
    , identification_(identification)
    , letEventsRun_(std::move(letEventsRun)) {}

bool DeclarationPages::isCancelled() const {
    return cancel_.isRaised();
}

void DeclarationPages::pageHeader() {
    if (pageCount_ > 0)
        surface_.newPage();
    if (isCancelled())
        return;
    surface_.setFont(kHeaderPoints);
    layout::emptyLine(surface_);
    layout::emptyLine(surface_);
    // Counted only after the cancel test, so a cancelled job's number does not advance; the first
    // header of a job prints "Pag. 1".
    ++pageCount_;
    layout::left(surface_,
                 QStringLiteral("CNPJ ") +
                     layout::filled(QStringLiteral("NN.NNN.NNN/NNNN-NN"), identification_.cnpj.trimmed()) +
                     QStringLiteral(" Declaração Simplificada PJ - Simples") +
                     QStringLiteral(" Ano-Calendário:") + identification_.year);
    // right() ends the line, so the CNPJ text begun by left() and the page number share one row.
    layout::right(surface_, QStringLiteral("VORA 2005 Pag. ") + QString::number(pageCount_));
    surface_.setFont(kTitlePoints, true);
    layout::rule(surface_);
    surface_.moveDown(0.25);
    layout::line(surface_, sheetTitle_);
}

void DeclarationPages::coverHeader() {
    if (pageCount_ > 0)
        surface_.newPage();
    surface_.setFont(kCoverPoints, true);
    layout::emptyLine(surface_);
    layout::left(surface_, QStringLiteral("TRAMONDIA"));
    layout::right(surface_, QStringLiteral("DECLARAÇÃO SIMPLIFICADA DA"));
    layout::left(surface_, QStringLiteral("ZELVANORA"));
    layout::right(surface_, QStringLiteral("PESSOA JURÍDICA - SIMPLES"));
    layout::rule(surface_);
    surface_.moveDown(0.5);
    const QString title = QStringLiteral("VORA 2005 - SIMPLES");
    // Centres the title within the printable width, shifted by the left column: a 96-column width
    // and a 20-column title put it at column 41.
    surface_.setColumn((surface_.width() - surface_.textWidth(title)) / 2 + layout::kLeftColumn);
    surface_.printLine(title);
    surface_.moveDown(0.5);
    layout::rule(surface_);
    surface_.moveDown(0.25);
    // The callback is empty by default, and calling an empty std::function throws
    // bad_function_call, hence the test.
    if (letEventsRun_)
        letEventsRun_();
}

} // namespace vora
