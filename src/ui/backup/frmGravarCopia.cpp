#include "frmGravarCopia.h"

#include "backup/BackupOperation.h"
#include "shell/HelpTopics.h"
#include "shell/ProgramSettings.h"
#include "shell/Session.h"
#include "store/DeclarationListView.h"

#include <QLabel>
#include <QLocale>

namespace vora {

namespace {

// "Espaço livre: 12,5 GB de 100 GB"; nothing when the file system tells no size.
QString freeSpaceText(const FreeSpace& space) {
    if (space.totalBytes <= 0)
        return {};
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    const auto size = [&brazil](qint64 bytes) {
        return brazil.formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
    };
    return QStringLiteral("Espaço livre: %1 de %2").arg(size(space.freeBytes), size(space.totalBytes));
}

QList<int> keysOf(const QList<ListedDeclaration>& declarations) {
    QList<int> keys;
    keys.reserve(declarations.size());
    for (const ListedDeclaration& declaration : declarations)
        keys.append(declaration.key);
    return keys;
}

} // namespace

const QString frmGravarCopia::kCaption =
    QStringLiteral("Indicar a pasta de destino e selecionar as declarações a serem copiadas:");

frmGravarCopia::frmGravarCopia(Session& session, DialogRunner run, QWidget* parent)
    : CopyChoiceWindow(session, std::move(run),
                       {QStringLiteral("frmGravarCopia"), QStringLiteral("Gravar Cópia de Segurança"),
                        kCaption, QStringLiteral("&Pasta Destino:"),
                        QStringLiteral("Selecionar a Pasta Destino"), HelpTopics::kBackup,
                        frmProgressoCopia::Direction::Backup},
                       parent) {
    freeSpace_ = new QLabel;
    freeSpace_->setObjectName(QStringLiteral("lblEspacoLivre"));
    freeSpace_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addUnderFolder(freeSpace_);
    startAtDefaultFolder();
    list()->setFocus();
}

QString frmGravarCopia::refusalOf(const QString& folder) {
    return backupTargetRefusal(session_, folder);
}

// A list the store could not read is told by its cause and left empty when the user gives up.
void frmGravarCopia::refresh() {
    freeSpace_->setText(freeSpaceText(Espaco_Livre(folder())));
    QList<ListedDeclaration> declarations;
    session_.errors().runRetrying([&] { declarations = listableDeclarations(session_.database()); });
    showDeclarations(declarations);
}

// The folder where copies were written is where the backup and restore windows start next time.
bool frmGravarCopia::copySelected(CopyProgress& progress, const QList<ListedDeclaration>& selected) {
    const BackupOutcome outcome = backUpDeclarations(session_, progress, folder(), keysOf(selected));
    if (outcome.written > 0)
        ProgramSettings(session_.folder()).setLastBackupFolder(folder());
    return outcome.stopped;
}

} // namespace vora
