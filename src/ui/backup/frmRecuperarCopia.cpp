#include "frmRecuperarCopia.h"

#include "shell/HelpTopics.h"
#include "store/DeclarationListView.h"

namespace vora {

const QString frmRecuperarCopia::kCaption =
    QStringLiteral("Indicar a pasta de origem e selecionar as declarações a serem recuperadas:");

frmRecuperarCopia::frmRecuperarCopia(Session& session, DialogRunner run, QWidget* parent)
    : CopyChoiceWindow(session, std::move(run),
                       {QStringLiteral("frmRecuperarCopia"), QStringLiteral("Recuperar Cópia de Segurança"),
                        kCaption, QStringLiteral("&Pasta Origem:"),
                        QStringLiteral("Selecionar a Pasta Origem"), HelpTopics::kRestore,
                        frmProgressoCopia::Direction::Restore},
                       parent) {
    startAtDefaultFolder();
    list()->setFocus();
}

// Each copy is listed under the key of its place in the list plus one, so a line leads back to
// its copy.
void frmRecuperarCopia::refresh() {
    copies_ = Lista_Copias(session_, folder());
    QList<ListedDeclaration> lines;
    lines.reserve(copies_.size());
    for (qsizetype i = 0; i < copies_.size(); ++i) {
        ListedDeclaration line = copies_.at(i).declaration;
        line.key = int(i) + 1;
        lines.append(line);
    }
    showDeclarations(lines);
}

bool frmRecuperarCopia::copySelected(CopyProgress& progress, const QList<ListedDeclaration>& selected) {
    QList<ListedCopy> chosen;
    chosen.reserve(selected.size());
    for (const ListedDeclaration& line : selected)
        chosen.append(copies_.at(line.key - 1));
    return restoreCopies(session_, progress, chosen).stopped;
}

} // namespace vora
