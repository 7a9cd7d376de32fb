/*
 * Sends each print job to its own numbered PDF file. Every open() makes a fresh PdfFileTarget for
 * the next number, and checkOutput, deliver and abort go to that file, so they must come after an
 * open().
 */
#include "PdfSeriesTarget.h"

#include <QDir>
#include <QFileInfo>

namespace vora {

PdfSeriesTarget::PdfSeriesTarget(const QString& path)
    : path_(path) {}

QString PdfSeriesTarget::pathOfJob(const QString& path, int job) {
    const QFileInfo file(path);
    const QString suffix = file.suffix().isEmpty() ? QString() : QStringLiteral(".") + file.suffix();
    // For "out/report.pdf" and job 2 this gives "out/report-2.pdf"; a path with no suffix,
    // "out/report", gives "out/report-2".
    return file.dir().filePath(file.completeBaseName() + QStringLiteral("-%1").arg(job) + suffix);
}

QPagedPaintDevice& PdfSeriesTarget::open() {
    // The counter rises before it is used, so the first job is numbered 1.
    current_ = std::make_unique<PdfFileTarget>(pathOfJob(path_, ++jobs_));
    return current_->open();
}

void PdfSeriesTarget::checkOutput() {
    current_->checkOutput();
}

void PdfSeriesTarget::deliver(QPainter& painter) {
    current_->deliver(painter);
}

void PdfSeriesTarget::abort(QPainter& painter) {
    current_->abort(painter);
}

} // namespace vora
