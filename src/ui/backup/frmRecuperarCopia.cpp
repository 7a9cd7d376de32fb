#include "frmRecuperarCopia.h"

#include "shell/HelpTopics.h"
#include "store/DeclarationListView.h"

#include <QDir>
#include <QFileInfo>

namespace vora {

namespace {

// The line of a copy. A refused copy whose declaration cannot be read is shown by where it
// lies: its company folder in the CNPJ column, its file name in the name column.
ListedDeclaration lineOf(const ListedCopy& copy) {
    ListedDeclaration line = copy.declaration;
    if (line.cnpj.isEmpty()) {
        const QFileInfo file(copy.fileName);
        line.cnpj = file.dir().dirName();
        line.name = file.fileName();
    }
    return line;
}

} // namespace

const QString frmRecuperarCopia::kCaption =
    QStringLiteral("Indicar a pasta de origem e selecionar as declarações a serem recuperadas:");
const QString frmRecuperarCopia::kRefusalCaption = QStringLiteral("Cópia recusada");

frmRecuperarCopia::frmRecuperarCopia(Session& session, DialogRunner run, QWidget* parent)
    : CopyChoiceWindow(session, std::move(run),
                       {QStringLiteral("frmRecuperarCopia"), QStringLiteral("Recuperar Cópia de Segurança"),
                        kCaption, QStringLiteral("&Pasta Origem:"),
                        QStringLiteral("Selecionar a Pasta Origem"), HelpTopics::kRestore,
                        frmProgressoCopia::Direction::Restore},
                       parent) {
    list()->setReasonCaption(kRefusalCaption);
    resize(980, height()); // room for the reasons beside the declarations
    startAtDefaultFolder();
    list()->setFocus();
}

// Each copy is listed under the key of its place in the list plus one, so a line leads back to
// its copy; a refused copy is listed too, greyed, with the reason, and cannot be chosen.
void frmRecuperarCopia::refresh() {
    copies_ = Lista_Copias(session_, folder());
    QList<ListedDeclaration> lines;
    QHash<int, QString> refused;
    lines.reserve(copies_.size());
    for (qsizetype i = 0; i < copies_.size(); ++i) {
        const ListedCopy& copy = copies_.at(i);
        ListedDeclaration line = lineOf(copy);
        line.key = int(i) + 1;
        if (copy.refusal)
            refused.insert(line.key, copyRefusalText(*copy.refusal));
        lines.append(line);
    }
    showDeclarations(lines, refused);
}

bool frmRecuperarCopia::copySelected(CopyProgress& progress, const QList<ListedDeclaration>& selected) {
    QList<ListedCopy> chosen;
    chosen.reserve(selected.size());
    for (const ListedDeclaration& line : selected)
        chosen.append(copies_.at(line.key - 1));
    return restoreCopies(session_, progress, chosen).stopped;
}

} // namespace vora
