/*
 * Maps each sheet code to a factory for its window class and to its help topic, using one static
 * table built on first use. create looks the code up, builds the window and stamps its help
 * context on it; helpContext only reads the table. A code missing from the table has no window and
 * throws.
 */
#include "SheetWindows.h"

#include "frm04ApuracaoSimples.h"
#include "frmBE_RelBensExterior.h"
#include "frmCompensacoes.h"
#include "frmDadContr.h"
#include "frmDadPJ.h"
#include "frmDadRepre.h"
#include "frmExigibilidadeSuspensa.h"
#include "frmGenericoUmaColuna.h"
#include "frmSocios.h"

#include <QHash>
#include <stdexcept>

namespace vora {

namespace {

using WindowMaker = SheetWindow* (*)(Session&, const SheetListEntry&, QWidget*);

// One factory function is instantiated per window class, so the table can hold plain function
// pointers; every listed class must take (Session&, const SheetListEntry&, QWidget*).
template <class Window> SheetWindow* make(Session& session, const SheetListEntry& sheet, QWidget* parent) {
    return new Window(session, sheet, parent);
}

// Pairs the factory with the help topic given to the window after it is built.
struct SheetWindowKind {
    WindowMaker make;
    int helpContext;
};

// One line per sheet: its window and help topic.
const QHash<QString, SheetWindowKind>& kinds() {
    // A function-local static, built once on the first call. Some classes serve two codes: "04A"
    // and "04B" share frm04ApuracaoSimples, and "07" and "10" share frmGenericoUmaColuna. Only
    // their help topics differ here, so each window must tell them apart by its sheet.
    static const QHash<QString, SheetWindowKind> table{
        {QStringLiteral("01"), {make<frmDadContr>, 5110}},
        {QStringLiteral("02"), {make<frmDadPJ>, 5120}},
        {QStringLiteral("03"), {make<frmDadRepre>, 5130}},
        {QStringLiteral("04A"), {make<frm04ApuracaoSimples>, 5140}},
        {QStringLiteral("04B"), {make<frm04ApuracaoSimples>, 5142}},
        {QStringLiteral("05"), {make<frmBE_RelBensExterior>, 5180}},
        {QStringLiteral("06"), {make<frmSocios>, 5155}},
        {QStringLiteral("07"), {make<frmGenericoUmaColuna>, 5160}},
        {QStringLiteral("08"), {make<frmCompensacoes>, 5170}},
        {QStringLiteral("09"), {make<frmExigibilidadeSuspensa>, 5172}},
        {QStringLiteral("10"), {make<frmGenericoUmaColuna>, 5174}},
    };
    return table;
}

} // namespace

SheetWindow* SheetWindows::create(Session& session, const SheetListEntry& sheet, QWidget* parent) {
    const auto kind = kinds().constFind(sheet.code);
    // An unknown code throws before any window is made, so nothing is left half-built.
    if (kind == kinds().cend())
        throw std::invalid_argument(
            QStringLiteral("A ficha %1 não tem janela de preenchimento.").arg(sheet.code).toStdString());
    SheetWindow* window = kind->make(session, sheet, parent);
    // Set after construction, so a window's constructor still sees a help context of 0.
    window->setHelpContext(kind->helpContext);
    return window;
}

int SheetWindows::helpContext(const QString& sheetCode) {
    // The fallback entry makes an unknown code give 0: "04B" gives 5142, while a code not in the
    // table gives 0.
    return kinds().value(sheetCode, {nullptr, 0}).helpContext;
}

} // namespace vora
