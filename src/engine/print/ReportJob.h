#pragma once

#include <functional>

namespace vora {

class PrintSurface;
class ReportCancel;
class Session;

// Prints one report on the surface: begins the document and runs `pages`, which prints it and
// gives false to give it up. The document is ended only when `pages` gave true and the cancel is
// not raised; otherwise it is abandoned, so nothing is printed and no file stands. A printing
// failure abandons it too, raises the cancel so that the printing window closes, and is told to
// the user. Whether the document was ended.
bool printReportJob(Session& session, PrintSurface& surface, ReportCancel& cancel,
                    const std::function<bool()>& pages);

} // namespace vora
