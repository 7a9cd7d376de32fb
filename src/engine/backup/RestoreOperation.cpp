#include "backup/RestoreOperation.h"

#include "backup/CopyProgress.h"
#include "backup/CopyReader.h"
#include "backup/CopyRestore.h"
#include "backup/SafetyCopies.h"
#include "shell/Masks.h"
#include "shell/ProgramInfo.h"
#include "shell/Session.h"

#include <QDir>

namespace vora {

namespace {

const QString kRestoreTitle = QStringLiteral("Recuperar Cópia de Segurança");
const QString kVersionRefusal =
    QStringLiteral("A versão da base de dados gravada\né diferente da versão atual.\n\n"
                   "Recuperação da declaração atual cancelada!");
const QString kCancelledText = QStringLiteral("Recuperação da cópia de segurança atual cancelada.");
const QString kContinueQuestion = QStringLiteral("Deseja continuar com a recuperação da cópia de segurança?");
const QString kOpenFailure = QStringLiteral("Erro ao tentar abrir a cópia de segurança ");

constexpr int kDiskNotReady = 71;

// Confere_Copia: the copy read whole, its failures told to the user.
CopyReading Confere_Copia(Session& session, const CopyLayout& layout, const QString& path) {
    for (;;) {
        const CopyReading reading = readCopy(path, layout);
        if (reading.verdict != CopyVerdict::ReadFailed)
            return reading;
        if (reading.openFailed) {
            session.messages().showText(kOpenFailure + QDir::toNativeSeparators(path),
                                        {Buttons::Ok, Icon::Critical});
            return reading;
        }
        session.errors().log(
            QStringLiteral("Cópia de segurança %1: %2").arg(path, reading.failure.description));
        const int answer = session.errors().Trata_Erro(reading.failure.number, reading.failure.description);
        if (!ErrorHandler::isRetryAnswer(answer))
            return reading;
    }
}

// What became of one copy. Declined: the user chose not to restore it (a question answered No or
// Cancelar); Failed: it could not be restored.
enum class RowResult { Restored, Declined, Failed, Retry };

// One run of "Recuperar Cópia de Segurança" over the chosen copies.
class RestoreRun {
public:
    RestoreRun(Session& session, CopyProgress& progress, const CopyLayout& layout)
        : session_(session)
        , progress_(progress)
        , layout_(layout) {}

    RestoreOutcome run(const QList<ListedCopy>& copies) {
        for (qsizetype i = 0; i < copies.size() && !outcome_.stopped; ++i) {
            lastOfSelection_ = i + 1 == copies.size();
            restoreOne(copies.at(i));
        }
        if (outcome_.restored > 0) {
            progress_.setStep(99);
            session_.messages().showText(outcome_.restored == 1
                                             ? QStringLiteral("Declaração recuperada com sucesso.")
                                             : QStringLiteral("Declarações recuperadas com sucesso."),
                                         {Buttons::Ok, Icon::Information});
        }
        return outcome_;
    }

private:
    void restoreOne(const ListedCopy& copy) {
        const ListedDeclaration& declaration = copy.declaration;
        progress_.showDeclaration(DeclarationIdentification::of(declaration, session_.years()));
        RowResult result = RowResult::Retry;
        while (result == RowResult::Retry)
            result = Recupera_Copia_Declaracao(copy);
        if (result == RowResult::Failed)
            outcome_.failed.append(copy.fileName);
    }

    // The copy may have changed since it was listed: it is checked again, its version too.
    RowResult Recupera_Copia_Declaracao(const ListedCopy& copy) {
        const CopyReading checked = Confere_Copia(session_, layout_, copy.fileName);
        if (checked.verdict != CopyVerdict::Whole) {
            session_.messages().Mensagem(QStringLiteral("101110"), {Buttons::Ok, Icon::Critical});
            return RowResult::Failed;
        }
        if (checked.versionTag != program::databaseVersionTag()) {
            session_.messages().showText(kVersionRefusal, {Buttons::Ok, Icon::Critical});
            return RowResult::Failed;
        }
        std::optional<int> replacedKey;
        if (!session_.errors().runRetrying([&] { replacedKey = Procura_Declaracao_Igual(copy.declaration); }))
            return RowResult::Failed;
        if (replacedKey) {
            switch (askReplacement(copy.declaration)) {
            case Answer::Yes:
                closeIfOpen(*replacedKey);
                break;
            case Answer::Cancel:
                outcome_.stopped = true;
                return RowResult::Declined;
            default:
                return RowResult::Declined;
            }
        }
        CopyRestore restore(session_.database(), layout_, replacedKey.value_or(CopyRestore::kNoReplacedKey));
        return readAndConclude(restore, copy);
    }

    RowResult readAndConclude(CopyRestore& restore, const ListedCopy& copy) {
        CopyReading reading;
        try {
            reading = restore.Le_Copia(copy.fileName, progress_);
        } catch (const DatabaseError& error) {
            // The reading is one transaction: nothing of it stayed, so Retry reads the copy again.
            const int answer = session_.errors().Trata_Erro(error);
            return ErrorHandler::isRetryAnswer(answer) ? RowResult::Retry : RowResult::Failed;
        }
        if (reading.verdict == CopyVerdict::Whole)
            return conclude(restore);
        undo(restore);
        switch (reading.verdict) {
        case CopyVerdict::Stopped:
            session_.messages().showText(kCancelledText, {Buttons::Ok, Icon::Information});
            return RowResult::Declined;
        case CopyVerdict::ReadFailed:
            return readFailed(reading.failure);
        default: // changed since it was checked
            session_.messages().Mensagem(QStringLiteral("101110"), {Buttons::Ok, Icon::Critical});
            return RowResult::Failed;
        }
    }

    // Retry repeats the step that failed: once the copy's declaration is stored, restoring the
    // copy again would store it twice. Given up, an undecided restore is undone and a decided
    // one is finished by the next start.
    RowResult conclude(CopyRestore& restore) {
        if (!session_.errors().runRetrying([&] { restore.Conclui_Recuperacao(); })) {
            undo(restore);
            return RowResult::Failed;
        }
        ++outcome_.restored;
        outcome_.keys.append(restore.newKey());
        return RowResult::Restored;
    }

    // A restore that cannot be undone now is settled by the next start-up.
    void undo(CopyRestore& restore) {
        try {
            restore.Desfaz_Recuperacao();
        } catch (const DatabaseError& error) {
            session_.errors().log(QString::fromUtf8(error.what()));
        }
    }

    RowResult readFailed(const CopyFailure& failure) {
        MessageService& messages = session_.messages();
        if (failure.number == kDiskNotReady) {
            const Answer answer =
                messages.Mensagem(QStringLiteral("101110"), {Buttons::RetryCancel, Icon::Question}).answer;
            return answer == Answer::Retry ? RowResult::Retry : RowResult::Failed;
        }
        const QString text = Mensagem_Erro_Copia(messages, failure);
        if (lastOfSelection_) {
            messages.showText(text, {Buttons::Ok, Icon::Critical});
            return RowResult::Failed;
        }
        const Answer answer = messages.showText(text + QStringLiteral("\n\n") + kContinueQuestion,
                                                {Buttons::YesNo, Icon::Critical});
        outcome_.stopped = answer != Answer::Yes;
        return RowResult::Failed;
    }

    // Procura_Declaracao_Igual: the stored declaration of the same CNPJ, situation and type.
    std::optional<int> Procura_Declaracao_Igual(const ListedDeclaration& declaration) {
        const QVariant key = session_.database().scalar(
            QStringLiteral(
                "SELECT In_Declaracao FROM DECLARACAO WHERE COALESCE(Nu_CNPJ, '') = ? "
                "AND COALESCE(In_SituacaoDeclaracao, '') = ? AND COALESCE(In_Retificadora, '') = ? "
                "AND In_Operacao = 0 AND In_Decla_Excluida = 0 ORDER BY In_Declaracao"),
            {comparedText(declaration.cnpj), comparedText(declaration.situation),
             declaration.rectifying ? QStringLiteral("1") : QStringLiteral("0")});
        if (!key.isValid())
            return std::nullopt;
        return key.toInt();
    }

    Answer askReplacement(const ListedDeclaration& declaration) {
        const QString summary =
            Resumo_Declaracao(declaration.name, declaration.cnpj, declaration.situation,
                              declaration.rectifying, session_.years().calendar, session_.years().exercise);
        Prompt prompt;
        prompt.code = QStringLiteral("101330");
        prompt.title = kRestoreTitle;
        prompt.text =
            MessageService::fillPlaceholders(session_.messages().Texto_Mensagem(prompt.code), {summary});
        prompt.style = {Buttons::YesNoCancel, Icon::Question};
        return session_.prompter().ask(prompt);
    }

    // The replaced declaration is not opened again after the command.
    void closeIfOpen(int replacedKey) {
        DeclarationContextHolder& holder = session_.declaration();
        if (holder.current().key != replacedKey && holder.savedCopy().key != replacedKey)
            return;
        holder.current().clear();
        holder.saveCopy();
    }

    Session& session_;
    CopyProgress& progress_;
    const CopyLayout& layout_;
    RestoreOutcome outcome_;
    bool lastOfSelection_ = false;
};

} // namespace

QList<ListedCopy> Lista_Copias(Session& session, const QString& folder) {
    QList<ListedCopy> copies;
    const std::optional<CopyLayout> layout = readCopyLayout(session);
    if (!layout)
        return copies;
    for (const QString& path : copyfiles::copyFilesUnder(folder))
        copies.append(checkCopy(*layout, path));
    return copies;
}

RestoreOutcome restoreCopies(Session& session, CopyProgress& progress, const QList<ListedCopy>& copies) {
    const std::optional<CopyLayout> layout = readCopyLayout(session);
    if (!layout)
        return {0, true, {}};
    if (!copies.isEmpty())
        SafetyCopies::takeBeforeBulkChange(session);
    return RestoreRun(session, progress, *layout).run(copies);
}

} // namespace vora
