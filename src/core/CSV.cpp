#include "CSV.h"

#include "Money.h"
#include "TavError.h"
#include "TextRules.h"
#include "UuidText.h"

#include <QDate>
#include <QHash>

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

bool isLineEnd(const QString &character)
{
    return character == u"\r\n" || character == u"\n" || character == u"\r";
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
    enum class State { Plain, Quoted, Closed };

    const QString body = text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    const QStringList characters = Text::characters(body);

    Table table;
    Record record;
    QString field;
    State state = State::Plain;

    const auto finishField = [&] {
        record.append(field);
        field.clear();
    };
    const auto finishRecord = [&] {
        // Blank lines and lines of empty fields leave nothing.
        if (hasText(record))
            table.append(record);
        record.clear();
    };

    for (qsizetype i = 0; i < characters.size(); ++i) {
        const QString &c = characters[i];
        switch (state) {
        case State::Plain:
            if (c == quote) {
                if (!field.isEmpty())
                    refuse(QStringLiteral("Invalid CSV quoting."));
                state = State::Quoted;
            } else if (c == comma) {
                finishField();
            } else if (isLineEnd(c)) {
                finishField();
                finishRecord();
            } else {
                field += c;
            }
            break;
        case State::Quoted:
            if (c == quote) {
                if (i + 1 < characters.size() && characters[i + 1] == quote) {
                    field += quote;
                    ++i;
                } else {
                    state = State::Closed;
                }
            } else {
                field += c;
            }
            break;
        case State::Closed:
            if (c == quote) {
                refuse(QStringLiteral("Invalid CSV quoting."));
            } else if (c == comma) {
                finishField();
                state = State::Plain;
            } else if (isLineEnd(c)) {
                finishField();
                finishRecord();
                state = State::Plain;
            } else if (c != u" ") {
                refuse(QStringLiteral("Unexpected text after CSV quote."));
            }
            break;
        }
    }

    if (state == State::Quoted)
        refuse(QStringLiteral("The CSV has an unfinished quoted field."));
    // A last line without a line end is kept even when its fields are empty.
    if (!field.isEmpty() || !record.isEmpty() || state == State::Closed) {
        finishField();
        table.append(record);
    }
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
    const Table table = parse(text);
    std::vector<Client> imported;
    if (table.isEmpty())
        return imported;

    QStringList header;
    for (const QString &name : table.front())
        header.append(Text::trimmed(name).toLower());
    if (!header.contains(u"name") || QStringList(header).removeDuplicates() > 0)
        refuse(QStringLiteral("The client CSV requires a unique name column."));

    for (qsizetype index = 1; index < table.size(); ++index) {
        const Record &record = table[index];
        const qsizetype row = index + 1;
        if (record.size() != header.size())
            refuseRow("CSV row ", row, " has an incorrect number of columns.");

        QHash<QString, QString> values;
        for (qsizetype i = 0; i < header.size(); ++i)
            values.insert(header[i], record[i]);
        const auto value = [&](const char *column) { return values.value(QString::fromLatin1(column)); };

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
        imported.push_back(std::move(client));
    }
    return imported;
}

} // namespace tavix::CSV
