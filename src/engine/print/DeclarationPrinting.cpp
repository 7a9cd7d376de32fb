#include "print/DeclarationPrinting.h"

#include "calc/CalculationDriver.h"
#include "print/GridSheetPrint.h"
#include "print/IdentificationSheetPrint.h"
#include "print/ListSheetPrint.h"
#include "print/PageHeader.h"
#include "print/PrintFailure.h"
#include "print/PrintSurface.h"
#include "print/RegistrationSheetPrint.h"
#include "print/ReportCancel.h"
#include "sheets/SheetListBuilder.h"
#include "shell/Masks.h"
#include "shell/Session.h"
#include "store/StoreNames.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace vora {

namespace {

const QString kEveryFolder = QStringLiteral("TODAS");

// The DECLARACAO row of a key; an empty record when there is none.
QSqlRecord declarationRow(const Database& database, int key) {
    QSqlQuery query =
        database.query(QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"), {key});
    return nextRow(query) ? query.record() : QSqlRecord();
}

// The rows of a sheet's table for a declaration, in the order of a column (none: as stored).
// The table comes from the dictionary and must be one of the store's own.
QList<QSqlRecord> sheetRows(const Database& database, const QString& table, int key,
                            const QString& orderColumn) {
    QString sql =
        QStringLiteral("SELECT * FROM %1 WHERE In_Declaracao = ?").arg(StoreNames::table(database, table));
    if (!orderColumn.isEmpty())
        sql += QStringLiteral(" ORDER BY %1 ASC").arg(StoreNames::column(database, table, orderColumn));
    QSqlQuery query = database.query(sql, {key});
    QList<QSqlRecord> rows;
    while (nextRow(query))
        rows.append(query.record());
    return rows;
}

// Gives up the declaration's job when it started; a surface that never started one stays ready
// for the next declaration.
void abandonJob(PrintSurface& surface) {
    if (surface.isActive())
        surface.abandon();
}

QString orderColumnOf(const QString& listSheetCode) {
    return listSheetCode == QLatin1String("05") ? QStringLiteral("Nu_Ordem") : QStringLiteral("N");
}

// The entries a walk visits: every one for "TODAS", otherwise the entries of the folder from
// its first one on. The list ends at its first entry without a code.
SheetList entriesOfWalk(const SheetList& sheets, const QString& folder) {
    const bool everyFolder = folder.toUpper() == kEveryFolder;
    SheetList entries;
    for (const SheetListEntry& entry : sheets) {
        if (entry.code.trimmed().isEmpty())
            break;
        const bool inFolder = everyFolder || entry.folder.trimmed().toUpper() == folder.trimmed().toUpper();
        if (inFolder)
            entries.append(entry);
        else if (!entries.isEmpty())
            break;
    }
    return entries;
}

// One declaration's print job: its pages, the calculation driver of its grid sheets (in
// calculation mode while the job lasts) and its DECLARACAO row.
class DeclarationJob {
public:
    DeclarationJob(Session& session, PrintSurface& surface, const ReportCancel& cancel, const QSqlRecord& row,
                   std::function<void()> letEventsRun)
        : session_(session)
        , pages_(surface, cancel, identificationOf(session, row), letEventsRun)
        , driver_(session)
        , row_(row)
        , letEventsRun_(std::move(letEventsRun)) {
        driver_.setCalculationMode(true);
    }
    ~DeclarationJob() { driver_.setCalculationMode(false); }

    void printCurrentSheet(const QString& code) {
        pages_.setCurrentSheetOnly(true);
        for (const SheetListEntry& entry : entriesOfWalk(session_.sheetList(), kEveryFolder)) {
            if (entry.code.trimmed() == code.trimmed()) {
                printEntry(entry);
                return;
            }
        }
    }

    // Imprime_Pastas: the entries of a folder, or of every folder, until cancelled.
    void printFolder(const QString& folder) {
        for (const SheetListEntry& entry : entriesOfWalk(session_.sheetList(), folder)) {
            if (isOver())
                return;
            if (letEventsRun_)
                letEventsRun_();
            if (isOver())
                return;
            printEntry(entry);
        }
    }

    // Cancelled, or the job was abandoned after a failure: nothing more can reach the device.
    bool isOver() const { return pages_.isCancelled() || !pages_.surface().isActive(); }

private:
    static DeclarationPages::Identification identificationOf(Session& session, const QSqlRecord& row) {
        const auto text = [&row](const char* column) {
            return row.value(QLatin1String(column)).toString().trimmed();
        };
        return {text("Nu_CNPJ"), Ano_Declaracao(text("In_SituacaoDeclaracao"), session.years().calendar,
                                                session.years().exercise)};
    }

    // A failing sheet is told to the user and ends there; the walk goes on with what follows.
    void printEntry(const SheetListEntry& entry) {
        try {
            printSheet(entry.code.trimmed(), entry.table);
        } catch (const PrintFailure& failure) {
            reportPrintFailure(session_.prompter(), session_.errors(), failure);
        } catch (const DatabaseError& error) {
            session_.errors().Trata_Erro(error);
        }
    }

    void printSheet(const QString& code, const QString& table) {
        const bool known = code == QLatin1String("01") || code == QLatin1String("02") ||
                           code == QLatin1String("03") || CalculationDriver::isGridSheet(code) ||
                           isListSheet(code);
        if (!known)
            return;
        Dictionary& dictionary = session_.dictionary();
        dictionary.SelectSheet(code);
        const SheetDefinition sheet = dictionary.currentSheet();
        pages_.setSheetTitle(sheet.printDescription);
        const DeclarationContext& declaration = session_.declaration().current();
        const int key = declaration.key;
        if (code == QLatin1String("01")) {
            printIdentificationSheet(pages_, declaration, session_.database());
        } else if (code == QLatin1String("02")) {
            printRegistrationSheet(pages_, row_, session_.database());
        } else if (code == QLatin1String("03")) {
            const QList<QSqlRecord> rows = sheetRows(session_.database(), table, key, {});
            printRepresentativeSheet(pages_, rows.isEmpty() ? QSqlRecord() : rows.constFirst());
        } else if (CalculationDriver::isGridSheet(code)) {
            printGrid(sheet, declaration);
        } else {
            if (pages_.isCancelled())
                return;
            printListSheet(pages_, code, sheetRows(session_.database(), table, key, orderColumnOf(code)),
                           declaration, session_.database());
        }
    }

    void printGrid(const SheetDefinition& sheet, const DeclarationContext& declaration) {
        if (pages_.isCancelled())
            return;
        pages_.pageHeader();
        driver_.ComputeSheet(sheet.code, Dictionary::PrintPresentation);
        // A sheet whose values could not be read whole is not printed (the failure was shown).
        if (driver_.isSheetLoaded())
            printGridSheet(pages_, sheet, driver_, declaration);
    }

    Session& session_;
    DeclarationPages pages_;
    CalculationDriver driver_;
    const QSqlRecord& row_;
    std::function<void()> letEventsRun_;
};

} // namespace

QString printWindowCaption(PrintMode mode) {
    switch (mode) {
    case PrintMode::CurrentSheet:
        return QStringLiteral("Imprimir Ficha");
    case PrintMode::WholeDeclarations:
        return QStringLiteral("Imprimir Declaração");
    case PrintMode::ChosenFolders:
        return QStringLiteral("Imprimir Pasta");
    }
    return QString();
}

DeclarationPrinter::DeclarationPrinter(Session& session, ReportCancel& cancel,
                                       std::function<void()> letEventsRun)
    : session_(session)
    , cancel_(cancel)
    , letEventsRun_(std::move(letEventsRun)) {}

void DeclarationPrinter::letEventsRun() {
    if (letEventsRun_)
        letEventsRun_();
}

void DeclarationPrinter::print(const PrintRequest& request, PrintSurface& surface) {
    letEventsRun();
    for (const int key : request.keys) {
        if (cancel_.isRaised())
            return;
        printDeclaration(key, request, surface);
    }
}

void DeclarationPrinter::printDeclaration(int key, const PrintRequest& request, PrintSurface& surface) {
    try {
        const QSqlRecord row = declarationRow(session_.database(), key);
        if (row.isEmpty())
            return;
        // The sheet on screen prints with the open declaration's context; the others with their own.
        if (request.mode != PrintMode::CurrentSheet) {
            DeclarationContext& context = session_.declaration().current();
            context.loadFrom(row);
            session_.sheetList() = SheetListBuilder::build(context, session_.dictionary());
        }
        surface.begin();
        if (!surface.isActive())
            return;
        {
            DeclarationJob job(session_, surface, cancel_, row, letEventsRun_);
            if (request.mode == PrintMode::CurrentSheet) {
                job.printCurrentSheet(request.currentSheet);
            } else if (request.mode == PrintMode::WholeDeclarations) {
                job.printFolder(kEveryFolder);
            } else {
                for (const QString& folder : request.folders) {
                    if (job.isOver())
                        break;
                    job.printFolder(folder);
                }
            }
        }
        if (cancel_.isRaised())
            surface.abandon();
        else
            surface.end();
    } catch (const PrintFailure& failure) {
        abandonJob(surface);
        reportPrintFailure(session_.prompter(), session_.errors(), failure);
    } catch (const DatabaseError& error) {
        abandonJob(surface);
        session_.errors().Trata_Erro(error);
    }
}

} // namespace vora
