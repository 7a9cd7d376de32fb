#pragma once

#include <QString>

namespace vora {

// Display masks and conversions of CNPJ, CPF, dates, receipts and amounts. A mask applies to
// a value of exactly its length; any other value is returned unchanged.

QString maskCnpj(const QString& digits);    // 14 characters: NN.NNN.NNN/NNNN-NN
QString maskCpf(const QString& digits);     // 11 characters: NNN.NNN.NNN-NN
QString maskDate(const QString& digits);    // ddmmyyyy: NN/NN/NNNN; ddmm: NN/NN
QString maskReceipt(const QString& digits); // 12 characters: NNNNNNNNNN-NN

// Which input mask a CNPJ-or-CPF field takes by the trimmed length of its value: 14 a CNPJ,
// 11 a CPF (of the first 11 characters); other lengths leave the field as it is.
enum class CnpjCpfMask { None, Cnpj, Cpf };
CnpjCpfMask Mascara_CNPJ_CPF(const QString& value);

// An amount in hundredths shown as "###,###,###,##0.#0": "." grouping, "," decimals, always
// two decimals, a minus sign in front ("-1.234,56").
QString formatAmount(qint64 hundredths);

// Mode 0: ddmmyyyy to yyyymmdd; mode 1: yyyymmdd to ddmmyyyy. Empty for any other length or
// mode.
QString Inverte_Data(const QString& date, int mode);

// "Normal", "Extinção", ... for the event codes 0 to 6; empty for any other.
QString Nome_Evento(int eventCode);

// The year of a declaration: the calendar year for situation "0", the exercise year otherwise.
QString Ano_Declaracao(const QString& situation, const QString& calendarYear, const QString& exerciseYear);

// The summary of a declaration shown in the messages of backup, restore and import.
QString Resumo_Declaracao(const QString& name, const QString& cnpj, const QString& situation, bool rectifying,
                          const QString& calendarYear, const QString& exerciseYear);

// The digits of a masked CNPJ (18 characters) or CPF (14 characters with points); a
// 14-character text without points is returned as it is; other lengths give an empty text.
QString Retira_Mascara(const QString& text);

} // namespace vora
