#pragma once

#include "print/PdfFileTarget.h"

#include <memory>

namespace vora {

// A series of jobs as PDF files, one file per job, since a PDF file holds one job: from the
// path "dir/name.pdf" the jobs go to "dir/name-1.pdf", "dir/name-2.pdf" and so on.
class PdfSeriesTarget : public PrintTarget {
public:
    explicit PdfSeriesTarget(const QString& path);

    // The file of the job numbered from 1.
    static QString pathOfJob(const QString& path, int job);

    QPagedPaintDevice& open() override;
    void checkOutput() override;
    void deliver(QPainter& painter) override;
    void abort(QPainter& painter) override;

private:
    QString path_;
    int jobs_ = 0;
    std::unique_ptr<PdfFileTarget> current_;
};

} // namespace vora
