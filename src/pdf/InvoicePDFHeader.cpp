// The header blocks of the first page: identity band with the logo, the
// seller and buyer columns, and the dates with the document references.

#include "InvoicePDFCanvas.h"

#include "PdfLogo.h"
#include "PdfTypesetter.h"
#include "UuidText.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavix {

namespace {

// Draws the blocks that open the document, each starting at the shared cursor y and leaving y
// below what it drew, so the order of the calls sets the order on the page. drawIdentity tests for
// no room itself and hands the logo to drawLogo, which copies the pixels into a cairo surface and
// paints them scaled. drawParties and drawDates break the page first when a block would not fit,
// and wrap their text before placing it, because cells have fixed widths.
struct SurfaceDestroy
{
    // This drops one reference only. A cairo pattern made from the surface holds its own, so the
    // owner may go out of scope while cairo still needs the pixels.
    void operator()(cairo_surface_t *surface) const { cairo_surface_destroy(surface); }
};

// A cairo image holding a copy of the pixels (premultiplied ARGB32 or RGB32).
std::unique_ptr<cairo_surface_t, SurfaceDestroy> cairoImage(const QImage &image)
{
    // Any other format is taken as RGB24, whose top byte cairo ignores. PdfLogo::forEmbedding
    // returns just these two 32-bit formats, which the copy of four bytes a pixel relies on.
    const bool alpha = image.format() == QImage::Format_ARGB32_Premultiplied;
    std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
        cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, image.width(), image.height()));
    // On failure cairo returns a surface in an error state, not a null pointer, so the status is
    // what must be tested.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    // Cairo requires a flush before its pixels are touched directly and mark_dirty afterwards, or
    // it may work from stale contents.
    cairo_surface_flush(surface.get());
    unsigned char *data = cairo_image_surface_get_data(surface.get());
    // Cairo chooses its own row length, which may differ from Qt's, so the rows are copied one at
    // a time.
    const int stride = cairo_image_surface_get_stride(surface.get());
    // Both store a pixel as one native-endian 32-bit word 0xAARRGGBB.
    for (int row = 0; row < image.height(); ++row)
        std::copy_n(image.constScanLine(row), image.width() * 4, data + std::ptrdiff_t(row) * stride);
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

} // namespace

void InvoicePDFCanvas::drawIdentity()
{
    fill({margin, y, 38, 4}, accent);
    y += 21;

    QString title;
    double size = 27;
    // Pro forma is tested first and so wins over isCredit if both are set.
    if (invoice.isProforma()) {
        title = tr("PRO FORMA INVOICE", "PRO FORMA");
        size = 22;
    } else if (invoice.isCredit) {
        title = tr("CREDIT NOTE", "FAKTURA KORYGUJĄCA");
        size = invoice.language == Language::pl ? 22 : 27;
    } else {
        title = tr("INVOICE", "FAKTURA");
    }

    const Business &issuer = invoice.issuer;
    // Any value other than "left", an empty one included, puts the logo on the right.
    const bool left = issuer.logoPlacement == QLatin1String("left");
    bool logoOnRight = false;
    double logoHeight = 0;
    if (issuer.logoData) {
        if (const std::optional<PdfLogo> logo = PdfLogo::decode(*issuer.logoData)) {
            // NaN stands for a width that was not set. It is caught first because std::clamp would
            // pass it through.
            const double target = std::isnan(issuer.logoWidth) ? 30 : std::clamp(issuer.logoWidth, 30.0, 180.0);
            // The tighter of the two limits wins, which keeps the proportions. With a target of
            // 120, a 400 x 100 logo gets min(0.3, 0.72) and is drawn 120 x 30; a 100 x 200 logo
            // gets min(1.2, 0.36) and is drawn 36 x 72.
            const double scale = std::min(target / logo->naturalSize.width(), 72 / logo->naturalSize.height());
            const double w = logo->naturalSize.width() * scale;
            const double h = logo->naturalSize.height() * scale;
            const double x = left ? margin : width - margin - w;
            drawLogo({x, y, w, h}, logo->darkBackdrop, logo->image);
            logoHeight = h;
            // A left logo pushes the title down. A right one stays beside it, so the title and
            // number give up 185: the widest logo, 180, and a gap of 5.
            if (left)
                y += h + 18;
            else
                logoOnRight = true;
        }
    }

    cell(title, {margin, y, width - 2 * margin - (logoOnRight ? 185 : 0), size * 1.6}, size, true, ink, Align::left);
    const QString numberLine = invoice.number.isEmpty()
                                   ? tr("Draft · not issued", "Wersja robocza · niewystawiona")
                                   : invoice.number;
    // Kept clear of a logo on the right, like the title.
    cell(numberLine, {margin, y + 39, width - 2 * margin - (logoOnRight ? 185 : 0), 19.2}, 12, false, muted,
         Align::left);
    // With a left logo y is already past it. On the right the taller of logo and text decides: a
    // height of 72 moves y by 92, a height of 30 by the minimum of 74.
    y += left ? 74 : std::max(logoHeight + 20, 74.0);

    if (invoice.isProforma()) {
        flowing(tr("Payment request only. This is not a VAT invoice.",
                   "Dokument do celów płatności. Nie jest fakturą VAT."),
                10, true, accent);
        y += 18;
    }
}

void InvoicePDFCanvas::drawLogo(Rect rect, bool backdrop, const QImage &image)
{
    if (backdrop) {
        // A light logo on transparency would vanish on the white page.
        const double x = rect.x - 7, top = rect.y - 7, w = rect.w + 14, h = rect.h + 14, r = 4;
        // Without a fresh sub-path, cairo would join the first arc to any current point by a line.
        // The joins between the arcs are wanted: they form the straight sides of the rounded box.
        cairo_new_sub_path(context);
        cairo_arc(context, x + w - r, top + r, r, -std::numbers::pi / 2, 0);
        cairo_arc(context, x + w - r, top + h - r, r, 0, std::numbers::pi / 2);
        cairo_arc(context, x + r, top + h - r, r, std::numbers::pi / 2, std::numbers::pi);
        cairo_arc(context, x + r, top + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
        cairo_close_path(context);
        cairo_set_source_rgb(context, ink.red, ink.green, ink.blue);
        cairo_fill(context);
    }

    // Every issued PDF is kept for good: embed about three pixels per point, not the original.
    const QImage embedded = PdfLogo::forEmbedding(image, QSizeF(rect.w, rect.h));
    const auto surface = cairoImage(embedded);
    if (!surface)
        return;
    // The translation, scale and source set below must not leak into later drawing.
    cairo_save(context);
    cairo_translate(context, rect.x, rect.y);
    // From here one unit is one image pixel: 360 pixels across a width of 120 give a factor of
    // 1/3. The axes are scaled separately because forEmbedding rounds each pixel count on its own.
    cairo_scale(context, rect.w / embedded.width(), rect.h / embedded.height());
    cairo_set_source_surface(context, surface.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_GOOD);
    cairo_rectangle(context, 0, 0, embedded.width(), embedded.height());
    cairo_fill(context);
    cairo_restore(context);
}

// Both columns are broken into lines before anything is drawn, then printed row by row, so they
// share y and move to a new page together.
void InvoicePDFCanvas::drawParties()
{
    // Two equal columns with a gap of 26: a width of 600 and a margin of 50 give columns of 237
    // and a buyerX of 313.
    const double column = (width - 2 * margin - 26) / 2;
    const double buyerX = margin + column + 26;
    const auto taxLabel = [this](const QString &countryCode) {
        return countryCode == QLatin1String("PL") ? QStringLiteral("NIP") : tr("Tax ID", "Numer podatkowy");
    };

    const Business &issuer = invoice.issuer;
    QStringList seller{issuer.legalName};
    if (!issuer.tradingName.isEmpty() && issuer.tradingName != issuer.legalName)
        seller << issuer.tradingName;
    seller << issuer.address << country(issuer.country) << issuer.email << issuer.phone << issuer.website;
    // Empty plain items are dropped later by the lines lambda. Labelled ones must be tested here,
    // since the label alone would make them non-empty.
    if (!issuer.registrationNumber.isEmpty())
        seller << tr("Company no.", "Numer rejestracyjny") + QStringLiteral(": ") + issuer.registrationNumber;
    if (!issuer.taxID.isEmpty())
        seller << taxLabel(issuer.country) + QStringLiteral(": ") + issuer.taxID;

    const Client &customer = invoice.customer;
    QStringList buyer{customer.name, customer.contact, customer.address, country(customer.country), customer.email};
    if (!customer.taxID.isEmpty())
        buyer << taxLabel(customer.country) + QStringLiteral(": ") + customer.taxID;

    // Row 0 is drawn semibold, so it is broken at that weight: a long name
    // broken at the regular weight would lose its last letters to the
    // column's edge. The rest of that item continues at the regular weight.
    const auto lines = [&](const QStringList &items) {
        QStringList result;
        for (const QString &item : items) {
            if (item.isEmpty())
                continue;
            QStringList wrapped = wrap(item, column, 10, false);
            // An empty result means this is the first item that has text, so its first line
            // becomes row 0.
            if (result.isEmpty() && measure(wrapped.constFirst(), 10, true) > column) {
                const QString first = wrap(item, column, 10, true).constFirst();
                QString rest = item.mid(item.indexOf(first) + first.size());
                if (!rest.isEmpty() && PdfTypesetter::isLineBreak(rest.front()))
                    rest.remove(0, 1); // the first line took its whole segment
                wrapped = QStringList{first};
                if (!rest.isEmpty())
                    wrapped << wrap(rest, column, 10, false);
            }
            result << wrapped;
        }
        return result;
    };
    const QStringList sellerLines = lines(seller);
    const QStringList buyerLines = lines(buyer);

    // The 45 covers the headings, which take 20, and a first row of 16, so the headings are not
    // left alone at the foot of a page.
    if (lacksRoom(45))
        breakPage();
    cell(tr("FROM", "SPRZEDAWCA"), {margin, y, column, 12.8}, 8, true, muted, Align::left);
    cell(tr("BILL TO", "NABYWCA"), {buyerX, y, column, 12.8}, 8, true, muted, Align::left);
    y += 20;

    const qsizetype rows = std::max(sellerLines.size(), buyerLines.size());
    for (qsizetype i = 0; i < rows; ++i) {
        if (lacksRoom(16))
            breakPage();
        if (i < sellerLines.size())
            cell(sellerLines[i], {margin, y, column, 16}, 10, i == 0, ink, Align::left);
        if (i < buyerLines.size())
            cell(buyerLines[i], {buyerX, y, column, 16}, 10, i == 0, ink, Align::left);
        y += 15;
    }
    y += 24;
}

void InvoicePDFCanvas::drawDates()
{
    QString service = date(invoice.serviceDate);
    if (invoice.serviceEndDate)
        service += QStringLiteral(" / ") + date(*invoice.serviceEndDate);
    const QString labels[3] = {tr("Issue date", "Data wystawienia"), tr("Service date", "Data wykonania usługi"),
                               tr("Payment due", "Termin płatności")};
    const QString values[3] = {date(invoice.issuedAt), service, date(invoice.dueDate)};

    const double column = (width - 2 * margin) / 3;
    // The dates are drawn without further checks, so their room is tested once, before the first
    // column.
    if (lacksRoom(66))
        breakPage();
    for (int k = 0; k < 3; ++k) {
        const double x = margin + column * k;
        cell(labels[k], {x, y, column - 8, 12.8}, 8, false, muted, Align::left);
        const QStringList valueLines = wrap(values[k], column - 8, 10, true);
        for (qsizetype j = 0; j < valueLines.size(); ++j)
            cell(valueLines[j], {x, y + 17 + 14 * double(j), column - 8, 16}, 10, true, ink, Align::left);
    }
    // The step is fixed, whatever the number of value lines. A service period wrapped to two lines
    // ends at y + 47, still inside it.
    y += 60;

    const QString separator = QStringLiteral(": ");
    if (!invoice.purchaseOrder.isEmpty()) {
        flowing(tr("Purchase order", "Numer zamówienia") + separator + invoice.purchaseOrder, 10, false);
        y += 8;
    }
    if (!invoice.project.isEmpty()) {
        flowing(tr("Project", "Projekt") + separator + invoice.project, 10, false);
        y += 8;
    }
    if (invoice.sourceProformaNumber) {
        flowing(tr("Based on pro forma", "Na podstawie proformy") + separator + *invoice.sourceProformaNumber, 9,
                false, muted);
        y += 8;
    }
    // A correction names the corrected invoice by its number, or by its formatted ID when the
    // number is empty.
    if (invoice.correctsID) {
        QString corrected =
            invoice.correctsNumber.isEmpty() ? UuidText::format(*invoice.correctsID) : invoice.correctsNumber;
        if (invoice.correctsIssueDate)
            corrected += QStringLiteral(" · ") + date(*invoice.correctsIssueDate);
        flowing(tr("Correction of invoice", "Korekta faktury") + separator + corrected, 9, false, muted);
        y += 8;
    }
}

} // namespace tavix
