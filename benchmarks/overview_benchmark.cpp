// Times the dashboard and the "Export all PDFs" action on business states of
// 1,000 and 5,000 issued documents (with payments, 60 clients, four service
// categories and a PDF of about 40 KB each). The dashboard computes its
// figures on the main thread whenever the data, the period or the currency
// changes, so each of those must stay well under a frame budget of ~100 ms.
//
// Usage: overview_benchmark [sizes...]   (default: 1000 5000)

#include "BenchmarkData.h"
#include "model/AppModel.h"
#include "Money.h"
#include "Reports.h"
#include "backups/PdfExport.h"
#include "dashboard/DashboardView.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <vector>

using namespace tavix;
using BenchmarkData::medianMs;

namespace {

// Builds its state from a fixed seed, so the sequence of draws is the same on every run and
// timings can be compared; only the dates move, since they count back from the current time.
AppData businessState(int documents)
{
    std::mt19937 random(42);
    AppData data;
    data.business.setupComplete = true;
    for (int i = 0; i < 60; ++i) {
        Client client;
        client.name = QStringLiteral("Client %1").arg(i);
        data.clients.push_back(client);
    }
    const char *categories[] = {"Design", "Hosting", "Consulting", ""};
    const QByteArray pdf = QByteArray("%PDF-1.7\n") + QByteArray(40 * 1024, 'x');
    const Timestamp now = Clock::now();
    for (int i = 0; i < documents; ++i) {
        // The draw spans 400 days in seconds, so some documents fall before the 365-day period
        // that main() sums up and the date filter has something to leave out.
        Invoice invoice(now - double(random() % (400 * 86400)));
        const Client &client = data.clients[std::size_t(random() % data.clients.size())];
        invoice.clientID = client.id;
        invoice.customer = client;
        invoice.number = QStringLiteral("INV-%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        invoice.state = DocumentState::issued;
        // Indexes 0, 10, 20 and so on are in EUR: 100 of 1,000 documents, which leaves 900 in GBP,
        // the currency of the timed summary.
        invoice.currency = i % 10 == 0 ? Currency::EUR : Currency::GBP;
        invoice.dueDate = Calendar::addDays(invoice.issuedAt, 14);
        invoice.updatedAt = invoice.issuedAt;
        for (int line = 0; line < 3; ++line) {
            InvoiceLine item;
            item.title = QStringLiteral("Work");
            item.category = QString::fromLatin1(categories[random() % 4]);
            item.quantity = int(1 + random() % 5);
            item.unitPrice = int(10 + random() % 500);
            invoice.lines.push_back(item);
        }
        // Needs the finished lines, and must precede the payment below, which copies the total.
        invoice.totals = Money::calculate(invoice.lines, invoice.currency, invoice.rounding);
        invoice.pdfData = pdf;
        // Even indexes are paid in full one day after issue. Every EUR document has an even index,
        // so the unpaid ones are all in GBP. This must run before the invoice is moved into the
        // list.
        if (i % 2 == 0) {
            Payment payment;
            payment.invoiceID = invoice.id;
            payment.amount = invoice.totals.total;
            payment.date = invoice.issuedAt + 86400;
            data.payments.push_back(payment);
        }
        data.invoices.push_back(std::move(invoice));
    }
    return data;
}

} // namespace

int main(int argc, char *argv[])
{
    // The platform is chosen when QApplication is constructed, so this has to be set earlier;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("TAVIX_DATA_DIR", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    QApplication application(argc, argv);

    const std::vector<int> sizes = BenchmarkData::sizesFrom(argc, argv, {1000, 5000});

    std::printf("| documents | summary | dashboard built | data reloaded | period changed | all PDFs exported |\n");
    std::printf("|---:|---:|---:|---:|---:|---:|\n");
    for (const int size : sizes) {
        // Declared before the view, so it is destroyed after the view that refers to it.
        AppModel model;
        const AppData data = businessState(size);
        model.setData(data);
        const Timestamp now = Clock::now();

        const double summary = medianMs(7, [&] {
            Reports::summary(model.data(), Currency::GBP, now - 365 * 86400.0, now, now);
        });
        std::unique_ptr<DashboardView> view;
        // The assignment destroys the previous view only after the new one is built, so from the
        // second run on the time includes that destruction. The last view stays for the steps
        // below.
        const double built = medianMs(5, [&] {
            view = std::make_unique<DashboardView>(model, false);
        });
        view->resize(1100, 900);
        view->show();
        // Handles the pending show and paint events here, outside the timings.
        QApplication::processEvents();
        const double reloaded = medianMs(5, [&] { model.setData(data); });
        int period = 0;
        const double changed = medianMs(5, [&] {
            // Runs 1, 2, 0, 1, 2, so each run picks a different period from the one before.
            period = (period + 1) % 3; // the three named periods in turn
            // Changing the index from code does not emit activated, so the signal is emitted
            // directly.
            emit view->periodPicker()->activated(period);
        });
        QTemporaryDir exports;
        const double exported = medianMs(3, [&] { PdfExport::writeAll(exports.path(), model.data().invoices); });

        std::printf("| %d | %.1f ms | %.1f ms | %.1f ms | %.1f ms | %.0f ms |\n", size, summary, built, reloaded, changed,
                    exported);
        std::fflush(stdout);
    }
    return 0;
}
