#pragma once

#include "import/ImportChecks.h"
#include "import/ImportLineReader.h"
#include "import/ImportProgress.h"
#include "import/ImportRecordParser.h"
#include "import/ImportedDeclaration.h"
#include "import/ReferenceCodes.h"
#include "sheets/SheetList.h"

#include <QHash>
#include <QSet>
#include <optional>

class QIODevice;

namespace vora {

class ImportIssueRecorder;
class R01Record;
class Session;

// How the reading of an import file ended.
enum class ReadingEnd {
    Finished,  // read to its trailer or its end: the declaration is kept when header and R01 were read
    Refused,   // not an import file, or its header or R01 failed: nothing is kept (already told)
    Declined,  // the user chose to keep the stored declaration of the same identity
    Unreadable // the file could not be read to its end (already told)
};

struct FileReading {
    ReadingEnd end = ReadingEnd::Refused;
    bool headerRead = false;
    bool r01Read = false;
    int replacedKey = 0; // the stored declaration the user chose to replace; 0 for none
    ImportedDeclaration declaration;
};

// Reads an import file in the delivery layout, record by record, with every check made on the
// way (LerDisquete's reading). Nothing is written: the declaration the file describes and the
// records that passed come back whole, the problems as the recorder's error rows. Field, record
// and key problems never stop the reading; a file that is not an import file, a wrong header, a
// failed R01, or more lines, bytes or error rows than a declaration could have, do.
class DeclarationFileReader {
public:
    static const QString kTitle; // "Importação"

    DeclarationFileReader(Session& session, ImportIssueRecorder& issues);

    void setProgress(ImportProgress progress) { progress_ = std::move(progress); }

    // Reads a file from a device open for reading. A read the store cuts short throws
    // DatabaseError.
    FileReading read(QIODevice& device);

private:
    enum class Step { Next, EndOfDeclaration, Stop };

    void reset();
    bool isImportFile();
    FileReading endOfReading();
    // The next line that is not empty; empty lines before it are read and counted.
    std::optional<ImportLine> nextRecordLine();
    const ImportLine* peekRecordLine();
    Step readRecord(const ImportLine& line);
    Step refuse(ReadingEnd end);
    // R01 failed: the declaration is not imported.
    Step refuseR01();
    FileReading refuseAsDamaged();

    Step LerHeader(const QString& text);
    Step LerR01(const ImportLine& line, const QString& text);
    std::optional<int> askReplacement(const DeclarationContext& declaration);
    void readSingleRowSheet(const ImportLine& line, const QString& text, const QString& type);
    void LerRegistroMensal(const ImportLine& line, const QString& text, const QString& type);
    void LerRegistroSequencial(const ImportLine& line, const QString& text, const QString& type);
    // The record's sheet in the declaration's sheet list (Obtem_IndFicha); empty when none.
    QString sheetOf(const QString& type) const;
    // The record when it passes the record checks (Obtem_Registro_TXT); nothing after its
    // error row.
    std::optional<QString> Obtem_Registro_TXT(const ImportRecordPlace& place, const QString& text);
    void keep(const ImportRecordPlace& place, const QString& record, int month, bool appended,
              const QVariantMap& values);
    QString titleAndContext(const char* context) const;
    void showProgress(int lineNumber);

    Session& session_;
    ImportIssueRecorder& issues_;
    ReferenceCodes codes_;
    ImportChecks checks_;
    ImportRecordParser parser_;
    ImportProgress progress_;

    std::optional<ImportLineReader> lines_;
    std::optional<ImportLine> peeked_;
    FileReading reading_;
    SheetList sheets_;
    QSet<QString> keys_;                 // Chaves_TXT of the file
    QHash<QString, int> sequentialRows_; // rows kept of each list sheet
};

} // namespace vora
