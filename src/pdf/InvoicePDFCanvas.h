#pragma once

#include "Invoice.h"
#include "PdfStyle.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QImage;
typedef struct _cairo cairo_t;

namespace tavix {

class PdfTypesetter;

// Draws one sales document (invoice, pro forma or credit note) as a PDF on A4
// or US Letter pages, labelled in the document's own language. It reads only
// the document it is given, including the issuer, customer and bank copies
// inside it. One canvas serves one rendering:
//
//     const QByteArray pdf = InvoicePDFCanvas(invoice).make();
//
// Page space: points, origin at the top-left corner, y downward.
class InvoicePDFCanvas final
{
public:
    explicit InvoicePDFCanvas(const Invoice &invoice);
    ~InvoicePDFCanvas();

    InvoicePDFCanvas(const InvoicePDFCanvas &) = delete;
    InvoicePDFCanvas &operator=(const InvoicePDFCanvas &) = delete;

    // The complete PDF file. Throws TavError::invalid "Unable to create PDF."
    // when the PDF writer cannot be created.
    QByteArray make();

private:
    enum class Align { left, right };
    enum class Fit { clip, shrink }; // shrink: down to 5 points, then clip

    struct Rect
    {
        double x, y, w, h;
    };

    // Pages and text primitives.
    void beginPage();
    void endPage();
    void breakPage();
    bool lacksRoom(double need) const { return y + need > height - 70; }
    void cell(const QString &text, Rect rect, double size, bool bold, PdfColour colour, Align align,
              Fit fit = Fit::clip);
    void fill(Rect rect, PdfColour colour);
    QStringList wrap(const QString &text, double maxWidth, double size, bool bold) const;
    double measure(const QString &text, double size, bool bold) const;
    void flowing(const QString &text, double size, bool bold, std::optional<PdfColour> colour = std::nullopt);
    void paragraph(const QString &title, const QString &text);
    void drawClosingParagraphs();
    QStringList footerLines() const; // the issuer's footer wrapped to the page footer's width

    // Texts in the document's language.
    QString tr(const char *english, const char *polish) const;
    QString decimal(const Decimal &value) const;
    QString country(const QString &code) const;
    QString date(Timestamp t) const;
    QString money(const Decimal &amount) const;

    // Header blocks.
    void drawIdentity();
    void drawParties();
    void drawDates();
    void drawLogo(Rect rect, bool backdrop, const QImage &image);

    // Line table.
    void drawTableHeader();
    void drawLine(const InvoiceLine &line);
    QString treatment(TaxTreatment tax, const Decimal &rate) const;
    QString fullTreatment(TaxTreatment tax) const;

    // Totals and payment.
    void drawTotals();
    void summaryRow(const QString &label, const Decimal &amount, bool emphasis);
    void drawPayment();

    const Invoice invoice;
    const double width;  // W
    const double height; // H
    const double margin = 48;
    const PdfColour ink = PdfColour::grey(0.1);
    const PdfColour muted = PdfColour::grey(0.35);
    const PdfColour pale = PdfColour::grey(0.93);
    PdfColour accent;
    cairo_t *context = nullptr;
    qint64 page = 0;
    double y = 0;
    bool tableActive = false;
    std::unique_ptr<PdfTypesetter> typesetter;
};

} // namespace tavix
