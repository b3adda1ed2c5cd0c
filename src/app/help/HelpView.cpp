/*
 * Builds the help page from one static table: a heading, then a card for each topic in table
 * order. The constructor creates the cards with empty title and body labels and keeps those label
 * pairs in m_labels. retranslate() then fills them, matching pair i to topic i, and runs again
 * each time the model reports a language change. The symbols are drawn once, in the constructor,
 * as they do not depend on the language.
 */
#include "HelpView.h"

#include "model/AppModel.h"
#include "widgets/Card.h"
#include "style/Icons.h"
#include "widgets/SectionHeading.h"
#include "style/Theme.h"
#include "widgets/ScreenParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavix {

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Its titles and bodies are English keys for m_model.text(): rewording one here also
// changes the key that is looked up. The order here is the order of the cards.
const std::vector<HelpView::Topic> &HelpView::topics()
{
    static const std::vector<Topic> list{
        {"Pro formas", "doc.text.magnifyingglass",
         "Open Pro formas or choose New pro forma. Issue and share its PDF, then use Create invoice to prepare a "
         "linked invoice draft. Pro formas have a separate number series and do not enter financial totals."},
        {"Getting started", "sparkles",
         "Enter your legal company details in Settings. Add your logo and bank account, then save your first client."},
        {"Add a client", "person.badge.plus",
         "Open Clients and choose New client. Enter the billing address, currency and invoice language. These "
         "details will populate new invoices."},
        {"Create an invoice", "doc.badge.plus",
         "Choose New Invoice, select a client and add services. Check dates, currency, tax and payment details. "
         "Drafts save automatically. Issue the invoice when ready."},
        {"Reusable services", "square.stack.3d.up",
         "Save your usual services in Services. Set the description, unit, currency and price. You can also save a "
         "special price for a client."},
        {"PDF documents", "doc.richtext",
         "Open an issued invoice to save, open or print its original PDF. The issued PDF stays unchanged when your "
         "company details are edited."},
        {"Record a payment", "checkmark.circle",
         "Open an invoice and choose Record payment. Enter the amount and date. Partial payments reduce the balance. "
         "PDF export never marks an invoice paid."},
        {"Company details and bank accounts", "building.2",
         "Use Settings → My Business and Payment Details. Save your changes. Choose a default bank account for each "
         "currency."},
        {"Language", "globe",
         "Change the interface in Settings → General. Invoice language is separate and can be set on each client or "
         "invoice."},
        {"Backup and restore", "externaldrive",
         "Create a Full Backup in Backups. To restore on another computer, open the backup, enter its password if "
         "encrypted, review the contents and confirm. A safety backup protects the existing database."},
        {"Corrections and credit notes", "arrow.uturn.backward",
         "Issued invoices cannot be edited. Use the invoice context menu to create a full credit note for an unpaid "
         "invoice. Part-paid corrections require external review."},
        {"Poland and KSeF", "checkmark.shield",
         "Tavix does not submit invoices to KSeF. Where required, use a compliant external service and record the "
         "accepted reference. A PDF alone does not replace a structured KSeF invoice."},
    };
    return list;
}

HelpView::HelpView(AppModel &model, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("HelpView"));
    const ScreenParts::ScrollColumn scroll = ScreenParts::scrollColumn(this, 20, 30, 1000);
    m_scroll = scroll.area;
    QVBoxLayout *column = scroll.column;

    m_heading = new SectionHeading(QString());
    column->addWidget(m_heading);

    for (const Topic &topic : topics()) {
        auto *card = new Card(0.03, 10);
        // The cards share this name, so a lookup by name finds the group rather than one topic.
        card->setObjectName(QStringLiteral("HelpTopic"));
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(22, 22, 22, 22);
        row->setSpacing(20);

        auto *icon = new QLabel(card);
        // A fixed width lets the titles of all cards start at the same distance from the edge,
        // whatever the width of the symbol.
        icon->setFixedWidth(30);
        icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // The size is in logical pixels: at a device pixel ratio of 2 the 24 by 24 symbol is
        // rendered at 48 by 48, so it stays sharp.
        icon->setPixmap(Icons::symbol(QString::fromUtf8(topic.symbol), Theme::accent())
                            .pixmap(QSize(24, 24), devicePixelRatioF()));
        row->addWidget(icon, 0, Qt::AlignTop);

        auto *texts = new QVBoxLayout;
        texts->setSpacing(8);
        auto *title = new QLabel(card);
        title->setFont(Theme::font(Theme::Size::headline, QFont::DemiBold));
        title->setWordWrap(true);
        auto *body = new QLabel(card);
        body->setWordWrap(true);
        ScreenParts::secondary(body);
        texts->addWidget(title);
        texts->addWidget(body);
        // The stretch of 1 gives the texts the width left beside the symbol, within which they
        // wrap.
        row->addLayout(texts, 1);

        column->addWidget(card);
        // Must stay one pair per topic in table order, as retranslate() matches them by index.
        m_labels.emplace_back(title, body);
    }
    // Takes up spare height below the last card, so a tall window does not spread the cards apart.
    column->addStretch(1);

    // Needs the scroll area, the heading and the label pairs, so it comes after the loop.
    retranslate();
    connect(&m_model, &AppModel::languageChanged, this, &HelpView::retranslate);
}

void HelpView::retranslate()
{
    m_scroll->setAccessibleName(m_model.text(QStringLiteral("Help")));
    m_heading->setTitle(m_model.text(QStringLiteral("A little guidance, when you need it")));
    m_heading->setSubtitle(m_model.text(QStringLiteral("Simple steps for everyday invoicing.")));
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        m_labels[i].first->setText(m_model.text(QString::fromUtf8(topics()[i].title)));
        m_labels[i].second->setText(m_model.text(QString::fromUtf8(topics()[i].body)));
    }
}

} // namespace tavix
