#pragma once

#include "DocumentPrinting.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QMenu;
class QPrinter;
class QPushButton;
class QSplitter;
class QStackedWidget;

namespace tavix {

class AppModel;
class DocumentSidePanel;
class PDFPreview;
class StatusBadge;
struct Invoice;

// The read-only sheet of one stored document: its number and status badge,
// the commands on its PDF, the stored PDF itself and, beside it, the side
// panel with amounts, payments, notes and activity. It names the document by
// identifier and reads it from the controller's data on every change, so it
// always shows what is stored.
class InvoiceDetailView : public QWidget
{
    Q_OBJECT

public:
    // The size of the sheet where the screen has room for it.
    static constexpr QSize sheetSize{1030, 800};

    InvoiceDetailView(AppModel &model, const QUuid &invoiceID, QWidget *parent = nullptr);
    ~InvoiceDetailView() override;

    // The shown document: the one named at opening, or the invoice linked to
    // a pro forma once the conversion has shown it; null when not stored.
    const Invoice *invoice() const;
    QUuid shownID() const { return m_displayedID.value_or(m_invoiceID); }

    // Shows another document (the invoice made from a pro forma) until the sheet closes.
    void showDocument(const QUuid &id);

    // "Print": the print dialog, then the stored PDF goes to the printer as it
    // is, off the main thread; nothing without a stored PDF. "Print" stays
    // disabled until the job is handed over, and a refusal reaches the alert.
    void print();
    // Asks where and how to print; true to print. Replaceable for tests.
    // Qt's print dialog, after an alert that no printer was found when the
    // system has none, which offers printing to a PDF file instead.
    using PrinterChooser = std::function<bool(QPrinter &printer)>;
    void setPrinterChooser(PrinterChooser chooser) { m_chooser = std::move(chooser); }
    // Hands the job over (DocumentPrinting::send); replaceable for tests.
    using JobSender = std::function<DocumentPrinting::Delivery(const QByteArray &pdf, const DocumentPrinting::Job &job)>;
    void setJobSender(JobSender sender) { m_sender = std::move(sender); }

    QPushButton *button(const QString &key) const; // by its English title
    DocumentSidePanel *sidePanel() const { return m_panel; }
    PDFPreview *preview() const { return m_preview; }
    StatusBadge *badge() const { return m_badge; }
    QLabel *numberLabel() const { return m_number; }
    QLabel *notFoundLabel() const { return m_notFound; }
    bool showsDocument() const;

signals:
    void dismissRequested();

private:
    // The alert that no printer was found; true when the user goes on to
    // print to a file.
    bool printToFileWithoutPrinter();
    void refresh();
    void retranslate();

    AppModel &m_model;
    QUuid m_invoiceID;
    std::optional<QUuid> m_displayedID;
    PrinterChooser m_chooser;
    JobSender m_sender = DocumentPrinting::send;

    QStackedWidget *m_stack = nullptr;
    QWidget *m_missing = nullptr;
    QLabel *m_notFound = nullptr;
    QPushButton *m_missingClose = nullptr;
    QWidget *m_content = nullptr;
    QLabel *m_number = nullptr;
    StatusBadge *m_badge = nullptr;
    QList<QPair<QString, QPushButton *>> m_buttons;
    QSplitter *m_split = nullptr;
    PDFPreview *m_preview = nullptr;
    QWidget *m_scroll = nullptr;
    DocumentSidePanel *m_panel = nullptr;
    // The menu of the last "Share PDF", over the window, while it exists.
    QPointer<QMenu> m_shareMenu;
};

// Shows the detail sheet of any document over `window`. Other screens (the
// client history, the search results, the dashboard) call this too.
void presentDocumentDetail(QWidget *window, AppModel &model, const QUuid &invoiceID);

} // namespace tavix
