/*
 * Shows the whole-database copies that AutomaticCopies lists for the session's folder and restores
 * the one chosen. refresh rebuilds copies_ and the tree lines together, in the same order, so the
 * index of a line is the index of its copy; selectCopy and accept rely on that. A restore asks for
 * confirmation, runs restoreAutomaticCopy under a wait cursor, tells the user and closes the
 * window; a failed one lists again and stays open.
 */
#include "frmCopiasAutomaticas.h"

#include "backup/AutomaticCopyRestore.h"
#include "shell/DefaultButtons.h"
#include "shell/HelpTopics.h"
#include "shell/Session.h"
#include "shell/WaitCursor.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vora {

namespace {

// The order matches the header labels and the texts lineOf gives each line.
enum Column { DateColumn, TimeColumn, SizeColumn, DeclarationsColumn };

// The Brazilian locale writes thousands with a dot, so 3412 reads "3.412".
const QLocale kBrazil(QLocale::Portuguese, QLocale::Brazil);

QString dateOf(const AutomaticCopy& copy) {
    // Fixed patterns, not the locale's, give day, month and a four-digit year.
    return copy.name.takenAt().toString(QStringLiteral("dd/MM/yyyy"));
}

QString timeOf(const AutomaticCopy& copy) {
    return copy.name.takenAt().toString(QStringLiteral("HH:mm:ss"));
}

// In whole kilobytes, rounded up so that no copy shows as empty: "3.412 KB".
QString sizeOf(const AutomaticCopy& copy) {
    constexpr qint64 kKilobyte = 1024;
    // Worked: 1 byte gives (1 + 1023) / 1024 = 1 KB, 1024 bytes give 1 and 1025 give 2; 0 bytes
    // still give 0.
    return kBrazil.toString((copy.bytes + kKilobyte - 1) / kKilobyte) + QStringLiteral(" KB");
}

QString declarationsOf(const AutomaticCopy& copy) {
    // A copy with no count of declarations shows "cópia ilegível" in that column.
    return copy.declarations ? kBrazil.toString(*copy.declarations) : QStringLiteral("cópia ilegível");
}

QTreeWidgetItem* lineOf(const AutomaticCopy& copy) {
    // The line has no parent yet; addTopLevelItem in refresh hands it to the tree.
    auto* line = new QTreeWidgetItem({dateOf(copy), timeOf(copy), sizeOf(copy), declarationsOf(copy)});
    line->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
    line->setTextAlignment(DeclarationsColumn, Qt::AlignRight | Qt::AlignVCenter);
    // The copy's full name is seen only as the date's tooltip.
    line->setToolTip(DateColumn, copy.name.text());
    return line;
}

} // namespace

const QString frmCopiasAutomaticas::kCaption = QStringLiteral(
    "O programa grava uma cópia de todo o banco de dados na primeira abertura de cada dia e antes de "
    "recuperar cópias de segurança ou importar várias declarações. Selecionar a cópia a ser recuperada "
    "no lugar do banco de dados atual:");

frmCopiasAutomaticas::frmCopiasAutomaticas(Session& session, QWidget* parent)
    : QDialog(parent)
    , session_(session) {
    setObjectName(QStringLiteral("frmCopiasAutomaticas"));
    setWindowTitle(QStringLiteral("Cópias Automáticas do Banco de Dados"));
    setModal(true);

    auto* caption = new QLabel(kCaption);
    caption->setObjectName(QStringLiteral("lblTexto"));
    caption->setWordWrap(true);

    folderLine_ = new QLineEdit(QDir::toNativeSeparators(AutomaticCopies(session_.folder()).path()));
    folderLine_->setObjectName(QStringLiteral("txtPasta"));
    // The folder is shown, not chosen: the line is read-only and never takes focus.
    folderLine_->setReadOnly(true);
    folderLine_->setFocusPolicy(Qt::NoFocus);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("Pasta:")));
    folderRow->addWidget(folderLine_, 1);

    list_ = new QTreeWidget;
    list_->setObjectName(QStringLiteral("lstCopias"));
    list_->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("Tamanho"),
                            QStringLiteral("Declarações")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setAllColumnsShowFocus(true);
    list_->header()->setStretchLastSection(false);
    // All four columns share the width equally instead of the last one taking the rest.
    list_->header()->setSectionResizeMode(QHeaderView::Stretch);
    caption->setBuddy(list_);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &frmCopiasAutomaticas::updateButtons);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &frmCopiasAutomaticas::restoreFromList);

    empty_ = new QLabel(QStringLiteral("Nenhuma cópia automática foi gravada ainda."));
    empty_->setObjectName(QStringLiteral("lblNenhuma"));

    auto* buttons = new QDialogButtonBox;
    restore_ = buttons->addButton(QStringLiteral("&Recuperar"), QDialogButtonBox::AcceptRole);
    restore_->setObjectName(QStringLiteral("cmdRecuperar"));
    close_ = buttons->addButton(QStringLiteral("&Fechar"), QDialogButtonBox::RejectRole);
    close_->setObjectName(QStringLiteral("cmdFechar"));
    help_ = buttons->addButton(QStringLiteral("&Ajuda"), QDialogButtonBox::HelpRole);
    help_->setObjectName(QStringLiteral("cmdAjuda"));
    // Ajuda never becomes the default button, leaving Enter to Recuperar.
    help_->setAutoDefault(false);
    // Only these connections act; the box's accepted and rejected signals are left unconnected.
    connect(restore_, &QPushButton::clicked, this, &frmCopiasAutomaticas::accept);
    connect(close_, &QPushButton::clicked, this, &frmCopiasAutomaticas::reject);
    const auto showHelp = [this] { emit helpRequested(HelpTopics::kAutomaticCopies); };
    connect(help_, &QPushButton::clicked, this, showHelp);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, showHelp);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addLayout(folderRow);
    layout->addWidget(list_, 1);
    layout->addWidget(empty_);
    layout->addWidget(buttons);
    resize(640, 360);
    refresh();
    list_->setFocus();
}

bool frmCopiasAutomaticas::selectCopy(const QString& name) {
    // The first copy of that name wins; its index in copies_ is also its line's index.
    for (qsizetype i = 0; i < copies_.size(); ++i) {
        if (copies_.at(i).name.text() == name) {
            // With single selection, making a line current also selects it, which updates
            // Recuperar through itemSelectionChanged.
            list_->setCurrentItem(list_->topLevelItem(int(i)));
            return true;
        }
    }
    return false;
}

void frmCopiasAutomaticas::refresh() {
    // The copies are read again on each refresh; clearing the tree deletes the old lines.
    copies_ = AutomaticCopies(session_.folder()).list();
    list_->clear();
    for (const AutomaticCopy& copy : copies_)
        list_->addTopLevelItem(lineOf(copy));
    // The empty label shows only when there is no copy at all.
    empty_->setVisible(copies_.isEmpty());
    updateButtons();
}

void frmCopiasAutomaticas::updateButtons() {
    // Recuperar is enabled only while a line is selected.
    enableOkWhile(!list_->selectedItems().isEmpty(), restore_, close_);
}

void frmCopiasAutomaticas::restoreFromList() {
    if (restore_->isEnabled())
        accept();
}

QString frmCopiasAutomaticas::restoreQuestion(const AutomaticCopy& copy) {
    // The date and time come from the same helpers as the list's columns.
    return QStringLiteral(
               "O Banco de Dados atual será substituído pela cópia automática de %1 às %2, e todas "
               "as declarações voltarão ao estado em que estavam nessa data. Antes, uma cópia do "
               "estado atual será gravada.\n\nConfirma a recuperação?")
        .arg(dateOf(copy), timeOf(copy));
}

// A copy that could not be put back leaves the window open on the list as it now is (the copy
// of the current state may have been taken).
void frmCopiasAutomaticas::accept() {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty())
        return;
    // The line's index picks its copy in copies_, which matches since both were built by the same
    // refresh.
    const AutomaticCopy copy = copies_.at(list_->indexOfTopLevelItem(selected.constFirst()));
    const MessageStyle question{Buttons::YesNo, Icon::Question, true};
    // Anything but Sim leaves the window as it was.
    if (session_.messages().showText(restoreQuestion(copy), question) != Answer::Yes)
        return;
    bool restored = false;
    {
        // The wait cursor lasts only for the restore; the block ends it before any message shows.
        WaitCursor wait;
        restored = restoreAutomaticCopy(session_, copy.name.text());
    }
    if (!restored) {
        refresh();
        return;
    }
    session_.messages().showText(
        QStringLiteral("O Banco de Dados voltou ao estado da cópia automática de %1 às %2.")
            .arg(dateOf(copy), timeOf(copy)),
        {Buttons::Ok, Icon::Information});
    // QDialog::accept closes with Accepted; this class's own accept would start another restore.
    QDialog::accept();
}

} // namespace vora
