/*
 * Runs one copy file through the checks a restore needs and says why it fails, if it does.
 * checkCopy reads the file against the layout and decodes its first data line as a declaration.
 * refusalOf then turns the reading into a refusal, checking in order: a failed read, the reader's
 * own verdict, the version tag, then whether the first line held a declaration. The first check
 * that fails is the one reported.
 */
#include "backup/CopyCheck.h"

#include "backup/CopyFiles.h"
#include "backup/CopyReader.h"
#include "shell/ProgramInfo.h"

namespace vora {

namespace {

std::optional<CopyRefusal> refusalOf(const CopyReading& reading, bool holdsDeclaration) {
    if (reading.verdict == CopyVerdict::ReadFailed)
        return CopyRefusal::Unreadable;
    if (reading.verdict != CopyVerdict::Whole)
        return reading.refusal;
    if (reading.versionTag != program::databaseVersionTag())
        return CopyRefusal::OtherVersion;
    if (!holdsDeclaration)
        return CopyRefusal::Malformed;
    return std::nullopt;
}

} // namespace

ListedCopy checkCopy(const CopyLayout& layout, const QString& path) {
    const CopyReading reading = readCopy(path, layout);
    const std::optional<ListedDeclaration> declaration =
        copyfiles::declarationInLine(layout.table(1), reading.firstLine);
    ListedCopy copy{path, reading.versionTag, declaration.value_or(ListedDeclaration()), {}};
    copy.refusal = refusalOf(reading, declaration.has_value());
    return copy;
}

} // namespace vora
