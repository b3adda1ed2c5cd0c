/*
 * Renders one invoice into a PDF held in memory, with cairo for pages and shapes and a typesetter
 * for text. make() creates the surface, context and typesetter that the drawing helpers depend on,
 * then draws the blocks from top to bottom. They share the cursor y, which grows down the page.
 * Flowing text checks the room left before each line and breaks the page when it runs out. Each
 * beginPage() needs its endPage(), because the first saves the cairo state that the second
 * restores.
 */
#include "InvoicePDFCanvas.h"

#include "LocaleFormat.h"
#include "Money.h"
#include "PdfInfoDictionary.h"
#include "PdfTypesetter.h"
#include "TavError.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>

namespace tavix {

namespace {

// Cairo delivers the file in pieces, so each one is appended to the QByteArray that make() passes
// as the closure.
cairo_status_t appendToBuffer(void *closure, const unsigned char *data, unsigned int length)
{
    static_cast<QByteArray *>(closure)->append(reinterpret_cast<const char *>(data), qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

struct SurfaceDestroy
{
    void operator()(cairo_surface_t *surface) const { cairo_surface_destroy(surface); }
};
struct ContextDestroy
{
    void operator()(cairo_t *cr) const { cairo_destroy(cr); }
};

} // namespace

// The invoice member is a copy, so the canvas does not depend on the caller's object after
// construction.
InvoicePDFCanvas::InvoicePDFCanvas(const Invoice &document)
    : invoice(document)
    , width(PdfStyle::pageSize(document.issuer.paperSize).width)
    , height(PdfStyle::pageSize(document.issuer.paperSize).height)
    , accent(PdfStyle::accent(document.issuer.accentHex))
{}

// Defined here because the header only forward-declares PdfTypesetter, and the unique_ptr needs
// the complete type to delete it.
InvoicePDFCanvas::~InvoicePDFCanvas() = default;

QByteArray InvoicePDFCanvas::make()
{
    // Declared before the surface so that it is destroyed after it: when an exception unwinds,
    // destroying the surface can still write to this buffer.
    QByteArray buffer;
    std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
        cairo_pdf_surface_create_for_stream(appendToBuffer, &buffer, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw TavError::invalid(QStringLiteral("Unable to create PDF."));

    // One line each, like the names on the page; cairo takes C strings, so a NUL would end them.
    const QString title = (invoice.number.isEmpty() ? QStringLiteral("Draft") : invoice.number)
                          + QStringLiteral(" • ") + invoice.customer.name;
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                   PdfTypesetter::singleLine(title).toUtf8().constData());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_AUTHOR,
                                   PdfTypesetter::singleLine(invoice.issuer.legalName).toUtf8().constData());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Tavix");

    std::unique_ptr<cairo_t, ContextDestroy> cr(cairo_create(surface.get()));
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
        throw TavError::invalid(QStringLiteral("Unable to create PDF."));
    // A borrowed pointer for the helpers; cr keeps ownership, and the pointer is cleared before cr
    // is released.
    context = cr.get();
    typesetter = std::make_unique<PdfTypesetter>();
    page = 0;
    y = 0;
    tableActive = false;

    beginPage();
    drawIdentity();
    drawParties();
    drawDates();

    // While this is set, beginPage() repeats the table header, so a page broken among the lines
    // starts with one. The first header is drawn explicitly because its page was begun with the
    // flag off.
    tableActive = true;
    drawTableHeader();
    for (const InvoiceLine &line : invoice.lines)
        drawLine(line);
    tableActive = false;

    y += 16;
    drawTotals();
    drawPayment();
    drawClosingParagraphs();
    endPage();

    context = nullptr;
    cr.reset();
    // Finishing writes out whatever cairo still holds, so the buffer is complete, and the status
    // conclusive, only after this call.
    cairo_surface_finish(surface.get());
    // Only running out of memory gets here; never hand out a broken file.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw TavError::invalid(QStringLiteral("Unable to create PDF."));
    surface.reset();

    PdfInfoDictionary::keepOnly(buffer, {"Title", "Author", "Creator"});
    return buffer;
}

// Pages ---------------------------------------------------------------------

void InvoicePDFCanvas::beginPage()
{
    ++page;
    cairo_save(context);
    fill({0, 0, width, height}, PdfColour::grey(1));
    y = margin;
    if (page == 1)
        return;

    // Running header from the second page on. The two cells share the middle
    // of the line; a long legal name is cut where a long mark begins.
    QString mark = invoice.isProforma() ? QStringLiteral("PRO FORMA · ") : QString();
    mark += invoice.number.isEmpty() ? tr("DRAFT", "WERSJA ROBOCZA") : invoice.number;
    const Rect markRect{width * 0.5, y, width * 0.5 - margin, 16};
    // On a page 600 wide the mark's cell runs from 300 to 552. A mark 100 wide starts at 452 and
    // would leave 396 for the name, so the 56% cap of 282.24 decides. A mark 240 wide starts at
    // 312 and limits the name to 256, which keeps a gap of 8 between them.
    const double markLeft = markRect.x + markRect.w - std::min(markRect.w, measure(mark, 10, true));
    const double nameWidth = std::min((width - 2 * margin) * 0.56, markLeft - 8 - margin);
    cell(invoice.issuer.legalName, {margin, margin, nameWidth, 16}, 10, true, ink, Align::left);
    cell(mark, markRect, 10, true, ink, Align::right, Fit::shrink);
    y += 24;
    fill({margin, y, width - 2 * margin, 0.7}, pale);
    y += 18;
    if (tableActive)
        drawTableHeader();
}

void InvoicePDFCanvas::endPage()
{
    // Content that asks lacksRoom() first stops at height - 70, which leaves this strip free for
    // the rule and the footer.
    fill({margin, height - 49, width - 2 * margin, 0.7}, pale);
    QString footer;
    if (invoice.isProforma())
        footer = tr("PRO FORMA · This is not a VAT invoice.", "PRO FORMA · Ten dokument nie jest fakturą VAT.");
    else if (!invoice.issuer.footer.isEmpty())
        footer = footerLines().constFirst();
    // Starting at 48, this cell ends at width - 118, just where the page number's cell begins.
    // footerLines() wraps to the same width - 166, so the two have to change together.
    cell(footer, {margin, height - 39, width - 166, 12.8}, 8, false, muted, Align::left);
    cell(tr("Page", "Strona") + u' ' + QString::number(page), {width - 118, height - 39, 70, 12.8}, 8, false, muted,
         Align::right, Fit::shrink);
    cairo_restore(context);
    cairo_show_page(context);
}

// Moves y back to the top, below the running header and any repeated table header, so callers must
// read y again after the call.
void InvoicePDFCanvas::breakPage()
{
    endPage();
    beginPage();
}

// Text primitives -------------------------------------------------------------

void InvoicePDFCanvas::fill(Rect rect, PdfColour colour)
{
    cairo_set_source_rgb(context, colour.red, colour.green, colour.blue);
    cairo_rectangle(context, rect.x, rect.y, rect.w, rect.h);
    cairo_fill(context);
}

double InvoicePDFCanvas::measure(const QString &text, double size, bool bold) const
{
    return typesetter->measure(text, size, bold);
}

QStringList InvoicePDFCanvas::wrap(const QString &text, double maxWidth, double size, bool bold) const
{
    return typesetter->wrap(text, maxWidth, size, bold);
}

void InvoicePDFCanvas::cell(const QString &text, Rect rect, double size, bool bold, PdfColour colour, Align align,
                            Fit fit)
{
    if (text.isEmpty())
        return;
    double textWidth = measure(text, size, bold);
    // A text 300 wide at size 10 in a cell of 200 is set at 6.67. One 600 wide would need 3.33,
    // stops at 5, and is still too wide, so the clip below cuts it. The width is measured again
    // because right alignment uses it.
    if (fit == Fit::shrink && textWidth > rect.w) {
        size = std::max(size * rect.w / textWidth, 5.0);
        textWidth = measure(text, size, bold);
    }
    cairo_save(context);
    // Text too long for the cell is cut at its sides. The text is one line, so
    // only marks of a script taller than Inter (Thai, Tibetan) reach above or
    // below the cell: they are kept, half a cell's height either way.
    cairo_rectangle(context, rect.x, rect.y - rect.h / 2, rect.w, rect.h * 2);
    // Further clipping can only narrow a cairo clip, so the save and restore around it are what
    // free the next cell from this one's bounds.
    cairo_clip(context);
    cairo_set_source_rgb(context, colour.red, colour.green, colour.blue);
    // A right-aligned text wider than its cell starts to the left of it and loses its beginning; a
    // left-aligned one loses its end.
    const double x = align == Align::left ? rect.x : rect.x + rect.w - textWidth;
    typesetter->draw(context, text, x, rect.y, size, bold);
    cairo_restore(context);
}

void InvoicePDFCanvas::flowing(const QString &text, double size, bool bold, std::optional<PdfColour> colour)
{
    for (const QString &line : wrap(text, width - 2 * margin, size, bold)) {
        // Checked for each line, so a long text can run over several pages. At size 9 a line asks
        // for 15.5 points and then moves y by 13.5.
        if (lacksRoom(size * 1.5 + 2))
            breakPage();
        cell(line, {margin, y, width - 2 * margin, size * 1.6}, size, bold, colour.value_or(ink), Align::left);
        y += size * 1.5;
    }
}

void InvoicePDFCanvas::paragraph(const QString &title, const QString &text)
{
    // 48 points cover the 20 taken by the title and the 15.5 that flowing() asks for its first
    // line at size 9, so a title is not left alone at the bottom of a page.
    if (lacksRoom(48))
        breakPage();
    cell(title.toUpper(), {margin, y, width - 2 * margin, 12.8}, 8, true, muted, Align::left);
    y += 20;
    flowing(text, 9, false);
    y += 22;
}

void InvoicePDFCanvas::drawClosingParagraphs()
{
    if (!invoice.taxReason.isEmpty())
        paragraph(tr("Tax information", "Informacje podatkowe"), invoice.taxReason);
    if (!invoice.notes.isEmpty())
        paragraph(tr("Notes", "Uwagi"), invoice.notes);
    if (!invoice.paymentTerms.isEmpty())
        paragraph(tr("Payment terms", "Warunki płatności"), invoice.paymentTerms);
    if (!invoice.issuer.legalNotes.isEmpty())
        paragraph(tr("Legal information", "Informacje prawne"), invoice.issuer.legalNotes);

    // A pro forma is not reported to KSeF at all.
    if (!invoice.isProforma()) {
        const KSeFRecord &ksef = invoice.ksef;
        // A reference takes precedence over the required flag; with neither, no KSeF paragraph is
        // printed.
        if (!ksef.reference.isEmpty())
            paragraph(QStringLiteral("KSeF"), tr("External KSeF reference", "Zewnętrzny numer KSeF")
                                                  + QStringLiteral(": ") + ksef.reference
                                                  + QStringLiteral("\nStatus: ") + ksef.transmissionStatus);
        else if (ksef.required)
            paragraph(QStringLiteral("KSeF"),
                      tr("This PDF is not proof of KSeF acceptance. Complete the required structured invoicing "
                         "process separately.",
                         "Ten PDF nie potwierdza przyjęcia faktury przez KSeF. Wymagany proces fakturowania "
                         "ustrukturyzowanego należy wykonać osobno."));
    }

    // The page footer holds one line: a footer that does not fit it, or that
    // the pro forma disclaimer displaces, is printed here in full.
    const QString &footer = invoice.issuer.footer;
    if (!footer.isEmpty() && (invoice.isProforma() || footerLines().size() >= 2))
        paragraph(tr("Additional information", "Informacje dodatkowe"), footer);
}

QStringList InvoicePDFCanvas::footerLines() const
{
    return wrap(invoice.issuer.footer, width - 166, 8, false);
}

// Texts -------------------------------------------------------------------------

QString InvoicePDFCanvas::tr(const char *english, const char *polish) const
{
    // Any language other than pl gets the English text.
    return QString::fromUtf8(invoice.language == Language::pl ? polish : english);
}

QString InvoicePDFCanvas::decimal(const Decimal &value) const
{
    return LocaleFormat::ungroupedDecimal(value, invoice.language, 6);
}

QString InvoicePDFCanvas::country(const QString &code) const
{
    return LocaleFormat::countryName(code, invoice.language);
}

QString InvoicePDFCanvas::date(Timestamp t) const
{
    return LocaleFormat::mediumDate(t, invoice.language);
}

QString InvoicePDFCanvas::money(const Decimal &amount) const
{
    return Money::format(amount, invoice.currency, invoice.language);
}

} // namespace tavix
