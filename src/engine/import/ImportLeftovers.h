#pragma once

namespace vora {

class Database;
class Dictionary;

// What the import command leaves when its dialog closes: the import error list is emptied, and
// every declaration still being created (In_Operacao 1) by a run that was interrupted is
// removed with its imported record keys, the stored declaration it was to replace getting its
// normal state back. Each removal is a transaction of its own; a store failure throws
// DatabaseError, and what is left is removed the next time (or at the next start).
void clearImportLeftovers(const Database& database, const Dictionary& dictionary);

} // namespace vora
