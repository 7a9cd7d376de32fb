#include "print/ReportJob.h"

#include "print/PrintFailure.h"
#include "print/PrintSurface.h"
#include "print/ReportCancel.h"
#include "shell/Session.h"

namespace vora {

bool printReportJob(Session& session, PrintSurface& surface, ReportCancel& cancel,
                    const std::function<bool()>& pages) {
    try {
        surface.begin();
        if (!surface.isActive()) // cancelled before it started
            return false;
        if (!pages() || cancel.isRaised()) {
            surface.abandon();
            return false;
        }
        surface.end();
        return true;
    } catch (const PrintFailure& failure) {
        surface.abandon();
        cancel.raise();
        reportPrintFailure(session.prompter(), session.errors(), failure);
        return false;
    }
}

} // namespace vora
