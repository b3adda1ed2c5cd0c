// Times what the settings screens do with a data folder of 1,000 and 5,000
// issued documents (each with a PDF of about 40 KB): building the settings
// screen and the setup sheet, which copy only the business profile, and
// "Save changes", which stores the profile and reloads the whole state.
//
// Usage: settings_benchmark [sizes...]   (default: 1000 5000)

#include "BenchmarkData.h"
#include "model/AppModel.h"
#include "ProcessMemory.h"
#include "Store.h"
#include "settings/BusinessSettingsView.h"
#include "settings/SetupView.h"

#include <QApplication>
#include <QPushButton>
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

// Draws PDF bytes from the caller's generator and advances it, so a folder's contents depend on
// the sizes built before it.
AppData state(int count, std::mt19937 &random)
{
    AppData data;
    data.business.legalName = QStringLiteral("Halvaren Studio Ltd");
    data.business.address = QStringLiteral("Unit 4, 12 Canal Street\nManchester");
    data.business.setupComplete = true;
    Client client;
    client.name = QStringLiteral("Client Ltd");
    data.clients.push_back(client);
    for (int i = 0; i < count; ++i) {
        Invoice invoice;
        invoice.clientID = client.id;
        invoice.customer = client;
        invoice.issuer = data.business;
        invoice.businessID = data.business.id;
        // Zero-padded to five digits: i = 0 gives BENCH-00001 and i = 999 gives BENCH-01000.
        invoice.number = QStringLiteral("BENCH-%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        invoice.state = DocumentState::issued;
        InvoiceLine line;
        line.title = QStringLiteral("Design work");
        line.unitPrice = 450;
        invoice.lines = {line, line, line};
        // Set by hand to match the three lines at 450 each (3 x 450 = 1350); change price, line
        // count and totals together.
        invoice.totals.subtotal = 1350;
        invoice.totals.total = 1350;
        QByteArray pdf = "%PDF-1.7\n";
        pdf.resize(40'000);
        // Starts at 9, the length of the header including its newline, so the header survives
        // while the bytes that resize() added get defined values.
        for (qsizetype b = 9; b < pdf.size(); ++b)
            pdf[b] = char(random() & 0xff);
        invoice.pdfData = pdf;
        data.invoices.push_back(invoice);
    }
    // Equals the last number handed out above, so the counter agrees with the invoices.
    data.sequences[QStringLiteral("BENCH")] = count;
    return data;
}

void run(int count, std::mt19937 &random)
{
    QTemporaryDir folder;
    const QString dataFolder = folder.filePath(QStringLiteral("data"));
    // The temporary Store is destroyed at the end of this statement, before the model is built.
    Store(dataFolder).replaceWithValidatedData(state(count, random));
    qputenv("TAVIX_DATA_DIR", QFile::encodeName(dataFolder));
    AppModel model;

    // The view lives inside the lambda, so its destruction is timed too.
    const double settingsMs = medianMs(5, [&] { BusinessSettingsView view(model); });
    const double setupMs = medianMs(5, [&] { SetupView view(model); });
    // Built outside the timed lambda and reused, so the save figure covers only the clicks.
    BusinessSettingsView view(model);
    const double saveMs = medianMs(3, [&] { view.saveButton()->click(); });
    std::printf("%6d documents: settings screen %.1f ms, setup sheet %.1f ms, Save changes %.0f ms%s\n", count,
                settingsMs, setupMs, saveMs, model.error() ? " (FAILED)" : "");
}

} // namespace

int main(int argc, char **argv)
{
    ProcessMemory::configure();
    // Must precede QApplication, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::vector<int> sizes = BenchmarkData::sizesFrom(argc, argv, {1000, 5000});
    // The fixed seed makes repeated runs with the same sizes use identical PDF bytes.
    std::mt19937 random(7);
    for (const int count : sizes)
        run(count, random);
    return 0;
}
