#include "SheetWindows.h"

#include "PendingSheetWindow.h"

#include <QHash>

namespace vora {

namespace {

using WindowMaker = SheetWindow* (*)(Session&, const SheetListEntry&, QWidget*);

template <class Window> SheetWindow* make(Session& session, const SheetListEntry& sheet, QWidget* parent) {
    return new Window(session, sheet, parent);
}

struct SheetWindowKind {
    WindowMaker make;
    int helpContext;
};

// One line per sheet: a sheet gets its own window by naming it here in place of
// PendingSheetWindow.
const QHash<QString, SheetWindowKind>& kinds() {
    static const QHash<QString, SheetWindowKind> table{
        {QStringLiteral("01"), {make<PendingSheetWindow>, 5110}},  // frmDadContr
        {QStringLiteral("02"), {make<PendingSheetWindow>, 5120}},  // frmDadPJ
        {QStringLiteral("03"), {make<PendingSheetWindow>, 5130}},  // frmDadRepre
        {QStringLiteral("04A"), {make<PendingSheetWindow>, 5140}}, // frm04ApuracaoSimples
        {QStringLiteral("04B"), {make<PendingSheetWindow>, 5142}}, // frm04ApuracaoSimples
        {QStringLiteral("05"), {make<PendingSheetWindow>, 5180}},  // frmBE_RelBensExterior
        {QStringLiteral("06"), {make<PendingSheetWindow>, 5155}},  // frmSocios
        {QStringLiteral("07"), {make<PendingSheetWindow>, 5160}},  // frmGenericoUmaColuna
        {QStringLiteral("08"), {make<PendingSheetWindow>, 5170}},  // frmCompensacoes
        {QStringLiteral("09"), {make<PendingSheetWindow>, 5172}},  // frmExigibilidadeSuspensa
        {QStringLiteral("10"), {make<PendingSheetWindow>, 5174}},  // frmGenericoUmaColuna
    };
    return table;
}

} // namespace

SheetWindow* SheetWindows::create(Session& session, const SheetListEntry& sheet, QWidget* parent) {
    const SheetWindowKind kind = kinds().value(sheet.code, {make<PendingSheetWindow>, 0});
    SheetWindow* window = kind.make(session, sheet, parent);
    window->setHelpContext(kind.helpContext);
    return window;
}

int SheetWindows::helpContext(const QString& sheetCode) {
    return kinds().value(sheetCode, {nullptr, 0}).helpContext;
}

} // namespace vora
