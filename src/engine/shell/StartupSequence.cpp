#include "shell/StartupSequence.h"

#include "backup/SafetyCopies.h"
#include "shell/DatabaseMaintenance.h"
#include "shell/HelpTopics.h"
#include "shell/ProgramInfo.h"
#include "shell/Session.h"
#include "shell/StartupRecovery.h"
#include "store/DatabaseCreator.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace vora {

namespace {

const QString kInstanceTitle = QStringLiteral("VORA 2005 Pessoa Jurídica - Declarações Simplificadas.");
const QString kMinimumScreenWidthAdvice =
    QStringLiteral("É recomendável que o monitor de vídeo esteja configurado para: \r\n"
                   "    Resolução de 800 x 600 pixels (fontes pequenas) e, no mínimo, com 256 cores.");
constexpr int kMinimumScreenWidth = 800;

bool folderIsWritable(const QString& path) {
    QTemporaryFile probe(QDir(path).filePath(QStringLiteral("VORA2005-XXXXXX")));
    return probe.open();
}

} // namespace

StartupSequence::StartupSequence(Session& session, StartupEnvironment environment)
    : session_(session)
    , environment_(std::move(environment)) {}

QList<StartupSequence::Step> StartupSequence::steps() {
    QList<Step> steps{
        {QStringLiteral("data folder"), [this] { return prepareDataFolder(); }},
        {QStringLiteral("single instance"), [this] { return acquireInstanceLock(); }},
    };
    if (environment_.windowed) {
        steps.append({QStringLiteral("fonts"), [this] { return checkFonts(); }});
        steps.append({QStringLiteral("help files"), [this] { return checkHelpFiles(); }});
        steps.append({QStringLiteral("screen width"), [this] { return adviseScreenWidth(); }});
    }
    steps.append({QStringLiteral("database maintenance"), [this] { return maintainDatabase(); }});
    steps.append({QStringLiteral("open database"), [this] { return openDatabase(); }});
    if (environment_.windowed)
        steps.append({QStringLiteral("viewing only"), [this] { return adviseViewingOnly(); }});
    steps.append({QStringLiteral("recovery"), [this] { return recoverInterruptedOperations(); }});
    if (environment_.dailyCopy)
        steps.append({QStringLiteral("automatic copy"), [this] { return takeDailyCopy(); }});
    steps.append({QStringLiteral("dictionary"), [this] { return loadDictionary(); }});
    steps.append({QStringLiteral("delivery folder"), [this] { return createDeliveryFolder(); }});
    return steps;
}

bool StartupSequence::runAll() {
    for (const Step& step : steps()) {
        if (!step.run())
            return false;
    }
    return true;
}

bool StartupSequence::refuse(const QString& title, const QString& text, Icon icon, bool systemModal) {
    session_.prompter().ask(Prompt{QString(), title, text, MessageStyle{Buttons::Ok, icon}, systemModal});
    return false;
}

// The program itself may sit in a read-only place; its data folder must take new files, unless
// it already holds a database, which this user may then only be allowed to read.
bool StartupSequence::prepareDataFolder() {
    const DataFolder& folder = session_.folder();
    if (QFileInfo::exists(folder.databasePath())) {
        access_ = DatabaseMaintenance::accessFor(folder.databasePath());
        return true;
    }
    if (folder.create() && folderIsWritable(folder.path()))
        return true;
    return refuse(program::kProjectTitle,
                  QStringLiteral("O programa VORA 2005 não pode ser executado a partir do diretório %1 .\n"
                                 "Instale novamente o programa num diretório válido.")
                      .arg(QDir::toNativeSeparators(folder.path())));
}

// A lock file that cannot be written is told by its cause (disk full, write-protected...) and
// tried again on Retry. A database opened read-only changes nothing, so viewing goes on without
// the lock when its folder takes no lock file.
bool StartupSequence::acquireInstanceLock() {
    InstanceLock& lock = session_.instanceLock();
    for (;;) {
        switch (lock.acquire(environment_.lockWait)) {
        case InstanceLock::Result::Acquired:
            return true;
        case InstanceLock::Result::HeldElsewhere:
            return refuse(kInstanceTitle, QStringLiteral("Já existe uma seção aberta para o aplicativo. "),
                          Icon::Information, true);
        case InstanceLock::Result::NotWritable:
            if (access_ == Database::Access::ReadOnly)
                return true;
            if (session_.errors().Trata_Erro(lock.writeFailure(), QString()) != int(Answer::Retry))
                return false;
        }
    }
}

bool StartupSequence::checkFonts() {
    const std::optional<ScreenFonts> fonts = ScreenFonts::findInstalled();
    if (!fonts)
        return refuse(program::kProjectTitle, ScreenFonts::missingFontMessage(QStringLiteral("Arial")));
    fonts_ = *fonts;
    return true;
}

bool StartupSequence::checkHelpFiles() {
    const QString help = HelpTopics::indexPath(environment_.programFolder);
    if (QFileInfo::exists(help))
        return true;
    return refuse(program::kProjectTitle,
                  QStringLiteral("Arquivo do sistema, %1 não encontrado. Sistema corrompido.\n"
                                 "Reinstale o Programa VORA 2005")
                      .arg(QDir::toNativeSeparators(help)));
}

// Only advice: the start-up goes on.
bool StartupSequence::adviseScreenWidth() {
    if (environment_.screenWidth < kMinimumScreenWidth)
        refuse(program::kProjectTitle, kMinimumScreenWidthAdvice);
    return true;
}

// A missing database is built from the data the program carries. An existing one is checked:
// damage confined to indexes is mended, other damage ends the start before the main window;
// a store that refuses for another cause (in use by another program, disk full) is told by
// that cause, and checked again on Retry.
bool StartupSequence::maintainDatabase() {
    const QString path = session_.folder().databasePath();
    if (!QFileInfo::exists(path))
        return createDatabase(path);
    for (;;) {
        const MaintenanceReport report = DatabaseMaintenance::run(path, access_);
        for (const QString& note : report.notes)
            session_.errors().log(note);
        report_.mended.append(report.mended); // mended also when a later check failed
        switch (report.outcome) {
        case MaintenanceReport::Outcome::Sound:
        case MaintenanceReport::Outcome::Mended:
            return true;
        case MaintenanceReport::Outcome::Damaged:
            return refuse(program::kProjectTitle, DatabaseMaintenance::damageMessage(report.damageCode));
        case MaintenanceReport::Outcome::Failed:
            if (session_.errors().Trata_Erro(*report.failure) != int(Answer::Retry))
                return false;
        }
    }
}

bool StartupSequence::createDatabase(const QString& path) {
    try {
        databaseCreated_ = session_.errors().runRetrying([&path] { DatabaseCreator::build(path); });
    } catch (const std::exception& error) {
        // The program's own data could not be loaded: its fault, not the user's.
        session_.errors().log(QString::fromUtf8(error.what()));
        session_.errors().Trata_Erro(FailureKind::Application, QString());
    }
    return databaseCreated_;
}

bool StartupSequence::openDatabase() {
    Database& database = session_.database();
    if (!database.open(session_.folder().databasePath(), access_))
        return refuse(program::kTitle,
                      QStringLiteral("Banco VORA2005 não encontrado ou corrompido.\nImpossível abrir Base."));
    try {
        QSqlQuery header =
            database.query(QStringLiteral("SELECT Versao, AnoCalendario, AnoExercicio FROM HEADER"));
        if (nextRow(header) && header.value(0).toString() == program::databaseVersionTag()) {
            session_.setYears({header.value(1).toString(), header.value(2).toString()});
            return true;
        }
    } catch (const DatabaseError&) {
        // a database without HEADER is not ours
    }
    database.close();
    return refuse(program::kTitle,
                  QStringLiteral("Versão do banco de dados incorreta. Reinstale o aplicativo."));
}

// Said once, as the windows open: the commands that would change the database are off.
bool StartupSequence::adviseViewingOnly() {
    if (session_.database().isReadOnly())
        refuse(program::kTitle,
               QStringLiteral("O Banco de Dados %1 está protegido contra gravação.\n"
                              "O programa foi aberto somente para consulta e impressão: as declarações "
                              "não podem ser criadas, alteradas nem excluídas.")
                   .arg(QDir::toNativeSeparators(session_.folder().databasePath())),
               Icon::Information);
    return true;
}

// An operation the store refuses to settle is left as it was, told by its cause, and the start
// goes on: the next start tries it again.
bool StartupSequence::recoverInterruptedOperations() {
    if (session_.database().isReadOnly())
        return true;
    ErrorHandler& errors = session_.errors();
    for (const RecoveredOperation& operation : vora::recoverInterruptedOperations(session_.database())) {
        errors.log(operation.text);
        if (operation.settled()) {
            report_.mended.append(operation.text);
            continue;
        }
        errors.log(QString::fromUtf8(operation.failure->what()));
        report_.leftUndone.append(operation.text + QStringLiteral(". ") +
                                  errors.describe(*operation.failure) +
                                  QStringLiteral(" Nova tentativa na próxima abertura do programa."));
    }
    return true;
}

// The first start of a day copies the database as the recovery left it; a database just built
// from the program's own data holds nothing to keep. A copy that cannot be written is told, and
// the start goes on.
bool StartupSequence::takeDailyCopy() {
    if (!databaseCreated_)
        SafetyCopies::takeDailyCopy(session_);
    return true;
}

// The dictionary of a database that passed the version check is ours; a failure to read it
// is told by its cause.
bool StartupSequence::loadDictionary() {
    try {
        session_.dictionary().LoadDictionary();
        return true;
    } catch (const DatabaseError& error) {
        session_.errors().Trata_Erro(error);
        return false;
    }
}

bool StartupSequence::createDeliveryFolder() {
    // A folder that cannot be made now is reported by the delivery when it needs it.
    session_.folder().createDeliveryFolder();
    return true;
}

} // namespace vora
