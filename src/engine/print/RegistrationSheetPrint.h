#pragma once

class QSqlRecord;

namespace vora {

class Database;
class DeclarationPages;

// Sheet 02: the company's name, legal nature, activity and addresses, from its DECLARACAO row.
// It ends the page that holds the cover header and sheet 01 by counting it.
void printRegistrationSheet(DeclarationPages& pages, const QSqlRecord& declaration, const Database& database);

// Sheet 03: the representative and the person responsible for filling in, from the first row of
// the sheet's table (an empty row prints the labels alone).
void printRepresentativeSheet(DeclarationPages& pages, const QSqlRecord& representative);

} // namespace vora
