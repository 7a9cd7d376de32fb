#pragma once

#include <QString>
#include <functional>

namespace vora {

class PrintSurface;
class ReportCancel;

// The pages of one declaration's print job as the sheet printers share them: the surface, the
// page counter (from 0 for every declaration), the header at the top of a sheet's page, the
// cover header of a whole declaration or folder, and the cancel flag they test.
class DeclarationPages {
public:
    struct Identification {
        QString cnpj; // 14 digits
        QString year; // the declaration's year
    };

    DeclarationPages(PrintSurface& surface, const ReportCancel& cancel, const Identification& identification,
                     std::function<void()> letEventsRun = {});

    PrintSurface& surface() { return surface_; }
    const PrintSurface& surface() const { return surface_; }
    bool isCancelled() const;
    const Identification& identification() const { return identification_; }

    // Whether the sheet on screen is printed alone (its sheets 01 and 02 then have a page header
    // instead of the cover header and the title between rules).
    bool isCurrentSheetOnly() const { return currentSheetOnly_; }
    void setCurrentSheetOnly(bool only) { currentSheetOnly_ = only; }
    // The printed title of the sheet being printed.
    const QString& sheetTitle() const { return sheetTitle_; }
    void setSheetTitle(const QString& title) { sheetTitle_ = title; }

    int pageCount() const { return pageCount_; }
    // Counts the page of the cover header and sheets 01 and 02, which prints no page line.
    void countPage() { ++pageCount_; }

    // The header of a sheet's page: a new page unless this is the first, then the CNPJ, the
    // year and the page number over a rule and the sheet's title. Nothing once cancelled.
    void pageHeader();
    // The cover of a whole declaration or folder, on a new page unless this is the first. It
    // counts no page. Lets pending events run at its end.
    void coverHeader();

private:
    PrintSurface& surface_;
    const ReportCancel& cancel_;
    Identification identification_;
    std::function<void()> letEventsRun_;
    bool currentSheetOnly_ = false;
    QString sheetTitle_;
    int pageCount_ = 0;
};

} // namespace vora
