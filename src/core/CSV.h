#pragma once

#include "Client.h"
#include "Invoice.h"
#include "Payment.h"
#include "Service.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace tavix {

// The one CSV dialect of Tavix: every field quoted, records ended by CR LF,
// a guard against spreadsheet formulas. Pure text in, text out; callers write
// UTF-8 without a byte-order mark and read files as UTF-8.
namespace CSV {

using Record = QStringList;
using Table = QList<Record>;

// Every field quoted (inner quotes doubled) after the formula guard: a field
// starting with = + - @ TAB or CR gets a leading "'" unless it reads as a
// plain amount ("-12,50" stays). Fields joined by ",", every record followed
// by CR LF; an empty table gives a lone CR LF.
QString encode(const Table &table);

// Reads the text; quotes, commas and line ends are structure wherever they
// stand, never part of the character before or after them. A leading
// byte-order mark is dropped; CR LF, LF and CR end lines; unquoted fields keep their spaces;
// records whose fields are all empty are dropped, except a last line that
// ends the text. Throws TavError::invalid "Invalid CSV quoting.",
// "Unexpected text after CSV quote." or "The CSV has an unfinished quoted field.".
Table parse(const QString &text);

// The fixed exports, a header record first.
QString clients(const std::vector<Client> &clients);
QString services(const std::vector<Service> &services);
// Paid, balance and status come from the payments, status as of now.
QString invoices(const std::vector<Invoice> &invoices, const std::vector<Payment> &payments);
// Each payment names its document by number and currency, or by id when the
// document is not in the list.
QString payments(const std::vector<Payment> &payments, const std::vector<Invoice> &invoices);

// New clients, one per record after the header, with new ids and no
// businessID. The header needs a unique "name" column (trimmed, any case);
// unknown columns are ignored, missing ones take the defaults. Throws
// TavError::invalid at the first fault, its message naming the record's
// position with the header as row 1 ("CSV row 3 has an incorrect number of
// columns."); nothing is returned then.
std::vector<Client> importClients(const QString &text);

} // namespace CSV

} // namespace tavix
