#pragma once

namespace vora {

class Database;
class DeclarationPages;
struct DeclarationContext;

// Sheet 01: the declaration's situation, period, exclusion, rectification and profile, from its
// context. In a whole declaration or folder it opens with the cover header; the names of the
// agreements' first months come from the month table.
void printIdentificationSheet(DeclarationPages& pages, const DeclarationContext& declaration,
                              const Database& database);

} // namespace vora
