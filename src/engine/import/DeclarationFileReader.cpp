/*
 * Reads an import file in the delivery layout line by line, sorts each record by its
 * three-character type to the header, R01, single-row, monthly or list-sheet handler, and gathers
 * the records that pass into a FileReading while problems go to the issue recorder. nextRecordLine
 * and peekRecordLine share one look-ahead slot, peeked_, which isImportFile fills with the first
 * line, so that line is still read as the header. R01 must come first because LerR01 builds
 * sheets_, which sheetOf searches; until then every sheet record gets a 900380 error row. Each
 * sheet record passes Obtem_Registro_TXT, then parsing and the cross checks, and keep() stores its
 * key so a repeated key is refused.
 */
#include "import/DeclarationFileReader.h"

#include "delivery/AnsiCodePage.h"
#include "delivery/DeliveryText.h"
#include "import/ImportIssueRecorder.h"
#include "import/ImportLimits.h"
#include "import/R01Record.h"
#include "sheets/SheetListBuilder.h"
#include "shell/Masks.h"
#include "shell/Session.h"
#include "store/CodeDescriptions.h"
#include "store/Database.h"

namespace vora {

namespace {

// Compared with the raw bytes of the first line, before any decoding.
const QByteArray kFileWord = QByteArrayLiteral("KOVALTER2005");
const QString kHeaderType = QStringLiteral("KOV");
// The trailing blank matters: recordTypeOf maps every text beginning with "T9" to this exact
// value, so the comparison in readRecord matches any trailer.
const QString kTrailerType = QStringLiteral("T9 ");
constexpr int kHeaderLength = 248;
// The characters after the record type: a sheet's record length less its type and line end.
constexpr int kLengthBeyondType = 5;
// A record's key is its first 24 characters, type included; keys_ holds the keys kept so far, so a
// second record with the same key gets 900360.
constexpr int kKeyLength = 24;
// Counted per record type in sequentialRows_; records beyond this count are skipped without an
// error row.
constexpr int kMostListRows = 999;
constexpr int kMostProgress = 100;
constexpr int kLinesPerProgressStep = 4;

const MessageStyle kError{Buttons::Ok, Icon::Critical};

// The first three characters; every type that begins with "T9" is the trailer's.
QString recordTypeOf(const QString& text) {
    // "T9x..." gives "T9 " and "R04..." gives "R04"; a line shorter than three characters gives a
    // shorter type, which readRecord records as unknown (900410).
    return text.startsWith(QLatin1String("T9")) ? kTrailerType : text.left(3);
}

QString textOf(const ImportLine& line) {
    return fromAnsi(line.bytes);
}

bool isOneOf(const QString& type, std::initializer_list<const char*> types) {
    return std::any_of(types.begin(), types.end(),
                       [&](const char* one) { return type == QLatin1String(one); });
}

} // namespace

const QString DeclarationFileReader::kTitle = QStringLiteral("Importação");

DeclarationFileReader::DeclarationFileReader(Session& session, ImportIssueRecorder& issues)
    : session_(session)
    , issues_(issues)
    , codes_(session.database())
    , checks_(issues, codes_, session.years())
    , parser_(session.database(), checks_, issues, session.messages()) {}

// Clears every piece of per-file state so one reader can read several files in turn; lines_ is
// replaced by read itself.
void DeclarationFileReader::reset() {
    issues_.clear();
    checks_.clear();
    peeked_.reset();
    reading_ = FileReading();
    sheets_.clear();
    keys_.clear();
    sequentialRows_.clear();
}

FileReading DeclarationFileReader::read(QIODevice& device) {
    reset();
    lines_.emplace(device);
    // A failed line read asks the error handler; a Retry answer lets the line reader try the read
    // again.
    lines_->setRetry([this] {
        return ErrorHandler::isRetryAnswer(
            session_.errors().Trata_Erro(FailureKind::InputOutput, titleAndContext("(LerDisquete)")));
    });
    // On success the first line stays in peeked_, so the loop below starts with it.
    if (!isImportFile())
        return reading_;
    while (const std::optional<ImportLine> line = nextRecordLine()) {
        showProgress(line->number);
        const Step step = readRecord(*line);
        if (step == Step::Stop)
            return reading_;
        if (step == Step::EndOfDeclaration)
            break;
        // Checked after every record: once the error rows pass the limit, the whole file is
        // refused.
        if (issues_.count() > import_limits::kMostIssues)
            return refuseAsDamaged();
        // A header not followed by R01 ends the reading as a trailer would.
        if (line->number == 1) {
            // Peeking does not consume the line, so the R01 found here is still read on the next
            // pass.
            const ImportLine* next = peekRecordLine();
            if (!next || recordTypeOf(textOf(*next)) != QLatin1String("R01"))
                break;
        }
    }
    // Also reached when the lines simply run out, with or without a trailer.
    return endOfReading();
}

// A file that is empty, or whose first bytes are not the header's word, is no import file.
bool DeclarationFileReader::isImportFile() {
    peeked_ = lines_->next();
    // No line and a clean end means an empty file; a failed or oversized read with no line falls
    // through, and endOfReading reports it.
    if (!peeked_ && lines_->state() == ImportLineReader::State::Ended) {
        session_.messages().Mensagem(QStringLiteral("900190"), kError, {titleAndContext("(LerDisquete)")});
        return false;
    }
    if (peeked_ && !peeked_->bytes.startsWith(kFileWord)) {
        session_.messages().Mensagem(QStringLiteral("900370"), kError, {titleAndContext("(LerDisquete)")});
        return false;
    }
    return true;
}

FileReading DeclarationFileReader::endOfReading() {
    // Failed becomes Unreadable and Oversized is refused as damaged; a loop that stopped at the
    // trailer or at the end finishes normally.
    switch (lines_->state()) {
    case ImportLineReader::State::Failed:
        reading_.end = ReadingEnd::Unreadable;
        return reading_;
    case ImportLineReader::State::Oversized:
        return refuseAsDamaged();
    case ImportLineReader::State::Reading:
    case ImportLineReader::State::Ended:
        break;
    }
    reading_.end = ReadingEnd::Finished;
    return reading_;
}

std::optional<ImportLine> DeclarationFileReader::nextRecordLine() {
    if (!peekRecordLine())
        return std::nullopt;
    // Moves the line out and empties the slot, so the next peek reads a fresh line.
    return std::exchange(peeked_, std::nullopt);
}

const ImportLine* DeclarationFileReader::peekRecordLine() {
    if (!peeked_)
        peeked_ = lines_->next();
    // Empty lines are skipped here, but their numbers still count in the lines that follow.
    while (peeked_ && peeked_->bytes.isEmpty())
        peeked_ = lines_->next();
    return peeked_ ? &*peeked_ : nullptr;
}

// A second header or a second R01 gets a 900360 row and the reading goes on; R80 and R88 are
// passed over silently.
DeclarationFileReader::Step DeclarationFileReader::readRecord(const ImportLine& line) {
    const QString text = textOf(line);
    const QString type = recordTypeOf(text);
    if (type == kHeaderType) {
        if (!reading_.headerRead)
            return LerHeader(text);
        issues_.GravaErroImportacao(line.number, type, QString(), 1, QStringLiteral("900360"));
    } else if (type == QLatin1String("R01")) {
        if (!reading_.r01Read)
            return LerR01(line, text);
        issues_.GravaErroImportacao(line.number, type, QStringLiteral("01"), 1, QStringLiteral("900360"));
    } else if (isOneOf(type, {"R02", "R03", "R07"})) {
        readSingleRowSheet(line, text, type);
    } else if (isOneOf(type, {"R04", "R10"})) {
        LerRegistroMensal(line, text, type);
    } else if (isOneOf(type, {"R05", "R06", "R08", "R09"})) {
        LerRegistroSequencial(line, text, type);
    } else if (type == kTrailerType) {
        return Step::EndOfDeclaration;
    } else if (!isOneOf(type, {"R80", "R88"})) {
        issues_.GravaErroImportacao(line.number, type, QString(), 1, QStringLiteral("900410"));
    }
    return Step::Next;
}

// Stop makes read return reading_ as it stands, with this end.
DeclarationFileReader::Step DeclarationFileReader::refuse(ReadingEnd end) {
    reading_.end = end;
    return Step::Stop;
}

DeclarationFileReader::Step DeclarationFileReader::refuseR01() {
    session_.messages().Mensagem(QStringLiteral("900006"), kError, {titleAndContext("(LerDisquete)")});
    return refuse(ReadingEnd::Refused);
}

// More lines, bytes or error rows than a declaration file could hold.
FileReading DeclarationFileReader::refuseAsDamaged() {
    session_.messages().Mensagem(QStringLiteral("900040"), kError, {titleAndContext("(LerDisquete)")});
    reading_.end = ReadingEnd::Refused;
    return reading_;
}

DeclarationFileReader::Step DeclarationFileReader::LerHeader(const QString& text) {
    // The length is taken after decoding and must be exactly 248 characters.
    if (text.size() != kHeaderLength) {
        session_.messages().Mensagem(QStringLiteral("900355"), kError);
        return refuse(ReadingEnd::Refused);
    }
    reading_.headerRead = true;
    return Step::Next;
}

// R01 describes the declaration: it must stand on line 2, have its length and allowed
// characters only, and pass its checks; a stored declaration of the same identity is replaced
// only when the user says so.
DeclarationFileReader::Step DeclarationFileReader::LerR01(const ImportLine& line, const QString& text) {
    // The declaration reaches the checks before any check is made, so every error row below can
    // name it.
    const R01Record r01(text, parser_.layoutOf(QStringLiteral("01")));
    const DeclarationContext declaration = r01.declaration(session_.years());
    checks_.setDeclaration(declaration);
    // Shown as soon as it is read: the error list of a refused R01 names the declaration too.
    if (progress_.declarationRead)
        progress_.declarationRead(declaration);
    const ImportRecordPlace place{line.number, QStringLiteral("R01"), QStringLiteral("01")};
    const SheetDefinition* sheet = session_.dictionary().findSheet(place.sheet);
    // The text must be the sheet's record length less 5 plus the 3 type characters: a record
    // length of 100 requires 98 characters.
    if (!sheet || text.size() - 3 != sheet->recordLength - kLengthBeyondType) {
        issues_.GravaErroImportacao(place.line, place.type, place.sheet, 0, QStringLiteral("900350"));
        return refuseR01();
    }
    // TestaCaracterValido takes its text by reference, so a copy is tested.
    QString tested = text;
    if (!TestaCaracterValido(tested, CharacterRule::Read)) {
        session_.messages().Mensagem(QStringLiteral("900375"), kError,
                                     {QString(), titleAndContext("(LerR01)")});
        return refuseR01();
    }
    if (line.number != 2) {
        session_.messages().Mensagem(QStringLiteral("900390"), kError,
                                     {QString(), titleAndContext("(LerR01)")});
        return refuseR01();
    }
    if (!checks_.Critica_R01(place, r01))
        return refuseR01();
    // 0 means nothing is stored and nothing is replaced; no value means the user kept the stored
    // declaration.
    const std::optional<int> replacedKey = askReplacement(declaration);
    if (!replacedKey)
        return refuse(ReadingEnd::Declined);
    reading_.replacedKey = *replacedKey;
    reading_.r01Read = true;
    reading_.declaration.profile = declaration;
    // From here on sheetOf can find the sheet records' sheets.
    sheets_ = SheetListBuilder::build(declaration, session_.dictionary());
    return Step::Next;
}

// The stored declaration of the same CNPJ, situation and type: 0 when there is none, its key
// when the user chooses to replace it, nothing when the user keeps it. Replacing is never the
// unattended choice.
std::optional<int> DeclarationFileReader::askReplacement(const DeclarationContext& declaration) {
    // When several rows match, the lowest key is the one offered for replacement.
    QSqlQuery stored = session_.database().query(
        QStringLiteral("SELECT In_Declaracao, No_Nome_Empresarial FROM DECLARACAO WHERE Nu_CNPJ = ? AND "
                       "In_SituacaoDeclaracao = ? AND In_Retificadora = ? AND In_Operacao = 0 AND "
                       "In_Decla_Excluida = 0 ORDER BY In_Declaracao"),
        {declaration.cnpj.text(), declaration.situation.text(), declaration.rectifying.text()});
    if (!nextRow(stored))
        return 0;
    const int key = stored.value(0).toInt();
    const QString summary = Resumo_Declaracao(stored.value(1).toString().trimmed(), declaration.cnpj.text(),
                                              declaration.situation.text(), declaration.rectifying == "1",
                                              session_.years().calendar, session_.years().exercise);
    const MessageResult answer =
        session_.messages().Mensagem(QStringLiteral("900010"), {Buttons::YesNo, Icon::Question, true},
                                     {titleAndContext("(LerR01)"), summary});
    // Any answer but Yes keeps the stored declaration and declines the file.
    if (answer.answer != Answer::Yes)
        return std::nullopt;
    return key;
}

QString DeclarationFileReader::sheetOf(const QString& type) const {
    // The two digits after "R" are matched against the start of each code in the list: "R04"
    // returns the first entry whose code begins with "04".
    if (!type.startsWith(QLatin1Char('R')) || type.size() != 3)
        return QString();
    const QString number = type.mid(1, 2);
    for (const SheetListEntry& entry : sheets_) {
        // A blank code ends the list.
        if (entry.code.trimmed().isEmpty())
            break;
        if (entry.code.startsWith(number))
            return entry.code.trimmed();
    }
    return QString();
}

std::optional<QString> DeclarationFileReader::Obtem_Registro_TXT(const ImportRecordPlace& place,
                                                                 const QString& text) {
    // The type is left out of the character check; the copy keeps the original text unchanged.
    QString rest = text.mid(3);
    if (!TestaCaracterValido(rest, CharacterRule::Read)) {
        issues_.GravaErroImportacao(place.line, place.type, place.sheet, 1, QStringLiteral("900375"));
        return std::nullopt;
    }
    const SheetDefinition* sheet =
        place.sheet.isEmpty() ? nullptr : session_.dictionary().findSheet(place.sheet);
    // An empty sheet means the declaration's list has none for this type.
    if (!sheet) {
        // R05 without foreign assets, R10 without Refis.
        issues_.GravaErroImportacao(place.line, place.type, place.sheet, 1, QStringLiteral("900380"));
        return std::nullopt;
    }
    if (rest.size() != sheet->recordLength - kLengthBeyondType) {
        issues_.GravaErroImportacao(place.line, place.type, place.sheet, 0, QStringLiteral("900350"));
        return std::nullopt;
    }
    // A true answer from CriticaChaveTXT marks a key problem, and the record is dropped.
    if (checks_.CriticaChaveTXT(place, text))
        return std::nullopt;
    if (keys_.contains(text.left(kKeyLength))) {
        issues_.GravaErroImportacao(place.line, place.type, place.sheet, 0, QStringLiteral("900360"));
        return std::nullopt;
    }
    // The whole text is returned, type included, so the key and month offsets count from its first
    // character.
    return text;
}

// Sheets 02, 03 and 07: one row per declaration.
void DeclarationFileReader::readSingleRowSheet(const ImportLine& line, const QString& text,
                                               const QString& type) {
    const ImportRecordPlace place{line.number, type, sheetOf(type)};
    const std::optional<QString> record = Obtem_Registro_TXT(place, text);
    if (!record)
        return;
    QVariantMap values;
    const bool parsed = parser_.Importa_Registro(place, *record, values);
    // The cross checks run even when parsing failed, so their error rows are recorded too; the
    // record is kept only when both pass.
    if (!checks_.Criticas_Cruzadas(place, 0, values) || !parsed)
        return;
    keep(place, *record, 0, false, values);
    // R02 brings the company name, so the declaration is announced again with it.
    if (type == QLatin1String("R02")) {
        reading_.declaration.profile.companyName =
            values.value(QStringLiteral("No_Nome_Empresarial")).toString();
        if (progress_.declarationRead)
            progress_.declarationRead(reading_.declaration.profile);
    }
}

// Sheets 04A, 04B and 10: the row of the record's month.
void DeclarationFileReader::LerRegistroMensal(const ImportLine& line, const QString& text,
                                              const QString& type) {
    const ImportRecordPlace place{line.number, type, sheetOf(type)};
    const std::optional<QString> record = Obtem_Registro_TXT(place, text);
    if (!record)
        return;
    // Characters 4 and 5, just after the type; non-digits give month 0.
    const int month = record->mid(3, 2).toInt();
    QVariantMap values;
    const bool parsed = parser_.Importa_Registro(place, *record, values);
    if (!checks_.Criticas_Cruzadas(place, month, values) || !parsed)
        return;
    keep(place, *record, month, false, values);
}

// Sheets 05, 06, 08 and 09: a new row per record, numbered in file order, up to the most rows
// a list sheet holds; further records of the sheet are passed over.
void DeclarationFileReader::LerRegistroSequencial(const ImportLine& line, const QString& text,
                                                  const QString& type) {
    // A type not seen yet counts 0.
    if (sequentialRows_.value(type) >= kMostListRows)
        return;
    const ImportRecordPlace place{line.number, type, sheetOf(type)};
    const std::optional<QString> record = Obtem_Registro_TXT(place, text);
    if (!record)
        return;
    const bool monthly = type == QLatin1String("R08") || type == QLatin1String("R09");
    const int month = monthly ? record->mid(3, 2).toInt() : 0;
    QVariantMap values;
    // Inserted before parsing, so the parser and the cross checks see the month.
    if (monthly)
        values.insert(QStringLiteral("In_Mes"), record->mid(3, 2));
    const bool parsed = parser_.Importa_Registro(place, *record, values);
    if (!checks_.Criticas_Cruzadas(place, month, values) || !parsed)
        return;
    // Counted only after the checks pass, so numbers follow kept rows: the third R06 kept gets N =
    // 3.
    const int order = ++sequentialRows_[type];
    if (type == QLatin1String("R05")) {
        // R05 rows also get their asset type and country names from the code tables.
        const CodeDescriptions names(session_.database());
        values.insert(QStringLiteral("Nu_Ordem"), order);
        values.insert(QStringLiteral("No_Tipo_Bem"), names.assetType(values.value("Co_Tipo_Bem").toString()));
        values.insert(QStringLiteral("No_PAIS"), names.country(values.value("Co_Pais").toString()));
    } else {
        values.insert(QStringLiteral("N"), order);
    }
    if (type == QLatin1String("R06"))
        checks_.partnerStored(values.value(QStringLiteral("Nu_CPF")).toString());
    // The month stays in In_Mes for R08 and R09; the record itself is kept with month 0 and
    // appended as a new row.
    keep(place, *record, 0, true, values);
}

void DeclarationFileReader::keep(const ImportRecordPlace& place, const QString& record, int month,
                                 bool appended, const QVariantMap& values) {
    const QString key = record.left(kKeyLength);
    const SheetDefinition* sheet = session_.dictionary().findSheet(place.sheet);
    // The table is left empty when the dictionary has no such sheet.
    reading_.declaration.records.append(
        ImportedRecord{place.sheet, sheet ? sheet->table : QString(), month, appended, values, key});
    keys_.insert(key);
}

QString DeclarationFileReader::titleAndContext(const char* context) const {
    return kTitle + QStringLiteral(" - ") + QLatin1String(context);
}

void DeclarationFileReader::showProgress(int lineNumber) {
    // Nothing is shown when no progress callback was set.
    if (progress_.value)
        progress_.value(qMin(lineNumber / kLinesPerProgressStep, kMostProgress));
}

} // namespace vora
