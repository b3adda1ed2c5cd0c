#pragma once

// A data folder with a set-up business and one client, and short ways to
// store the documents the documents screens' tests act on.

#include "TestSupport.h"

#include "model/AppModel.h"
#include "InvoicePDFCanvas.h"
#include "Store.h"
#include "TestDecimal.h"

#include "widgets/Sheet.h"

#include <QApplication>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace tavix::test {

struct DocumentsFixture
{
    test::DesktopRestorer restorer; // tests install fakes capturing their locals
    std::unique_ptr<QTemporaryDir> folder = std::make_unique<QTemporaryDir>();
    std::unique_ptr<AppModel> model;
    Client client;

    DocumentsFixture()
    {
        // Each test starts in English with the default sort.
        QSettings(QStringLiteral("Halvaren"), QStringLiteral("Tavix")).clear();
        qputenv("TAVIX_DATA_DIR", QFile::encodeName(folder->filePath(QStringLiteral("data"))));
        model = std::make_unique<AppModel>();
        Store &store = *model->store();
        Business business;
        business.legalName = QStringLiteral("Example Creative Studio");
        business.address = QStringLiteral("14 Example Street\nLondon, EX1 1EX");
        business.email = QStringLiteral("studio@example.test");
        business.setupComplete = true;
        store.saveBusiness(business);
        client.name = QStringLiteral("Northwind Traders");
        client.address = QStringLiteral("1 Harbour Road\nBristol");
        store.saveClient(client);
        model->reload();
    }

    ~DocumentsFixture()
    {
        // Sheets and menus left open by a test go before the controller does.
        QList<QPointer<QWidget>> windows;
        for (QWidget *widget : QApplication::topLevelWidgets())
            windows.append(widget);
        for (const QPointer<QWidget> &window : windows)
            delete window.data();
        model.reset();
    }

    Store &store() { return *model->store(); }

    // A stored draft of one line at `price`.
    Invoice draft(const char *price = "100", bool proforma = false)
    {
        Invoice invoice;
        if (proforma)
            invoice.kind = InvoiceKind::proforma;
        invoice.clientID = client.id;
        invoice.customer = client;
        InvoiceLine line;
        line.title = QStringLiteral("Product Photography");
        line.unitPrice = tavix::testing::dec(price);
        invoice.lines.push_back(line);
        store().saveDraft(invoice);
        model->reload();
        return invoice;
    }

    // An issued document with its real PDF.
    Invoice issued(const char *price = "100", bool proforma = false)
    {
        const Invoice stored = store().issue(draft(price, proforma).id, render);
        model->reload();
        return stored;
    }

    void pay(const Invoice &invoice, const char *amount)
    {
        Payment payment;
        payment.invoiceID = invoice.id;
        payment.amount = tavix::testing::dec(amount);
        store().recordPayment(payment);
        model->reload();
    }

    const Invoice *stored(const QUuid &id) const
    {
        for (const Invoice &invoice : model->data().invoices)
            if (invoice.id == id)
                return &invoice;
        return nullptr;
    }

    static QByteArray render(const Invoice &invoice) { return InvoicePDFCanvas(invoice).make(); }
};

// The open sheet of that object name, if any.
inline Sheet *openSheet(const char *objectName)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *sheet = qobject_cast<Sheet *>(widget);
            sheet && sheet->isVisible() && sheet->objectName() == QLatin1String(objectName))
            return sheet;
    return nullptr;
}

} // namespace tavix::test
