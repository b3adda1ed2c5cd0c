// Times what the invoice list does on every change of data or filter: derive
// the listed documents (filter, one status per document against one moment,
// stable sort) and turn them into the rows of its model. Lists of 1,000 and
// 5,000 documents, a third of them with payments; every sort and the status
// filter. The list must stay well under 50 ms at 5,000 documents.
//
// Usage: document_list_benchmark [sizes...]   (default: 1000 5000)

#include "BenchmarkData.h"
#include "model/AppModel.h"
#include "documents/DocumentList.h"
#include "documents/DocumentListModel.h"

#include "documents/InvoicesView.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

using namespace tavix;
using BenchmarkData::medianMs;

namespace {

// Builds clients first, then documents that refer to them. Choices come either from the index,
// through remainders, or from the generator, with four draws per document: client, currency,
// amount and update time. Adding or reordering draws changes all the data after them.
AppData documents(int count)
{
    // A fixed seed gives each run the same clients, currencies and amounts, so timings can be
    // compared. The dates still follow the current time.
    std::mt19937 random(7);
    AppData data;
    for (int i = 0; i < 200; ++i) {
        Client client;
        client.name = QStringLiteral("Client %1 Żółć").arg(i);
        data.clients.push_back(client);
    }
    const Timestamp now = Clock::now();
    const Currency currencies[] = {Currency::GBP, Currency::EUR, Currency::PLN, Currency::USD};
    for (int i = 0; i < count; ++i) {
        // Goes back one day per document and starts over after 700, so documents 0 and 700 get the
        // same moment and a sort by date meets ties.
        Invoice invoice(now - 86400.0 * (i % 700));
        const Client &client = data.clients[std::size_t(random() % data.clients.size())];
        invoice.clientID = client.id;
        invoice.customer = client;
        invoice.number = QStringLiteral("INV-%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        // The first matching test wins: 30 divides by both 10 and 3 and is a draft, 3 is sent, 1
        // is issued.
        invoice.state = i % 10 == 0 ? DocumentState::draft : i % 3 == 0 ? DocumentState::sent : DocumentState::issued;
        invoice.isCredit = i % 25 == 0;
        invoice.currency = currencies[random() % 4];
        // Whole hundredths divided as Decimal, from 0.00 to 4999.99. A credit takes the same
        // amount with its sign turned.
        invoice.totals.total = Decimal(int(random() % 500000)) / Decimal(100);
        if (invoice.isCredit)
            invoice.totals.total = -invoice.totals.total;
        invoice.dueDate = invoice.issuedAt + 86400.0 * 30;
        invoice.updatedAt = invoice.issuedAt + double(random() % 1000);
        invoice.project = QStringLiteral("Project %1").arg(i % 40);
        invoice.pdfData = QByteArray(1024, 'x');
        // Indexes 1, 4, 7 and so on are paid by half: a total of 100 gets a payment of 50. For a
        // credit, such as index 25, the payment is negative too.
        if (i % 3 == 1) {
            Payment payment;
            payment.invoiceID = invoice.id;
            payment.amount = invoice.totals.total / Decimal(2);
            data.payments.push_back(payment);
        }
        // Moved last: the payment above needs the invoice's id and total while they are still
        // there.
        data.invoices.push_back(std::move(invoice));
    }
    return data;
}

} // namespace

// Order matters here: the platform is chosen before QApplication is constructed, which reads it,
// and the data folder is set before the model is. The temporary folder is declared before the
// model, so it is removed only after the model is destroyed.
int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    qputenv("TAVIX_DATA_DIR", QFile::encodeName(folder.path()));
    AppModel model;

    const std::vector<int> sizes = BenchmarkData::sizesFrom(argc, argv, {1000, 5000});

    std::printf("| documents | case | derive | derive + rows |\n|---:|---|---:|---:|\n");
    // Screen timings are kept until the end, so that their lines do not break up the table printed
    // in the loop.
    std::vector<std::pair<int, double>> screens;
    for (const int size : sizes) {
        const AppData data = documents(size);
        DocumentListModel rows(model);
        // Times the derivation alone, then the derivation together with filling the rows; the
        // difference is roughly the cost of the rows. Each median is the eleventh of 21 sorted
        // times.
        const auto measure = [&](const char *name, const DocumentFilter &filter, const QString &sort) {
            const double derive = medianMs(21, [&] { DocumentList::derive(data, filter, sort, Clock::now()); });
            const double whole = medianMs(21, [&] { rows.setDocuments(DocumentList::derive(data, filter, sort, Clock::now())); });
            std::printf("| %d | %s | %.1f ms | %.1f ms |\n", size, name, derive, whole);
        };
        // The temporary string behind qPrintable lives until the whole call ends, so `name` stays
        // valid while measure prints it.
        for (const QString &sort : DocumentList::sortKeys())
            measure(qPrintable(QStringLiteral("sort \"%1\"").arg(sort)), DocumentFilter(), sort);
        DocumentFilter overdue;
        overdue.status = QStringLiteral("overdue");
        measure("status \"overdue\", sort \"status\"", overdue, QStringLiteral("status"));
        // Combines currency, amount range and dates in one filter. The amounts are text, the upper
        // one with a decimal comma, and the dates move with today as the documents' dates do.
        DocumentFilter narrow;
        narrow.currency = QStringLiteral("EUR");
        narrow.minimum = QStringLiteral("100");
        narrow.maximum = QStringLiteral("2000,50");
        narrow.byIssueDate = true;
        narrow.startDate = QDate::currentDate().addYears(-1);
        narrow.endDate = QDate::currentDate();
        measure("EUR, 100 to 2000,50, last year", narrow, QStringLiteral("client"));

        // The whole screen: a reload of the data redraws the shown list.
        model.setSection(Section::invoices);
        // Made anew for each size and destroyed before the model it refers to. It must be shown,
        // because repaint() does nothing on a hidden widget.
        InvoicesView screen(model);
        screen.resize(1100, 760);
        screen.show();
        AppData copy = data;
        // repaint() draws at once, inside the timed work. update() would only queue the drawing
        // for an event loop, which is not running here.
        screens.emplace_back(size, medianMs(11, [&] {
            model.setData(copy);
            screen.repaint();
        }));
    }
    for (const auto &[size, ms] : screens)
        std::printf("screen: %d documents, data replaced and list redrawn: %.1f ms\n", size, ms);
    return 0;
}
