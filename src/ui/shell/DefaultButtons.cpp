#include "shell/DefaultButtons.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QShortcut>

namespace vora {

void enableOkWhile(bool somethingChosen, QPushButton* ok, QPushButton* cancel) {
    ok->setEnabled(somethingChosen);
    ok->setDefault(somethingChosen);
    ok->setAutoDefault(somethingChosen);
    cancel->setDefault(!somethingChosen);
}

namespace {

QPushButton* addButton(QDialogButtonBox& box, const QString& caption, QDialogButtonBox::ButtonRole role,
                       const char* name) {
    QPushButton* button = box.addButton(caption, role);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

ChoiceButtons addChoiceButtons(QDialogButtonBox& box, const QString& helpCaption) {
    ChoiceButtons buttons;
    buttons.ok = addButton(box, QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole, "cmdOk");
    buttons.cancel = addButton(box, QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole, "cmdCancelar");
    buttons.all = addButton(box, QStringLiteral("&Todas"), QDialogButtonBox::ActionRole, "cmdTodas");
    buttons.all->setAutoDefault(false);
    buttons.help = addButton(box, helpCaption, QDialogButtonBox::HelpRole, "cmdAjuda");
    buttons.help->setAutoDefault(false);
    return buttons;
}

void bindHelpKey(QWidget& dialog, QPushButton* help) {
    auto* key = new QShortcut(QKeySequence::HelpContents, &dialog);
    QObject::connect(key, &QShortcut::activated, help, [help] {
        if (help->isEnabled() && help->isVisible())
            help->click();
    });
}

} // namespace vora
