/*
 * Makes the printing window serve the declarations: the caption comes from the request's print
 * mode, and the printer runs a DeclarationPrinter over the surface.
 */
#include "frmMsgImpressao.h"

#include <QCoreApplication>

namespace vora {

namespace {

constexpr qreal kMessageLabelPoints = 11;

} // namespace

frmMsgImpressao::frmMsgImpressao(Session& session, PrintRequest request, PrintSurface& surface,
                                 QWidget* parent)
    : PrintingWindow(
          {printWindowCaption(request.mode), kMessageLabelPoints, kStartDelayMilliseconds}, surface,
          [&session, &surface, request = std::move(request)](ReportCancel& cancel) {
              // Running pending events during printing is what lets a Cancelar click reach the
              // flag.
              DeclarationPrinter printer(session, cancel, [] { QCoreApplication::processEvents(); });
              printer.print(request, surface);
          },
          parent) {
    setObjectName(QStringLiteral("frmMsgImpressao"));
}

} // namespace vora
