#include "shell/StartupSequence.h"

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
    steps.append({QStringLiteral("recovery"), [this] { return recoverInterruptedOperations(); }});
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

// The data folder must exist and take new files; the program itself may sit in a read-only place.
bool StartupSequence::prepareDataFolder() {
    const QString path = session_.folder().path();
    if (QDir().mkpath(path) && folderIsWritable(path))
        return true;
    return refuse(program::kProjectTitle,
                  QStringLiteral("O programa VORA 2005 não pode ser executado a partir do diretório %1 .\n"
                                 "Instale novamente o programa num diretório válido.")
                      .arg(QDir::toNativeSeparators(path)));
}

bool StartupSequence::acquireInstanceLock() {
    if (session_.instanceLock().tryAcquire())
        return true;
    return refuse(kInstanceTitle, QStringLiteral("Já existe uma seção aberta para o aplicativo. "),
                  Icon::Information, true);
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

// A missing database is built from the data the program carries; an existing one is checked
// and, when worth it, compacted.
bool StartupSequence::maintainDatabase() {
    const QString path = session_.folder().databasePath();
    if (!QFileInfo::exists(path)) {
        const QString failure = DatabaseCreator::create(path);
        if (!failure.isEmpty())
            return refuse(program::kProjectTitle,
                          DatabaseMaintenance::failureMessage({QStringLiteral("0"), failure}));
        databaseCreated_ = true;
        return true;
    }
    const QList<MaintenanceFailure> failures = DatabaseMaintenance::checkAndCompact(path);
    for (const MaintenanceFailure& failure : failures)
        showText(session_.prompter(), program::kProjectTitle, DatabaseMaintenance::failureMessage(failure),
                 MessageStyle{Buttons::Ok, Icon::Critical});
    return failures.isEmpty();
}

bool StartupSequence::openDatabase() {
    Database& database = session_.database();
    if (!database.open(session_.folder().databasePath()))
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

bool StartupSequence::recoverInterruptedOperations() {
    vora::recoverInterruptedOperations(session_.database());
    return true;
}

// The dictionary of a database that passed the version check is ours; a failure to read it
// means the file is damaged.
bool StartupSequence::loadDictionary() {
    try {
        session_.dictionary().LoadDictionary();
        return true;
    } catch (const DatabaseError& error) {
        return refuse(program::kTitle, DatabaseMaintenance::failureMessage(
                                           {error.sqlError().nativeErrorCode(), error.sqlError().text()}));
    }
}

bool StartupSequence::createDeliveryFolder() {
    // A folder that cannot be made now is reported by the delivery when it needs it.
    QDir().mkpath(session_.folder().deliveryFolder());
    return true;
}

} // namespace vora
