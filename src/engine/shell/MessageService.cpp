#include "shell/MessageService.h"

#include "shell/EditingHost.h"
#include "shell/ProgramInfo.h"
#include "shell/TextRoutines.h"
#include "store/CsvTable.h"
#include "store/Database.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <utility>

namespace vora {

namespace {

const QString kModeTextOnly = QStringLiteral("VP");
const QString kModeGrid = QStringLiteral("GRID");
constexpr int kPlaceholderCount = 4;

// Raises the message-on-screen flag for a scope and puts back what it was, so that a message
// shown inside another one does not lower the outer one's flag.
class FlagRaised {
public:
    explicit FlagRaised(bool& flag)
        : flag_(flag)
        , previous_(flag) {
        flag_ = true;
    }
    ~FlagRaised() { flag_ = previous_; }
    FlagRaised(const FlagRaised&) = delete;
    FlagRaised& operator=(const FlagRaised&) = delete;

private:
    bool& flag_;
    bool previous_;
};

// The message texts the program carries, from which new databases are built.
const QHash<QString, QString>& builtInTexts() {
    static const QHash<QString, QString> texts = [] {
        QHash<QString, QString> byCode;
        QFile file(QStringLiteral(":/data/reference/CB_MENSAGENS.csv"));
        if (!file.open(QIODevice::ReadOnly))
            return byCode;
        const CsvTable table = CsvTable::parse(file.readAll());
        const qsizetype code = table.header.indexOf(QStringLiteral("CO_MENSAGEM"));
        const qsizetype text = table.header.indexOf(QStringLiteral("No_Mensagem"));
        for (const QStringList& row : table.rows)
            byCode.insert(row.value(code), row.value(text));
        return byCode;
    }();
    return texts;
}

QString builtInText(const QString& code) {
    const auto text = builtInTexts().constFind(code);
    return text == builtInTexts().constEnd() ? MessageService::missingText(code) : *text;
}

} // namespace

MessageService::MessageService(const Database& database, Prompter& prompter)
    : database_(database)
    , prompter_(prompter) {}

QString MessageService::title() {
    return program::kTitle;
}

QString MessageService::titled(const QString& suffix) {
    return suffix.isEmpty() ? title() : suffix + QLatin1Char(' ') + title();
}

QString MessageService::missingText(const QString& code) {
    return QStringLiteral("**** Mensagem não disponível **** ") + kLineBreak + QStringLiteral(" Código: ") +
           code;
}

QString MessageService::fillPlaceholders(const QString& text, const QStringList& arguments) {
    QString filled = text;
    const int given = std::min<int>(arguments.size(), kPlaceholderCount);
    for (int k = 1; k <= given; ++k)
        filled.replace(QLatin1Char('#') + QString::number(k), arguments.at(k - 1));
    filled.replace(QStringLiteral("##"), kLineBreak);
    return filled;
}

QString MessageService::Texto_Mensagem(const QString& code) const {
    const auto cached = texts_.constFind(code);
    if (cached != texts_.constEnd())
        return *cached;
    // A message must still reach the user when the table cannot be read: before the database
    // is open, or while another program holds it, the copy the program carries speaks.
    if (!database_.isOpen())
        return builtInText(code);
    QVariant text;
    try {
        text = database_.scalar(QStringLiteral("SELECT No_Mensagem FROM CB_MENSAGENS WHERE CO_MENSAGEM = ?"),
                                {code});
    } catch (const DatabaseError&) {
        return builtInText(code);
    }
    // A database built by an earlier version may lack a message added since.
    if (!text.isValid() || text.isNull())
        return builtInText(code);
    texts_.insert(code, text.toString());
    return text.toString();
}

MessageResult MessageService::Mensagem(const QString& code, MessageStyle style, const QStringList& arguments,
                                       const QString& mode, const QString& titleSuffix) {
    MessageResult result;
    result.text = fillPlaceholders(Texto_Mensagem(code), arguments);
    FlagRaised onScreen(messageOnScreen_);
    if (mode == kModeTextOnly)
        return result;
    if (origin_ != ActionOrigin::Edicao) {
        result.answer = ask(code, result.text, style, titled(titleSuffix));
        return result;
    }
    disableNavigation();
    if (validation_)
        result.answer = ask(code, result.text, style, titled(titleSuffix));
    if (mode.isEmpty() || mode == kModeGrid)
        restoreNavigation();
    return result;
}

MessageResult MessageService::showFailure(const QString& code, MessageStyle style,
                                          const QString& titleSuffix) {
    const bool validation = std::exchange(validation_, true);
    MessageResult result = Mensagem(code, style, {}, {}, titleSuffix);
    validation_ = validation;
    return result;
}

Answer MessageService::Mensagem_Edicao(const QString& text, MessageStyle style, const QString& titleSuffix) {
    disableNavigation();
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    Answer answer = Answer::None;
    if (origin_ == ActionOrigin::Edicao && validation_) {
        answer = ask(QString(), text, style, titled(titleSuffix));
    }
    restoreNavigation();
    return answer;
}

Answer MessageService::showText(const QString& text, MessageStyle style, const QString& boxTitle) {
    return ask(QString(), text, style, boxTitle);
}

Answer MessageService::ask(const QString& code, const QString& text, MessageStyle style,
                           const QString& boxTitle) {
    FlagRaised onScreen(messageOnScreen_);
    Prompt prompt;
    prompt.code = code;
    prompt.title = boxTitle;
    prompt.text = text;
    prompt.style = style;
    return prompter_.ask(prompt);
}

void MessageService::disableNavigation() {
    if (host_)
        host_->setNavigationEnabled(false);
}

void MessageService::restoreNavigation() {
    if (!host_)
        return;
    host_->setNavigationEnabled(true);
    host_->focusOpenFolder();
}

} // namespace vora
