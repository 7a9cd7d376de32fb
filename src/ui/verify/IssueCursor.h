#pragma once

namespace vora {

class SheetWindow;
struct PendingIssue;

// Puts the cursor of a sheet window where an issue lies: on a grid sheet the issue's line
// (its item number) in the column of its month, a monthly computation sheet scrolled to show
// that month first; on a list sheet the row whose order number is the issue's line, taken for a
// change with the cursor on the issue's field; on a sheet of fields (01 to 03) the issue's
// field, scrolled into view. A place the sheet does not have leaves the cursor where the sheet
// put it.
void placeCursorOnIssue(SheetWindow& window, const PendingIssue& issue);

} // namespace vora
