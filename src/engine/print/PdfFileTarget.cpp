/*
 * Writes a print job as an A4 PDF through a QSaveFile, so the PDF appears under its name only when
 * deliver() commits it. open() opens the save file and attaches a QPdfWriter to it. checkOutput()
 * and deliver() turn any file error into a PrintFailure whose Portuguese description depends on
 * the failure kind. abort() discards the temporary file. writer_ is declared after file_, so it is
 * destroyed before the file it writes to.
 */
#include "print/PdfFileTarget.h"

#include "print/PrintFailure.h"
#include "shell/FailureKind.h"

#include <QFileInfo>
#include <QPainter>
#include <cerrno>

namespace vora {

namespace {

// Dots per inch of the written pages: ten to a point, so that a font of whole points has a whole
// number of pixels and its characters keep their columns exactly.
constexpr int kResolution = 720;
// A quarter inch: 25.4 mm / 4 = 6.35 mm.
constexpr qreal kMarginMillimetres = 6.35;

// The message names only the file's base name; any kind not listed gets the general "could not
// write" text.
QString describe(FailureKind kind, const QString& fileName) {
    switch (kind) {
    case FailureKind::DiskFull:
        return QStringLiteral("Não há espaço em disco para gravar o arquivo %1.").arg(fileName);
    case FailureKind::Permission:
        return QStringLiteral("Não há permissão para gravar o arquivo %1.").arg(fileName);
    case FailureKind::PathNotFound:
        return QStringLiteral("A pasta do arquivo %1 não foi encontrada.").arg(fileName);
    default:
        return QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName);
    }
}

} // namespace

PdfFileTarget::PdfFileTarget(const QString& path)
    : file_(path) {}

PdfFileTarget::~PdfFileTarget() = default;

QPageLayout PdfFileTarget::pageLayout() {
    const QMarginsF margins(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres);
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins, QPageLayout::Millimeter);
}

QPagedPaintDevice& PdfFileTarget::open() {
    // Cleared so that a value left by an earlier call is not taken as the cause of this open's
    // failure.
    errno = 0;
    if (!file_.open(QIODevice::WriteOnly))
        throw fileFailure(errno);
    writer_ = std::make_unique<QPdfWriter>(&file_);
    writer_->setResolution(kResolution);
    writer_->setPageLayout(pageLayout());
    writer_->setCreator(QStringLiteral("VORA 2005"));
    return *writer_;
}

void PdfFileTarget::checkOutput() {
    // No system call has just failed here, so no errno is passed; the kind comes from the file's
    // own error.
    if (file_.error() != QFileDevice::NoError)
        throw fileFailure(0);
}

void PdfFileTarget::deliver(QPainter& painter) {
    // Ending the painter makes the writer finish the document into the file, so the check that
    // follows also catches a failure of that last write.
    painter.end();
    checkOutput();
    errno = 0;
    // The commit moves the temporary file onto the final name; errno is read right after it to
    // tell a full disk or a missing folder.
    if (!file_.commit())
        throw fileFailure(errno);
}

void PdfFileTarget::abort(QPainter& painter) {
    // Marks the save file cancelled before the painter ends, so whatever ending the painter still
    // writes is discarded as well.
    if (file_.isOpen())
        file_.cancelWriting();
    // The painter is inactive when begin() failed on it.
    if (painter.isActive())
        painter.end();
    // A cancelled file is never committed: this removes what was written.
    if (file_.isOpen())
        file_.commit();
}

// The technical text carries the full path and Qt's error string for the log; the user sees only
// the base name.
PrintFailure PdfFileTarget::fileFailure(int systemError) const {
    const FailureKind kind = failureKindFromFileError(file_.error(), systemError);
    const QString technical = file_.fileName() + QStringLiteral(": ") + file_.errorString();
    return PrintFailure::withDescription(describe(kind, QFileInfo(file_.fileName()).fileName()), technical);
}

} // namespace vora
