#include "Cli.h"

#include "CliContext.h"
#include "Command.h"
#include "ExitStatus.h"
#include "shell/ProgramInfo.h"
#include "shell/Prompter.h"
#include "store/Database.h"

#include <QTextStream>
#include <chrono>

namespace vora::cli {

namespace {

void printHelp(QTextStream& out) {
    out << "Uso: vora2005-cli [--data-dir PASTA] [--wait SEGUNDOS] [--answer CODIGO=BOTAO]... COMANDO "
           "[ARGUMENTOS]\n"
           "       vora2005-cli --help | --version\n\n"
           "Opções:\n"
           "  --data-dir PASTA        pasta de dados (banco de dados, \"Declaracoes Gravadas\" e\n"
           "                          \"Copias Automaticas\");\n"
           "                          sem ela, a pasta de dados padrão do programa\n"
           "  --wait SEGUNDOS         espera até SEGUNDOS segundos que o programa aberto na mesma pasta de\n"
           "                          dados a libere; sem ela, recusa de imediato\n"
           "  --answer CODIGO=BOTAO   resposta a uma pergunta do programa (repetível); BOTAO é Ok, "
           "Cancelar,\n"
           "                          Sim, Nao, Repetir...; sem resposta vale o botão padrão da pergunta\n"
           "  --help, -h              mostra este texto\n"
           "  --version               mostra o número de versão do programa\n\n"
           "Comandos:\n";
    for (const Command& command : commands())
        out << "  " << command.usage.leftJustified(24) << "  " << command.summary << '\n';
    out << "\nDeclarações (DECL): a chave (In_Declaracao) ou o CNPJ de 14 dígitos, seguido de :2004 ou "
           ":2005\n"
           "e de :R para a retificadora (12345678000195:2004:R).\n"
           "Com o banco de dados protegido contra gravação, os comandos que o alteram são recusados;\n"
           "os de consulta funcionam.\n"
           "Saída: 0 sucesso; 1 erro de uso; 2 operação recusada ou com falha; 3 declaração com erros.\n";
    out.flush();
}

// Global options may stand anywhere; what is left is the command and its arguments.
struct GlobalOptions {
    QString dataDir;
    std::chrono::seconds wait{0};
    QStringList answers;
    bool help = false;
    bool version = false;
    QStringList rest;
    QString problem;
};

// --wait takes a whole number of seconds.
void readWait(const QString& value, GlobalOptions& options) {
    bool number = false;
    const uint seconds = value.toUInt(&number);
    if (number)
        options.wait = std::chrono::seconds(seconds);
    else if (options.problem.isEmpty())
        options.problem =
            QStringLiteral("valor inválido de --wait: %1 (use um número de segundos)").arg(value);
}

GlobalOptions parseGlobalOptions(const QStringList& arguments) {
    GlobalOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const auto valueOf = [&](const QString& name) -> std::optional<QString> {
            if (argument.startsWith(name + u'='))
                return argument.mid(name.size() + 1);
            if (argument != name)
                return std::nullopt;
            if (i + 1 >= arguments.size()) {
                options.problem = QStringLiteral("falta o valor de %1").arg(name);
                return QString();
            }
            return arguments.at(++i);
        };
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            options.help = true;
        else if (argument == QLatin1String("--version"))
            options.version = true;
        else if (const auto dir = valueOf(QStringLiteral("--data-dir")))
            options.dataDir = *dir;
        else if (const auto wait = valueOf(QStringLiteral("--wait")))
            readWait(*wait, options);
        else if (const auto answer = valueOf(QStringLiteral("--answer")))
            options.answers.append(*answer);
        else
            options.rest.append(argument);
    }
    return options;
}

bool applyAnswers(CliContext& context, const QStringList& answers) {
    for (const QString& answer : answers) {
        const QString code = answer.section(u'=', 0, 0);
        const vora::Answer button = vora::answerFromName(answer.section(u'=', 1));
        if (code.isEmpty() || button == vora::Answer::None) {
            context.complain(QStringLiteral("resposta inválida: %1 (use CODIGO=BOTAO)").arg(answer));
            return false;
        }
        context.prompter().setAnswer(code, button);
    }
    return true;
}

// Every failure of a command ends here as its message on standard error and status 2: a store
// failure is told by its cause, anything else as the program's own fault; the technical text
// goes to the data folder's log. A command that showed an error message has failed, whatever
// it returned.
int runCommand(const Command& command, CliContext& context, const QStringList& arguments) {
    try {
        const int status = command.run(context, arguments);
        return status == Success && context.failureShown() ? Failed : status;
    } catch (const DatabaseError& error) {
        context.session().errors().Trata_Erro(error);
    } catch (const std::exception& error) {
        ErrorHandler& errors = context.session().errors();
        errors.log(QString::fromUtf8(error.what()));
        errors.Trata_Erro(FailureKind::Application, QString());
    }
    return Failed;
}

} // namespace

int run(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    const GlobalOptions options = parseGlobalOptions(arguments);
    if (options.help) {
        printHelp(out);
        return Success;
    }
    if (options.version) {
        out << "vora2005-cli " << program::versionNumber() << Qt::endl;
        return Success;
    }
    if (!options.problem.isEmpty() || options.rest.isEmpty()) {
        err << (options.problem.isEmpty() ? QStringLiteral("falta o comando") : options.problem) << Qt::endl;
        printHelp(err);
        return UsageError;
    }
    const QString name = options.rest.constFirst();
    for (const Command& command : commands()) {
        if (command.name != name)
            continue;
        CliContext context(options.dataDir, out, err);
        if (!applyAnswers(context, options.answers))
            return UsageError;
        context.setLockWait(options.wait);
        if (command.writes(options.rest.mid(1)))
            context.setWritingCommand(name);
        return runCommand(command, context, options.rest.mid(1));
    }
    err << "comando desconhecido: " << name << Qt::endl;
    printHelp(err);
    return UsageError;
}

} // namespace vora::cli
