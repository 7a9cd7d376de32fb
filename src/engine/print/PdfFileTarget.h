#pragma once

#include "print/PrintTarget.h"

#include <QPdfWriter>
#include <QSaveFile>
#include <memory>

namespace vora {

class PrintFailure;

// A PDF file written all or nothing: the pages go to a temporary file beside it, which takes
// the file's name only when the job is delivered. An abandoned or failed job leaves nothing
// under the name (a file already there stays as it was).
class PdfFileTarget : public PrintTarget {
public:
    explicit PdfFileTarget(const QString& path);
    ~PdfFileTarget() override;

    // A4 with a quarter-inch margin on every side, as a printer's printable area.
    static QPageLayout pageLayout();

    QPagedPaintDevice& open() override;
    void checkOutput() override;
    void deliver(QPainter& painter) override;
    void abort(QPainter& painter) override;

private:
    PrintFailure fileFailure(int systemError) const;

    QSaveFile file_;
    std::unique_ptr<QPdfWriter> writer_;
};

} // namespace vora
