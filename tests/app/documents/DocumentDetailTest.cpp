#include "TestSupport.h"

#include "DecimalInput.h"
#include "DocumentsFixture.h"
#include "Money.h"
#include "PDFPreview.h"
#include "documents/DocumentDetail.h"
#include "documents/DocumentPrinting.h"
#include "documents/DocumentSidePanel.h"
#include "documents/PaymentView.h"
#include "documents/StatusBadge.h"

#include <QBuffer>
#include <QClipboard>
#include <QLabel>
#include <QPdfDocument>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>

#include <memory>

using namespace tavix;
using namespace tavix::test;

namespace {

int pagesOf(const QString &path)
{
    QPdfDocument document;
    document.load(path);
    return document.status() == QPdfDocument::Status::Ready ? document.pageCount() : -1;
}

} // namespace

class DocumentDetailTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<DocumentsFixture> fixture;

    InvoiceDetailView *present(const QUuid &id)
    {
        presentDocumentDetail(nullptr, *fixture->model, id);
        Sheet *sheet = openSheet("DocumentDetailSheet");
        return sheet ? qobject_cast<InvoiceDetailView *>(sheet->content()) : nullptr;
    }

    QString money(const char *amount) const
    {
        return Money::format(*Decimal::parse(amount), Currency::GBP, fixture->model->language());
    }

private slots:
    void init() { fixture = std::make_unique<DocumentsFixture>(); }
    void cleanup() { fixture.reset(); }

    void unknownDocument()
    {
        fixture->model->setLanguage(Language::pl);
        InvoiceDetailView *view = present(QUuid::createUuid());
        QVERIFY(!view->showsDocument());
        QCOMPARE(view->notFoundLabel()->text(), QStringLiteral("Nie znaleziono faktury"));
    }

    void paymentsChangeTheBadgeAndThePanelAtOnce()
    {
        const Invoice invoice = fixture->issued("100");
        fixture->pay(invoice, "40");
        InvoiceDetailView *view = present(invoice.id);
        DocumentSidePanel *panel = view->sidePanel();
        QCOMPARE(view->numberLabel()->text(), invoice.number);
        QCOMPARE(view->badge()->status(), QStringLiteral("partiallyPaid"));
        QCOMPARE(panel->amountCaption()->text(), QStringLiteral("Outstanding"));
        QCOMPARE(panel->amountLabel()->text(), money("60"));
        QCOMPARE(panel->paymentTexts().size(), 1);
        QVERIFY(panel->paymentTexts().constFirst().startsWith(QString::fromUtf8("£40.00\n")));
        QVERIFY(!panel->paymentButton()->isHidden());
        QCOMPARE(view->preview()->data(), invoice.pdfData);

        QTest::mouseClick(panel->paymentButton(), Qt::LeftButton);
        Sheet *sheet = openSheet("PaymentSheet");
        QVERIFY(sheet);
        auto *payment = qobject_cast<PaymentView *>(sheet->content());
        QCOMPARE(payment->amount(), Decimal(60));
        QTest::mouseClick(payment->recordButton(), Qt::LeftButton);
        QVERIFY(settle(*fixture->model));

        QCOMPARE(view->badge()->status(), QStringLiteral("paid"));
        QCOMPARE(panel->amountLabel()->text(), money("0"));
        QCOMPARE(panel->paymentTexts().size(), 2);
        QVERIFY(panel->paymentButton()->isHidden());
        QCOMPARE(panel->activityTexts().constFirst().section(u'\n', 0, 1),
                 fixture->model->text(QStringLiteral("payment.recorded")) + QStringLiteral("\n60 GBP"));
    }

    void paymentRowsStayEnglishInPolish()
    {
        const Invoice invoice = fixture->issued("1234");
        fixture->pay(invoice, "1000");
        fixture->model->setLanguage(Language::pl);
        InvoiceDetailView *view = present(invoice.id);
        QVERIFY(view->sidePanel()->paymentTexts().constFirst().startsWith(QString::fromUtf8("£1,000.00\n")));
        QCOMPARE(view->sidePanel()->amountLabel()->text(), money("234"));
        QVERIFY(view->sidePanel()->amountLabel()->text().contains(u',')); // 234,00 £
    }

    void noPaymentForCreditsAndCorrectedInvoices()
    {
        const Invoice invoice = fixture->issued("100");
        const Invoice credit = fixture->store().createCredit(invoice.id, DocumentsFixture::render);
        fixture->model->reload();
        for (const QUuid &id : {invoice.id, credit.id}) {
            InvoiceDetailView *view = present(id);
            QCOMPARE(view->sidePanel()->amountLabel()->text(), money("0"));
            QVERIFY(view->sidePanel()->paymentButton()->isHidden());
            view->window()->close();
        }
    }

    void proformaConversion()
    {
        const Invoice proforma = fixture->issued("80", true);
        InvoiceDetailView *view = present(proforma.id);
        DocumentSidePanel *panel = view->sidePanel();
        QCOMPARE(panel->amountCaption()->text(), QStringLiteral("Pro forma total"));
        QCOMPARE(panel->amountLabel()->text(), money("80"));
        QCOMPARE(panel->conversionButton()->text(), QStringLiteral("Create invoice"));
        QVERIFY(panel->linkedLabel()->isHidden());
        QVERIFY(panel->paymentButton()->isHidden());

        // The first conversion makes a draft, which opens in the editor; the
        // button is busy until then.
        QTest::mouseClick(panel->conversionButton(), Qt::LeftButton);
        QVERIFY(!panel->conversionButton()->isEnabled());
        QVERIFY(settle(*fixture->model));
        QVERIFY(panel->conversionButton()->isEnabled());
        QVERIFY(fixture->model->editor());
        const Invoice linked = *fixture->model->editor();
        QCOMPARE(view->shownID(), proforma.id);
        QCOMPARE(panel->linkedLabel()->text(), QStringLiteral("Linked invoice: Draft"));
        QCOMPARE(panel->conversionButton()->text(), QStringLiteral("Open linked invoice"));

        // Once the linked invoice is issued, the sheet turns to it.
        fixture->model->setEditor(std::nullopt);
        const Invoice issued = fixture->store().issue(linked.id, DocumentsFixture::render);
        fixture->model->reload();
        QCOMPARE(panel->linkedLabel()->text(), QStringLiteral("Linked invoice: ") + issued.number);
        QTest::mouseClick(panel->conversionButton(), Qt::LeftButton);
        QVERIFY(settle(*fixture->model));
        QVERIFY(!fixture->model->editor());
        QCOMPARE(view->shownID(), linked.id);
        QCOMPARE(view->numberLabel()->text(), issued.number);
        QCOMPARE(panel->basedOnLabel()->text(), QStringLiteral("Based on pro forma: ") + proforma.number);
        QVERIFY(!panel->paymentButton()->isHidden());
    }

    void notes()
    {
        const Invoice invoice = fixture->issued();
        InvoiceDetailView *view = present(invoice.id);
        DocumentSidePanel *panel = view->sidePanel();
        panel->noteField()->setPlainText(QStringLiteral("  \n "));
        QVERIFY(!panel->saveNoteButton()->isEnabled());
        panel->noteField()->clear();
        QTest::keyClicks(panel->noteField(), QStringLiteral("  Called about the PO  "));
        QVERIFY(panel->saveNoteButton()->isEnabled());
        QTest::mouseClick(panel->saveNoteButton(), Qt::LeftButton);
        // The note stays in the field, its button busy, until it is stored.
        QVERIFY(!panel->saveNoteButton()->isEnabled());
        QCOMPARE(panel->noteField()->toPlainText(), QStringLiteral("  Called about the PO  "));
        QVERIFY(settle(*fixture->model));
        QVERIFY(panel->noteField()->toPlainText().isEmpty());
        const AuditEvent &event = fixture->model->data().audit.back();
        QCOMPARE(event.action, QStringLiteral("note.added"));
        QCOMPARE(event.detail, QStringLiteral("  Called about the PO  "));
        QVERIFY(panel->activityTexts().constFirst().startsWith(fixture->model->text(QStringLiteral("note.added"))
                                                               + QStringLiteral("\n  Called about the PO  \n")));

        // A note being typed survives a reload.
        QTest::keyClicks(panel->noteField(), QStringLiteral("Second"));
        fixture->model->reload();
        QCOMPARE(panel->noteField()->toPlainText(), QStringLiteral("Second"));
    }

    void copyPaymentReference()
    {
        const Invoice invoice = fixture->issued();
        InvoiceDetailView *view = present(invoice.id);
        QTest::mouseClick(view->sidePanel()->copyButton(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), invoice.number);
        QCOMPARE(fixture->model->toast().value_or(QString()), QStringLiteral("Copied"));
    }

    void duplicateOpensTheEditorAndCloses()
    {
        const Invoice invoice = fixture->issued();
        InvoiceDetailView *view = present(invoice.id);
        QPointer<QWidget> sheet = view->window();
        QTest::mouseClick(view->button(QStringLiteral("Duplicate")), Qt::LeftButton);
        QVERIFY(settle(*fixture->model));
        QVERIFY(fixture->model->editor());
        QCOMPARE(fixture->model->editor()->state, DocumentState::draft);
        QTRY_VERIFY(!sheet || !sheet->isVisible());
    }

    // Printing draws the stored PDF's pages; a PDF printer shows what reached the paper.
    void printing_data()
    {
        QTest::addColumn<QPageLayout::Orientation>("paper");
        QTest::newRow("portrait paper") << QPageLayout::Portrait;
        QTest::newRow("landscape paper: pages turned") << QPageLayout::Landscape;
    }

    void printing()
    {
        QFETCH(QPageLayout::Orientation, paper);
        const Invoice invoice = fixture->issued();
        InvoiceDetailView *view = present(invoice.id);
        const QString target = fixture->folder->filePath(QStringLiteral("printed.pdf"));
        int asked = 0;
        view->setPrinterChooser([&](QPrinter &printer) {
            ++asked;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(target);
            printer.setResolution(150);
            printer.setPageOrientation(paper);
            return true;
        });
        QTest::mouseClick(view->button(QStringLiteral("Print")), Qt::LeftButton);
        QCOMPARE(asked, 1);
        QCOMPARE(pagesOf(target), DocumentPrinting::pageCount(*invoice.pdfData));
        if (const QString keep = qEnvironmentVariable("TAVIX_SCREENSHOT_DIR"); !keep.isEmpty())
            QFile::copy(target, keep + QStringLiteral("/printed-") + QString::fromLatin1(QTest::currentDataTag()).section(u' ', 0, 0) + QStringLiteral(".pdf"));

        // The page lies on the paper with its ink inside it: render and look for dark pixels.
        QPdfDocument printed;
        printed.load(target);
        const QImage image = printed.render(0, printed.pagePointSize(0).toSize());
        QCOMPARE(image.width() > image.height(), paper == QPageLayout::Landscape);
        int dark = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                dark += qGray(image.pixel(x, y)) < 128;
        QVERIFY(dark > 100);
    }

    void printingWithoutAStoredPDFDoesNothing()
    {
        QCOMPARE(DocumentPrinting::pageCount(QByteArray("%PDF-1.4 not really")), 0);
        QPrinter printer;
        QVERIFY(!DocumentPrinting::print(QByteArray("nonsense"), printer));
        // A draft has no stored PDF: no print dialog at all.
        InvoiceDetailView *view = present(fixture->draft().id);
        int asked = 0;
        view->setPrinterChooser([&](QPrinter &) { return ++asked, false; });
        QTest::mouseClick(view->button(QStringLiteral("Print")), Qt::LeftButton);
        QCOMPARE(asked, 0);
    }

    void everyControlIsNamed()
    {
        const Invoice proforma = fixture->issued("80", true);
        InvoiceDetailView *view = present(proforma.id);
        QCOMPARE(unnamedControls(view), QStringList());
        fixture->model->setLanguage(Language::pl);
        QCOMPARE(view->button(QStringLiteral("Print"))->text(), QStringLiteral("Drukuj"));
        QCOMPARE(view->badge()->text(), QStringLiteral("Wystawiona"));
        QCOMPARE(unnamedControls(view), QStringList());
    }
};

TAVIX_APP_TEST_MAIN(DocumentDetailTest)
#include "DocumentDetailTest.moc"
