#include "CSV.h"

#include "Money.h"
#include "TavError.h"
#include "TextRules.h"
#include "UuidText.h"

#include <QDate>
#include <QHash>

#include <functional>
#include <optional>

namespace tavix::CSV {

namespace {

const QString quote = QStringLiteral("\"");
const QString comma = QStringLiteral(",");
const QString crlf = QStringLiteral("\r\n");

bool startsLikeFormula(const QString &field)
{
    if (field.isEmpty())
        return false;
    // The first code unit, so that "=" followed by a combining mark is
    // guarded as well: a spreadsheet reads it as a formula all the same.
    switch (field.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        return true;
    default:
        return false;
    }
}

// A field a spreadsheet could run as a formula gets a leading apostrophe;
// signed amounts such as "-12,50" stay as they are.
QString guarded(const QString &field)
{
    if (startsLikeFormula(field) && !Money::parse(field))
        return QLatin1Char('\'') + field;
    return field;
}

QString quoted(const QString &field)
{
    QString inner = guarded(field);
    inner.replace(quote, QStringLiteral("\"\""));
    return quote + inner + quote;
}

// "yyyy-MM-dd" of the local day, Gregorian with ASCII digits.
QString day(Timestamp t)
{
    const QDate date = Calendar::localDate(t);
    if (!date.isValid())
        return QString();
    const int year = date.year() > 0 ? date.year() : 1 - date.year();
    return QStringLiteral("%1-%2-%3")
        .arg(year, 4, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.day(), 2, 10, QChar(u'0'));
}

QString amount(const Decimal &value)
{
    return value.toString();
}

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool hasText(const Record &record)
{
    for (const QString &field : record)
        if (!field.isEmpty())
            return true;
    return false;
}

[[noreturn]] void refuse(const QString &message)
{
    throw TavError::invalid(message);
}

[[noreturn]] void refuseRow(const char *before, qsizetype row, const char *after)
{
    refuse(QString::fromUtf8(before) + QString::number(row) + QString::fromUtf8(after));
}

// The text of the field being read, as bounds into the CSV text for as long
// as it is one stretch of it: most fields are taken out with one exact copy
// instead of being built character by character.
class FieldText
{
public:
    explicit FieldText(const QString &text)
        : m_text(text)
    {}

    bool isEmpty() const { return m_pieces.isEmpty() && m_start == m_end; }

    void append(qsizetype start, qsizetype end)
    {
        if (start != m_end) {
            flush();
            m_start = start;
        }
        m_end = end;
    }

    QString take()
    {
        QString field;
        if (m_pieces.isEmpty()) {
            field = m_text.mid(m_start, m_end - m_start);
        } else {
            flush();
            field = std::move(m_pieces);
            field.squeeze();
        }
        m_pieces = QString();
        m_start = m_end = 0;
        return field;
    }

private:
    void flush()
    {
        m_pieces += QStringView(m_text).sliced(m_start, m_end - m_start);
        m_start = m_end;
    }

    const QString &m_text;
    QString m_pieces;
    qsizetype m_start = 0;
    qsizetype m_end = 0;
};

// Reads the CSV text and hands each record the table keeps to onRecord, in
// order. Throws the quoting errors.
//
// Quotes, commas and line ends are structure: they are recognised as code
// units, never as part of a user-perceived character. A field that begins
// with a combining mark or ends with a prepended mark (U+0605 and the like)
// would otherwise merge with the quote around it. CR LF is one line end.
void readRecords(const QString &text, const std::function<void(Record &&)> &onRecord)
{
    // QuoteInQuoted: a double quote inside quotes, waiting for the next
    // character to tell an escaped quote from the closing one.
    enum class State { Plain, Quoted, QuoteInQuoted, Closed };

    const QChar *chars = text.constData();
    const qsizetype size = text.size();

    Record record;
    FieldText field(text);
    State state = State::Plain;

    const auto finishField = [&] { record.append(field.take()); };
    const auto finishRecord = [&] {
        // Blank lines and lines of empty fields leave nothing.
        if (hasText(record))
            onRecord(std::move(record));
        record = Record();
    };

    // A byte-order mark at the very start is no part of the text.
    qsizetype start = size > 0 && chars[0] == u'\uFEFF' ? 1 : 0;
    while (start < size) {
        const char16_t c = chars[start].unicode();
        const qsizetype end = c == u'\r' && start + 1 < size && chars[start + 1] == u'\n' ? start + 2 : start + 1;
        const bool lineEnd = c == u'\r' || c == u'\n';
        if (state == State::QuoteInQuoted) {
            if (c == u'"') {
                field.append(start, end);
                state = State::Quoted;
                start = end;
                continue;
            }
            state = State::Closed;
        }
        switch (state) {
        case State::Plain:
            if (c == u'"') {
                if (!field.isEmpty())
                    refuse(QStringLiteral("Invalid CSV quoting."));
                state = State::Quoted;
            } else if (c == u',') {
                finishField();
            } else if (lineEnd) {
                finishField();
                finishRecord();
            } else {
                field.append(start, end);
            }
            break;
        case State::Quoted:
            if (c == u'"')
                state = State::QuoteInQuoted;
            else
                field.append(start, end);
            break;
        case State::QuoteInQuoted:
        case State::Closed:
            if (c == u'"') {
                refuse(QStringLiteral("Invalid CSV quoting."));
            } else if (c == u',') {
                finishField();
                state = State::Plain;
            } else if (lineEnd) {
                finishField();
                finishRecord();
                state = State::Plain;
            } else if (c != u' ') {
                refuse(QStringLiteral("Unexpected text after CSV quote."));
            }
            break;
        }
        start = end;
    }

    if (state == State::Quoted)
        refuse(QStringLiteral("The CSV has an unfinished quoted field."));
    // A last line without a line end is kept even when its fields are empty.
    if (!field.isEmpty() || !record.isEmpty() || state != State::Plain) {
        finishField();
        onRecord(std::move(record));
    }
}

// An optional sign and ASCII digits only, between 0 and 3650.
std::optional<qint64> paymentDays(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > 3650)
            return std::nullopt;
    }
    if (negative && value != 0)
        return std::nullopt;
    return value;
}

// The trimmed, lower-case column names of the header record.
QStringList headerOf(const Record &record)
{
    QStringList header;
    for (const QString &name : record)
        header.append(Text::trimmed(name).toLower());
    if (!header.contains(u"name") || QStringList(header).removeDuplicates() > 0)
        refuse(QStringLiteral("The client CSV requires a unique name column."));
    return header;
}

// The new client of one record after the header; row counts the header as 1.
Client clientFrom(const QStringList &header, const Record &record, qsizetype row)
{
    if (record.size() != header.size())
        refuseRow("CSV row ", row, " has an incorrect number of columns.");
    // The names are unique, so each column is found once.
    const auto value = [&](const char *column) {
        const qsizetype i = header.indexOf(QLatin1String(column));
        return i < 0 ? QString() : record[i];
    };

    Client client;
    client.businessID.reset();
    client.name = value("name");
    client.contact = value("contact");
    client.email = value("email");
    client.phone = value("phone");
    client.website = value("website");
    client.address = value("address");
    client.notes = value("notes");
    client.tags = value("tags");
    client.taxID = value("taxid");
    const QString country = value("country");
    client.country = country.isEmpty() ? QStringLiteral("GB") : country;
    client.archived = value("archived").toLower() == u"true";

    if (const QString currency = value("currency"); !currency.isEmpty()) {
        const auto parsed = fromRawValue<Currency>(currency.toUpper());
        if (!parsed)
            refuseRow("Unsupported currency in CSV row ", row, ".");
        client.currency = *parsed;
    }
    if (const QString language = value("language"); !language.isEmpty()) {
        const auto parsed = fromRawValue<Language>(language.toLower());
        if (!parsed)
            refuseRow("Unsupported language in CSV row ", row, ".");
        client.language = *parsed;
    }
    if (const QString days = value("paymentdays"); !days.isEmpty()) {
        const auto parsed = paymentDays(days);
        if (!parsed)
            refuseRow("Invalid payment terms in CSV row ", row, ".");
        client.paymentDays = *parsed;
    }
    if (Text::isBlank(client.name))
        refuseRow("A client name is missing in CSV row ", row, ".");
    return client;
}

} // namespace

QString encode(const Table &table)
{
    if (table.isEmpty())
        return crlf;
    QString text;
    for (const Record &record : table) {
        for (qsizetype i = 0; i < record.size(); ++i) {
            if (i > 0)
                text += comma;
            text += quoted(record[i]);
        }
        text += crlf;
    }
    return text;
}

Table parse(const QString &text)
{
    Table table;
    readRecords(text, [&](Record &&record) { table.append(std::move(record)); });
    return table;
}

QString clients(const std::vector<Client> &clients)
{
    Table table{{"name", "contact", "email", "phone", "website", "address", "country", "taxID", "currency",
                 "paymentDays", "language", "notes", "tags", "archived"}};
    for (const Client &c : clients)
        table.append({c.name, c.contact, c.email, c.phone, c.website, c.address, c.country, c.taxID,
                      rawValue(c.currency), QString::number(c.paymentDays), rawValue(c.language), c.notes, c.tags,
                      flag(c.archived)});
    return encode(table);
}

QString services(const std::vector<Service> &services)
{
    Table table{{"name", "description", "category", "unit", "price", "currency", "taxTreatment", "taxRate",
                 "archived"}};
    for (const Service &s : services)
        table.append({s.name, s.details, s.category, s.unit, amount(s.price), rawValue(s.currency), rawValue(s.tax),
                      amount(s.taxRate), flag(s.archived)});
    return encode(table);
}

QString invoices(const std::vector<Invoice> &invoices, const std::vector<Payment> &payments)
{
    Table table{{"number", "client", "issueDate", "dueDate", "currency", "subtotal", "discount", "tax", "total",
                 "paid", "balance", "status", "project", "purchaseOrder", "documentType", "sourceProforma"}};
    for (const Invoice &d : invoices)
        table.append({d.number, d.customer.name, day(d.issuedAt), day(d.dueDate), rawValue(d.currency),
                      amount(d.totals.subtotal), amount(d.totals.discount), amount(d.totals.tax),
                      amount(d.totals.total), amount(Money::paid(d, payments)), amount(Money::balance(d, payments)),
                      Money::status(d, payments, Clock::now()), d.project, d.purchaseOrder, d.documentType(),
                      d.sourceProformaNumber.value_or(QString())});
    return encode(table);
}

QString payments(const std::vector<Payment> &payments, const std::vector<Invoice> &invoices)
{
    // The first document with each id, as a lookup would find it.
    QHash<QUuid, const Invoice *> byId;
    for (const Invoice &d : invoices)
        if (!byId.contains(d.id))
            byId.insert(d.id, &d);

    Table table{{"invoice", "date", "amount", "currency", "method", "reference"}};
    for (const Payment &p : payments) {
        const Invoice *document = byId.value(p.invoiceID, nullptr);
        table.append({document ? document->number : UuidText::format(p.invoiceID), day(p.date), amount(p.amount),
                      document ? rawValue(document->currency) : QString(), p.method, p.reference});
    }
    return encode(table);
}

std::vector<Client> importClients(const QString &text)
{
    // Each record becomes a client as soon as it is read, so the file is
    // never held as a whole table of fields. A quoting fault anywhere in the
    // text still counts before a header or row fault, so the first of those
    // waits for the end of the text.
    std::vector<Client> imported;
    QStringList header;
    qsizetype row = 0;
    std::optional<TavError> fault;
    readRecords(text, [&](Record &&record) {
        ++row;
        if (fault)
            return;
        try {
            if (row == 1)
                header = headerOf(record);
            else
                imported.push_back(clientFrom(header, record, row));
        } catch (const TavError &error) {
            fault = error;
            imported = std::vector<Client>();
        }
    });
    if (fault)
        throw *fault;
    return imported;
}

} // namespace tavix::CSV
