#include "AboutBox.h"

#include "Emblem.h"
#include "shell/ProgramInfo.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vora {

namespace {

QLabel* label(const QString& text, int pointSize = 0, bool bold = false) {
    auto* widget = new QLabel(text);
    QFont font = widget->font();
    if (pointSize > 0)
        font.setPointSize(pointSize);
    font.setBold(bold);
    widget->setFont(font);
    widget->setWordWrap(true);
    return widget;
}

} // namespace

AboutBox::AboutBox(const QString& webAddress, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmSobre"));
    setWindowTitle(QStringLiteral("Sobre o VORA 2005"));

    auto* picture = new QLabel;
    picture->setPixmap(Emblem::authority(96));
    picture->setAlignment(Qt::AlignTop);

    auto* link = label(QStringLiteral("<a href=\"%1\">%1</a>").arg(webAddress.toHtmlEscaped()));
    link->setObjectName(QStringLiteral("lblEndereco"));
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    link->setOpenExternalLinks(true);

    auto* texts = new QVBoxLayout;
    texts->addWidget(label(program::kTitle, 20, true));
    texts->addWidget(label(QStringLiteral("Declaração Simplificada da Pessoa Jurídica Simples"), 11, true));
    texts->addSpacing(8);
    texts->addWidget(label(QStringLiteral("TRAMONDIA")));
    texts->addWidget(label(QStringLiteral("ZELVANORA")));
    texts->addSpacing(8);
    texts->addWidget(
        label(QStringLiteral("Programa para preenchimento da Declaração Simplificada da Pessoa Jurídica - "
                             "Simples.")));
    texts->addWidget(
        label(QStringLiteral("Versão %1 de %2").arg(program::versionNumber(), program::kVersionDate)));
    texts->addWidget(link);

    auto* row = new QHBoxLayout;
    row->addWidget(picture);
    row->addSpacing(12);
    row->addLayout(texts, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    setFixedWidth(460);
}

} // namespace vora
