#pragma once

#include <QString>
#include <optional>

namespace vora {

// The digits of a whole CNPJ.
constexpr int kCnpjLength = 14;

class Database;

// Single-value checks shared by data entry, verification, receipt and import, so that a value is
// judged the same way everywhere. They show no message and keep no state; a malformed value
// simply yields false or an invalid code. Positions inside a text count from 1. A character that
// is not a digit "0" to "9" counts as 0 in every check-digit sum.

// The text without the space character at either end; no other white space is removed.
QString trimBlanks(const QString& text);

// Length of the text without its surrounding blanks.
int Tamanho_Aparado(const QString& text);

// Content class of a text:
//   0 empty, or none of the other classes (a lone "-")
//   1 digits only
//   2 digits with letters or blanks, nothing else (a leading minus sign is allowed)
//   3 letters or blanks only, no digit (a leading minus sign is allowed)
//   4 holds a character that is not a digit, an unaccented letter, a blank or a leading minus
//   5 not empty and made only of blanks
//   6 a leading minus sign followed by digits only
int Tipo_Conteudo(const QString& text);
// Whether the text is made of digits only (and is not empty): content class 1.
bool hasOnlyDigits(const QString& text);

// True when the character at position n is the modulus-11 check digit of positions 1 to n-1,
// with weights 2, 3, ..., maxWeight, 2, 3, ... from position n-1 leftwards. The digit that would
// be 10 is written as 0.
bool Confere_DV11(const QString& text, int position, int maxWeight);

// The modulus-11 check digit ("0" to "9") for position n, computed from positions 1 to n-1.
QString Calcula_DV11(const QString& text, int position, int maxWeight);

// A CNPJ: 14 digits, branch (positions 9 to 12) not "0000", both check digits right.
// Surrounding blanks are ignored; any other character refuses it (the check digits alone would
// count a letter as 0).
bool Critica_CNPJ(const QString& text);

// A CPF: not all zeros, 11 digits, both check digits right. Surrounding blanks are ignored;
// any other character refuses it. Other repeated-digit numbers are valid.
bool Critica_CPF(const QString& text);

// Both CPF check digits of the text as given, without the length and blank rules.
bool Confere_DV_CPF(const QString& text);

// A date written as 8 digits ddmmyyyy or as 6 digits ddmmyy (read as 19yy). Every year
// divisible by 4 is a leap year.
bool Critica_Data(const QString& text);

// Orders two dates written ddmm + year (digits 8: four-digit year, 6: two-digit year), with one
// separator character after day and month when withSeparators is 1. Gives 0 when equal, 1 when
// the first is later, 2 when the first is earlier, and no result when the arguments are unusable
// (withSeparators not 0 or 1, an empty text, digits not 6 or 8, texts of different lengths).
std::optional<int> Compara_Datas(const QString& first, const QString& second, int digits, int withSeparators);

// True when CB_UF holds the federative-unit code. A store failure throws DatabaseError.
bool Existe_UF(const Database& database, const QString& code);
// The message of a UF that is not one of the table's.
inline const QString kUfInvalid = QStringLiteral("000270");

// A process number: 0 when empty or valid (15 or 17 characters, no blank, check digits right),
// 1 otherwise.
int Critica_Processo(const QString& number);

// True when the process-number check digits at positions n and n+1 are right. Weights increase
// from 2 without starting again; a remainder of 0 gives the digit 1, a remainder of 1 the digit 0.
bool Confere_DV_Processo(const QString& text, int position);

// A 24-digit Tarvo request number: 0 when empty or its own check digits (23, 24) are right,
// 1 otherwise.
int Critica_Numero_Tarvo(const QString& number);

// The 20-character composite binding a Tarvo number to its declarant (base CNPJ, the number's
// characters 1 to 10, then its characters 21 and 22): 0 when its check digits at 19 and 20 are
// right, 1 otherwise. A composite of exactly 8 characters (from an empty number) is valid.
int Confere_DV_Tarvo_CNPJ(const QString& composite);

// A process number of the given type. The check is pure: the caller passes the CNPJ of the open
// declaration (only its first 8 characters, the base CNPJ, are used, and only for type "3").
//   type "1" administrative: 0 valid, -1 invalid; a valid 17-character number that starts with
//            "00" loses those two characters in place and becomes its 15-character form.
//   type "2" judicial: 0 up to 15 characters (empty included), -1 longer.
//   type "3" Tarvo request: 0 valid or empty; 1 malformed (not 24 characters, a blank, all
//            zeros, own check digits wrong); 2 not bound to the declarant's CNPJ; 3 position 17
//            is not "1"; 4 position 18 is neither "3" nor "7".
//   any other type: 0.
int Critica_Processo_Tipo(QString& number, const QString& type, const QString& declarationCnpj);

} // namespace vora
