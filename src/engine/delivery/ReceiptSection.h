#pragma once

#include "delivery/ReceiptData.h"

#include <QStringList>
#include <optional>

namespace vora {

// Reads a delivered declaration's receipt data from the lines of its delivery file. The header's
// checksum is taken with the given prefix (the first 8 characters of the file's name) and the
// file must start with "KOVALTER" and the exercise year; every record's checksum must hold; the receipt
// section must begin where the running checksum equals the header's receipt base, hold as many records as R9
// counts plus R9 itself, and R9 must carry the running checksum of the records before it. No result when any
// of this fails: the file is damaged. The transmission data are left empty.
std::optional<ReceiptData> readReceiptSection(const QStringList& lines, const QString& prefix,
                                              const QString& exerciseYear);

} // namespace vora
