#include "PendingSheetWindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vora {

PendingSheetWindow::PendingSheetWindow(Session& session, const SheetListEntry& sheet, QWidget* parent)
    : SheetWindow(session, sheet, parent) {
    setObjectName(QStringLiteral("frmFichaPendente"));
    auto* text = new QLabel(notice(sheet.code));
    text->setObjectName(QStringLiteral("lblAviso"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    body()->addStretch(1);
    body()->addWidget(text);
    body()->addStretch(2);
}

QString PendingSheetWindow::notice(const QString& sheetCode) {
    return QStringLiteral("O preenchimento da ficha %1 ainda não está disponível nesta versão do programa.")
        .arg(sheetCode);
}

} // namespace vora
