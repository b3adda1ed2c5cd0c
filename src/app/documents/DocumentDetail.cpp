/*
 * Shows one stored document by looking its identifier up in the model's data at each refresh and
 * each command, instead of keeping a pointer to it. Data changes, language changes and a switch to
 * a linked document all end in refresh(), which picks the page and feeds the header, the preview
 * and the side panel. The PDF commands get a copy of the document. Printing copies the PDF, asks
 * the chooser, sends the job from a pool thread and comes back through a future watcher.
 */
#include "DocumentDetail.h"

#include "model/AppModel.h"
#include "DocumentFiles.h"
#include "DocumentPrinting.h"
#include "DocumentSidePanel.h"
#include "Money.h"
#include "widgets/PDFPreview.h"
#include "PaymentView.h"
#include "widgets/Alerts.h"
#include "widgets/Sheet.h"
#include "widgets/StatusBadge.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace tavix {

namespace {

// The print settings of the session, kept from one print to the next.
QPrinter &sharedPrinter()
{
    // Made at the first print and shared by all detail views. print() sets the name and the page
    // range anew, so only the other choices carry over.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

// Each key is the text to translate, the name button() looks up and, without its spaces, the start
// of the object name: "Save PDF" gives "SavePDFButton". A key changed here must also change where
// button() is called. The order is that of the header.
const char *const buttonKeys[] = {"Duplicate", "Save PDF", "Open PDF", "Share PDF", "Print", "Close"};

} // namespace

InvoiceDetailView::InvoiceDetailView(AppModel &model, const QUuid &invoiceID, QWidget *parent)
    : QWidget(parent), m_model(model), m_invoiceID(invoiceID)
{
    setObjectName(QStringLiteral("InvoiceDetailView"));
    // The default chooser; false from the alert or from the dialog ends print() before anything is
    // sent.
    m_chooser = [this](QPrinter &printer) {
        // Without a printer (none set up, or no print service running) Qt's
        // dialog would offer only "Print to File (PDF)" and not say why.
        if (QPrinterInfo::availablePrinters().isEmpty() && !printToFileWithoutPrinter())
            return false;
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);

    // A document that is not stored: the message and a way out.
    m_missing = new QWidget(m_stack);
    auto *missing = new QVBoxLayout(m_missing);
    missing->addStretch(1);
    m_notFound = new QLabel(m_missing);
    m_notFound->setAlignment(Qt::AlignCenter);
    missing->addWidget(m_notFound);
    m_missingClose = new QPushButton(m_missing);
    m_missingClose->setObjectName(QStringLiteral("CloseButton"));
    missing->addWidget(m_missingClose, 0, Qt::AlignHCenter);
    missing->addStretch(1);
    connect(m_missingClose, &QPushButton::clicked, this, &InvoiceDetailView::dismissRequested);
    m_stack->addWidget(m_missing);

    m_content = new QWidget(m_stack);
    auto *content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 20, 20, 20);
    header->setSpacing(8); // else it takes the column's spacing of 0 and the buttons touch
    m_number = new QLabel(m_content);
    m_number->setObjectName(QStringLiteral("DocumentNumber"));
    // A stored number holding something like "<b>" shows as it was typed instead of being taken
    // for markup.
    m_number->setTextFormat(Qt::PlainText);
    QFont title2 = m_number->font();
    title2.setPixelSize(22);
    title2.setWeight(QFont::DemiBold);
    m_number->setFont(title2);
    header->addWidget(m_number);
    m_badge = new StatusBadge(QString(), m_content);
    header->addWidget(m_badge);
    header->addStretch(1);
    for (const char *key : buttonKeys) {
        auto *button = new QPushButton(m_content);
        button->setObjectName(QString::fromLatin1(key).remove(u' ') + QStringLiteral("Button"));
        header->addWidget(button);
        // The button has no text yet: retranslate() sets it from the key kept here.
        m_buttons.append({QString::fromLatin1(key), button});
    }
    content->addLayout(header);

    m_split = new QSplitter(Qt::Horizontal, m_content);
    // Dragging the handle stops at the minimum widths, 580 for the preview and 260 for the panel,
    // instead of hiding a side.
    m_split->setChildrenCollapsible(false);
    m_preview = new PDFPreview(m_split);
    m_preview->setMinimumWidth(580);
    auto *scroll = new QScrollArea(m_split);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A bar that is always there keeps the panel's width the same when its content outgrows the
    // height.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumWidth(260);
    // The panel's controls take the keyboard, and the area follows them.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setMaximumWidth(360);
    m_scroll = scroll;
    m_panel = new DocumentSidePanel(m_model, scroll);
    scroll->setWidget(m_panel);
    m_split->addWidget(m_preview);
    m_split->addWidget(scroll);
    // Extra width goes to the preview. The starting widths, 730 and 300, add up to the 1030 of
    // `sheetSize`.
    m_split->setStretchFactor(0, 1);
    m_split->setSizes({730, 300});
    content->addWidget(m_split, 1);
    m_stack->addWidget(m_content);

    // Each command acts on the document shown when it is pressed.
    const auto withDocument = [this](auto command) {
        // A click does nothing once the document is no longer stored. The command gets a copy,
        // which stays valid if the model's invoices are replaced while it runs.
        return [this, command] {
            if (const Invoice *shown = invoice())
                command(Invoice(*shown));
        };
    };
    connect(button(QStringLiteral("Duplicate")), &QPushButton::clicked, this, withDocument([this](const Invoice &doc) {
        m_model.duplicate(doc);
        emit dismissRequested(); // also when the duplication failed
    }));
    connect(button(QStringLiteral("Save PDF")), &QPushButton::clicked, this,
            withDocument([this](const Invoice &doc) { DocumentFiles::exportPDF(m_model, doc); }));
    connect(button(QStringLiteral("Open PDF")), &QPushButton::clicked, this,
            withDocument([this](const Invoice &doc) { DocumentFiles::openPDF(m_model, doc); }));
    connect(button(QStringLiteral("Share PDF")), &QPushButton::clicked, this,
            withDocument([this](const Invoice &doc) { DocumentFiles::sharePDF(m_model, doc, m_shareMenu); }));
    connect(button(QStringLiteral("Print")), &QPushButton::clicked, this, &InvoiceDetailView::print);
    connect(button(QStringLiteral("Close")), &QPushButton::clicked, this, &InvoiceDetailView::dismissRequested);

    connect(m_panel, &DocumentSidePanel::paymentRequested, this, [this] {
        const Invoice *shown = invoice();
        if (!shown)
            return;
        // Paid in full, the button is gone: the keyboard goes on at the payment.
        Sheet *sheet = presentPayment(window(), m_model, *shown);
        // The row is looked up only when the payment sheet has closed. The panel may be gone by
        // then; the QPointer is null in that case and no widget is named.
        sheet->setFocusAfterClosing([panel = QPointer<DocumentSidePanel>(m_panel)] {
            return panel ? panel->newestPaymentRow() : nullptr;
        });
    });
    connect(m_panel, &DocumentSidePanel::showDocumentRequested, this, &InvoiceDetailView::showDocument);

    connect(&m_model, &AppModel::dataChanged, this, &InvoiceDetailView::refresh);
    connect(&m_model, &AppModel::languageChanged, this, &InvoiceDetailView::retranslate);
    // Last, because it fills the texts and runs refresh(), which use the widgets made above.
    retranslate();
}

// The QPointer is null when no menu was opened or the last one is already gone, and then nothing
// is deleted.
InvoiceDetailView::~InvoiceDetailView()
{
    // The menu belongs to the window it pops up over; it goes with the sheet.
    delete m_shareMenu;
}

// The pointer leads into the model's own list and holds only until that list changes: use it at
// once, or copy what is needed before running an event loop.
const Invoice *InvoiceDetailView::invoice() const
{
    const QUuid id = shownID();
    for (const Invoice &candidate : m_model.data().invoices)
        if (candidate.id == id)
            return &candidate;
    return nullptr;
}

// Tells which page the last refresh() chose, without a new lookup.
bool InvoiceDetailView::showsDocument() const
{
    return m_stack->currentWidget() == m_content;
}

void InvoiceDetailView::showDocument(const QUuid &id)
{
    // From here shownID() returns this identifier, so later data changes refresh the new document
    // too. `m_invoiceID` keeps the one named at opening. An identifier that is not stored brings
    // up the "Invoice not found" page.
    m_displayedID = id;
    refresh();
}

// Compares the untranslated key, so it works in each language. An unknown key gives null, which
// the callers here do not check for.
QPushButton *InvoiceDetailView::button(const QString &key) const
{
    for (const auto &[title, button] : m_buttons)
        if (title == key)
            return button;
    return nullptr;
}

void InvoiceDetailView::retranslate()
{
    m_notFound->setText(m_model.text(QStringLiteral("Invoice not found")));
    m_preview->setAccessibleName(m_model.text(QStringLiteral("PDF preview")));
    m_scroll->setAccessibleName(m_model.text(QStringLiteral("Details")));
    m_missingClose->setText(m_model.text(QStringLiteral("Close")));
    m_badge->setLanguage(m_model.language());
    for (const auto &[key, button] : m_buttons)
        button->setText(m_model.text(key));
    // After the texts, since refresh() takes the window title of a missing document from
    // `m_notFound`.
    refresh();
}

// The page, the panel and the title are set even without a document, the panel then getting null.
// The number, badge and preview keep their old content on the hidden page.
void InvoiceDetailView::refresh()
{
    const Invoice *shown = invoice();
    m_stack->setCurrentWidget(shown ? m_content : m_missing);
    m_panel->setDocument(shown);
    // The window is named after the document it shows.
    setWindowTitle(shown ? shown->number : m_notFound->text());
    if (!shown)
        return;
    m_number->setText(shown->number);
    // The status is worked out from the payments and the present time, so it can change while the
    // invoice stays the same; the badge is as current as the last refresh.
    m_badge->setStatus(Money::status(*shown, m_model.data().payments, Clock::now()));
    m_preview->setData(shown->pdfData);
}

bool InvoiceDetailView::printToFileWithoutPrinter()
{
    const QString message = m_model.text(QStringLiteral(
        "Check that the printer is switched on and connected, and that the print service is running. You can still print to a PDF file."));
    QMessageBox *box = Alerts::confirmation(this, m_model.text(QStringLiteral("No printer found")), message,
                                            m_model.text(QStringLiteral("Print to File…")),
                                            m_model.text(QStringLiteral("Cancel")), false);
    box->setObjectName(QStringLiteral("NoPrinterAlert"));
    QPushButton *toFile = Alerts::actionButton(box);
    bool chosen = false;
    // `chosen` starts false, so leaving the alert in another way than "Print to File…" counts as
    // no. Capturing the local by reference works because the click arrives while exec() is still
    // running.
    connect(box, &QMessageBox::buttonClicked, box, [&chosen, toFile](QAbstractButton *clicked) {
        chosen = clicked == toFile;
    });
    box->exec();
    return chosen;
}

void InvoiceDetailView::print()
{
    const Invoice *shown = invoice();
    if (!shown || !shown->pdfData)
        return;
    const QByteArray pdf = *shown->pdfData; // the dialog's event loop may replace the data
    const int pages = DocumentPrinting::pageCount(pdf);
    // Ends here without a message, before a range of 1 to 0 could be set.
    if (pages == 0)
        return;
    // Taken before the chooser runs, because its event loop may replace the data `shown` points
    // into; `shown` is not used after this line.
    const QString title = shown->filename();
    QPrinter &printer = sharedPrinter();
    printer.setDocName(title);
    // The shared printer still holds the last job's range. A document of 3 pages gets 1 to 3 with
    // all pages selected, even if pages 2 to 5 were picked for the one before.
    printer.setFromTo(1, pages);
    printer.setPrintRange(QPrinter::AllPages);
    if (!m_chooser(printer))
        return;

    QPushButton *printButton = button(QStringLiteral("Print"));
    // Disabling the focused button hands the focus on to the next one, the
    // sheet's Close, where a second Space would close the sheet: once the job
    // is out the keyboard is back on Print, unless the user has moved it
    // elsewhere meanwhile.
    const bool hadFocus = window()->focusWidget() == printButton;
    printButton->setEnabled(false);
    // Read after the disabling, so this is the widget Qt moved the focus to. If the focus is still
    // there when the job ends, the user has not moved it. The widget may be deleted meanwhile,
    // hence the QPointer.
    const QPointer<QWidget> handedTo = hadFocus ? window()->focusWidget() : nullptr;
    // A child of the view: if the sheet closes first, the handler below goes with it and does not
    // report a failure, while the job itself carries on.
    auto *watcher = new QFutureWatcher<DocumentPrinting::Delivery>(this);
    connect(watcher, &QFutureWatcher<DocumentPrinting::Delivery>::finished, this,
            [this, watcher, printButton, hadFocus, handedTo] {
        // Deleted later, not now: it is the sender of the signal being handled, and its result is
        // still read below.
        watcher->deleteLater();
        printButton->setEnabled(true);
        QWidget *focus = window()->focusWidget();
        if (hadFocus && (!focus || focus == handedTo))
            printButton->setFocus(Qt::OtherFocusReason);
        const DocumentPrinting::Delivery delivery = watcher->result();
        if (delivery.failure.isEmpty())
            return;
        // Which printer, and the print system's own words: what the user
        // needs to put it right (a queue paused, a printer removed).
        QString message = m_model.text(QStringLiteral("The PDF could not be sent to the printer."));
        // The printer's line is left out when its name is empty. With one, the alert has three
        // lines: the sentence, "Printer: Office" and "Reason: " with the failure.
        if (!delivery.printer.isEmpty())
            message += u'\n' + m_model.text(QStringLiteral("Printer")) + QStringLiteral(": ") + delivery.printer;
        message += u'\n' + m_model.text(QStringLiteral("Reason")) + QStringLiteral(": ") + delivery.failure;
        m_model.setError(message);
    });
    // Set after the connection, so that a job ending at once is not missed. jobFor() reads the
    // printer here, before the task is queued; the task holds copies of the sender, the PDF and
    // the job, so it does not need the view to stay open.
    watcher->setFuture(QtConcurrent::run(
        &m_model.backgroundPool(), [sender = m_sender, pdf, job = DocumentPrinting::jobFor(printer, title, pages)] { return sender(pdf, job); }));
}

void presentDocumentDetail(QWidget *window, AppModel &model, const QUuid &invoiceID)
{
    auto *view = new InvoiceDetailView(model, invoiceID);
    auto *sheet = new Sheet(view, true, window);
    sheet->setObjectName(QStringLiteral("DocumentDetailSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Both widths cover the 840 that the preview and the panel need at least, 580 + 260.
    sheet->setPreferredSize(InvoiceDetailView::sheetSize, QSize(860, 520));
    // The view only asks to be closed, from either Close button or after Duplicate; this
    // connection is what closes the sheet.
    QObject::connect(view, &InvoiceDetailView::dismissRequested, sheet, &Sheet::dismiss);
    sheet->open();
}

} // namespace tavix
