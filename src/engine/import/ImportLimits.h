#pragma once

#include <QtGlobal>

namespace vora::import_limits {

// How much of a file the import takes in, so that no file, however made, costs more memory or
// time than a declaration could need.

// The longest line kept: a record of the layout is far shorter, and a longer line is an error
// of its own; what lies beyond this is read past, never kept.
constexpr int kLongestLine = 1024;
// Error rows name their line in five digits: a file of more lines is no declaration.
constexpr int kLastLineNumber = 99999;
// A file larger than its most lines of the longest length cannot be a declaration either.
constexpr qint64 kLargestFile = qint64(kLastLineNumber) * (kLongestLine + 2);
// A file that piles up this many error rows is refused whole rather than listed.
constexpr int kMostIssues = 10000;

} // namespace vora::import_limits
