/*
 * Builds the notice shown when a transmission cannot go ahead because the transmission program is
 * missing or too old. Fixed explanatory texts surround a clickable link to webAddress. Ok accepts
 * and closes the dialog, and Ajuda emits helpRequested with the transmission topic. The only state
 * it keeps is the link label, which the header exposes.
 */
#include "frmLumVex.h"

#include "shell/DefaultButtons.h"
#include "shell/HelpTopics.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace vora {

namespace {

const QString kExplanation = QStringLiteral(
    "A transmissão da declaração pela Internet exige a versão atual do programa de transmissão da ZEL, "
    "que pode ser obtida na página da ZEL na Internet:");
const QString kHowTo = QStringLiteral("Depois de instalá-lo, a função \"Transmitir via Internet\" do menu "
                                      "Declaração envia a declaração e grava o "
                                      "recibo no disquete utilizado ou na pasta da declaração, em "
                                      "\"Declaracoes Gravadas\" na pasta de dados do "
                                      "VORA 2005.");

} // namespace

frmLumVex::frmLumVex(const QString& webAddress, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmLumVex"));
    setWindowTitle(QStringLiteral("Transmitir via Internet"));
    setModal(true);

    auto* explanation = new QLabel(kExplanation);
    explanation->setWordWrap(true);
    // The address is HTML-escaped before it goes into the anchor, and the same escaped text serves
    // as both href and visible label. Example: "a&b" becomes "a&amp;b" in both places, so it shows
    // as written.
    link_ = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(webAddress.toHtmlEscaped()));
    link_->setObjectName(QStringLiteral("lblEndereco"));
    // TextBrowserInteraction lets the link be clicked or activated from the keyboard; the click is
    // handled by the linkActivated slot, which opens the address with QDesktopServices.
    link_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(link_, &QLabel::linkActivated, this,
            [](const QString& address) { QDesktopServices::openUrl(QUrl(address)); });
    auto* howTo = new QLabel(kHowTo);
    howTo->setWordWrap(true);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setDefault(true);
    QPushButton* help = buttons->addButton(QStringLiteral("Aju&da"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("cmdAjuda"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(HelpTopics::kTransmission); });
    bindHelpKey(*this, help);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(link_);
    layout->addWidget(howTo);
    layout->addWidget(buttons);
    setMinimumWidth(460);
}

} // namespace vora
