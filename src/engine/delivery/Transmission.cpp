/*
 * Sends a delivery file through the installed transmission component and shows the outcome.
 * Transmit first asks whatIsMissing, which checks settings, then version, then library path.
 * callLibrary then loads the library and calls its entry point with the working folder switched to
 * the component's. A code whose decimal text starts with "49" goes through
 * explainAlreadyDelivered; any other code goes through showAnswer. Every prompt is system-modal
 * and titled kTitle.
 */
#include "delivery/Transmission.h"

#include "shell/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <array>
#include <cstring>
#include <optional>

namespace vora {

namespace {

using SendDeclaration = int (*)(const char* path, char* message);

// Compared with the decimal text of the result code, so codes 49 and 4903 both match.
const QString kAlreadyDeliveredPrefix = QStringLiteral("49");

// The working folder is the transmission program's while it runs, and ours again afterwards.
class WorkingFolder {
public:
    explicit WorkingFolder(const QString& folder)
        : previous_(QDir::currentPath()) {
        QDir::setCurrent(folder);
    }
    // Restoring in the destructor brings the working folder back even if the call leaves by an
    // exception.
    ~WorkingFolder() { QDir::setCurrent(previous_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    QString previous_;
};

// The caption, two line breaks and the text; the text alone without a caption.
QString captioned(const QString& caption, const QString& text) {
    return caption.isEmpty() ? text : caption + QStringLiteral("\n\n") + text;
}

Answer ask(Prompter& prompter, const QString& text, Buttons buttons, Icon icon) {
    Prompt prompt;
    prompt.title = Transmission::kTitle;
    prompt.text = text;
    prompt.style = MessageStyle{buttons, icon};
    prompt.systemModal = true;
    return prompter.ask(prompt);
}

// Calls the library's entry point. The buffer is ours: one character longer than the library may
// write and zeroed, so whatever the library leaves in it, the text read back ends inside it.
std::optional<Transmission::Result> callLibrary(const TransmissionComponent& component,
                                                const QString& deliveryFile) {
    QLibrary library(component.libraryPath());
    // Missing library or missing entry point both yield a null pointer and so no result.
    const auto send = reinterpret_cast<SendDeclaration>(library.resolve(TransmissionComponent::kEntryPoint));
    if (!send)
        return std::nullopt;
    // Zero-initialized by the braces, so an empty reply reads as an empty message.
    std::array<char, Transmission::kMessageCapacity + 1> buffer{};
    Transmission::Result result;
    {
        // The scope ends right after the call, so the working folder is restored before the reply
        // is read.
        const WorkingFolder folder(component.folder);
        result.code =
            send(QFile::encodeName(QFileInfo(deliveryFile).absoluteFilePath()).constData(), buffer.data());
    }
    // Forces a terminator in the extra character, so strlen stops inside the buffer even if the
    // library fills all of it.
    buffer.back() = '\0';
    result.message = QString::fromLocal8Bit(buffer.data(), qsizetype(std::strlen(buffer.data()))).trimmed();
    // Only code 0 counts as transmitted.
    result.transmitted = result.code == 0;
    // Unloaded only after the message has been copied into a QString.
    library.unload();
    return result;
}

} // namespace

const QString Transmission::kTitle = QStringLiteral("Transmitir via Internet");

Transmission::Transmission(Prompter& prompter)
    : prompter_(prompter) {}

QString Transmission::missingText(Missing missing) {
    switch (missing) {
    case Missing::Settings:
        return QStringLiteral(
                   "O programa de transmissão não está instalado: o arquivo %1 não foi encontrado.")
            .arg(TransmissionComponent::settingsPath());
    case Missing::Version:
        return QStringLiteral("A versão instalada do programa de transmissão não é a atual. Instale a versão "
                              "atual, disponível na página da ZEL na Internet.");
    case Missing::Library:
        return QStringLiteral("A biblioteca do programa de transmissão (%1) não foi encontrada na pasta "
                              "indicada em %2, ou não pôde ser carregada.")
            .arg(TransmissionComponent::kLibraryFileName, TransmissionComponent::kSettingsFileName);
    case Missing::Nothing:
        break;
    }
    // Missing::Nothing gives an empty text.
    return {};
}

Transmission::Missing Transmission::whatIsMissing(const std::optional<TransmissionComponent>& component) {
    // The checks run in this order, so a wrong version is reported before a missing library is
    // looked for.
    if (!component)
        return Missing::Settings;
    if (!TransmissionComponent::isVersionAccepted(component->version))
        return Missing::Version;
    if (component->libraryPath().isEmpty())
        return Missing::Library;
    return Missing::Nothing;
}

Transmission::Result Transmission::Transmit(const QString& deliveryFile, const QString& caption) {
    const std::optional<TransmissionComponent> component = TransmissionComponent::installed();
    Result missing;
    missing.missing = whatIsMissing(component);
    if (missing.missing != Missing::Nothing)
        return missing;
    std::optional<Result> result = callLibrary(*component, deliveryFile);
    if (!result) {
        // A file that is not the program's library (or lacks its entry point) is no program.
        missing.missing = Missing::Library;
        return missing;
    }
    if (QString::number(result->code).trimmed().startsWith(kAlreadyDeliveredPrefix)) {
        // An already-delivered answer never counts as transmitted, whatever its code.
        result->transmitted = false;
        explainAlreadyDelivered(caption, result->message);
    } else {
        showAnswer(caption, *result);
    }
    return *result;
}

void Transmission::explainAlreadyDelivered(const QString& caption, const QString& message) {
    // The library's own message is asked as a yes/no question; Yes leads to advice to record a
    // rectifying declaration, No to a critical error notice.
    const Answer answer = ask(prompter_, captioned(caption, message), Buttons::YesNo, Icon::Question);
    if (answer == Answer::Yes) {
        ask(prompter_,
            captioned(caption, QStringLiteral("Grave uma declaração retificadora e faça a transmissão")),
            Buttons::Ok, Icon::Information);
    } else {
        ask(prompter_,
            captioned(caption, QStringLiteral("ERRO! A DECLARAÇÃO NÃO FOI TRANSMITIDA. Já foi entregue "
                                              "declaração original para este CNPJ.")),
            Buttons::Ok, Icon::Critical);
    }
}

void Transmission::showAnswer(const QString& caption, const Result& result) {
    // The icon follows the outcome: information when transmitted, critical otherwise.
    ask(prompter_, captioned(caption, result.message), Buttons::Ok,
        result.transmitted ? Icon::Information : Icon::Critical);
}

} // namespace vora
