#include "ItemsSection.h"

#include "access/Accessibility.h"
#include "model/AppModel.h"
#include "widgets/Buttons.h"
#include "DraftDocument.h"
#include "EditorRules.h"
#include "EditorWidgets.h"
#include "access/Focus.h"
#include "style/Icons.h"
#include "InvoiceLineEditor.h"
#include "Money.h"
#include "style/Motion.h"
#include "style/Theme.h"
#include "widgets/SectionHeading.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavix {

using namespace EditorWidgets;

namespace {

const char quickAddStyle[] = R"(
QPushButton#QuickAddRow { background: rgba(255,255,255,0.04); border: none; border-radius: 6px;
                          padding: 8px; text-align: left; }
QPushButton#QuickAddRow:hover { background: rgba(255,255,255,0.08); }
QPushButton#QuickAddRow:focus { background: rgba(255,255,255,0.10); border: 2px solid %1; }
QLineEdit#LineTitle { background: transparent; border: 2px solid transparent; border-radius: 4px; }
QLineEdit#LineTitle:focus { border-color: %1; }
)";

// A quick-add row: the service's name at the leading edge, its price at the trailing one.
QPushButton *quickAddRow(const Service &service, const QString &price, QWidget *parent)
{
    auto *row = new QPushButton(parent);
    row->setObjectName(QStringLiteral("QuickAddRow"));
    row->setAccessibleName(service.name + QStringLiteral(", ") + price);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 8, 8, 8);
    auto *name = new QLabel(service.name, row);
    auto *amount = new QLabel(price, row);
    for (QLabel *label : {name, amount}) {
        label->setTextFormat(Qt::PlainText);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    layout->addWidget(name, 1);
    layout->addWidget(amount);
    row->setMinimumHeight(name->sizeHint().height() + 16);
    return row;
}

} // namespace

ItemsSection::ItemsSection(AppModel &model, DraftDocument &draft, QWidget *parent)
    : QWidget(parent), m_model(model), m_draft(draft)
{
    setStyleSheet(QString::fromLatin1(quickAddStyle).arg(Theme::focusRing().name()));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    m_heading = new SectionHeading(QString(), QString(), this);
    layout->addWidget(m_heading);

    auto *row = new QHBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setClearButtonEnabled(true);
    // Push buttons with a menu: unlike tool buttons they leave room for the
    // drop arrow beside the label instead of drawing it over the last letter.
    m_addService = new QPushButton(this);
    m_addService->setIcon(Icons::symbol(QStringLiteral("plus")));
    m_addService->setAutoDefault(false);
    m_serviceMenu = new QMenu(m_addService);
    m_addService->setMenu(m_serviceMenu);
    m_custom = new QPushButton(this);
    row->addWidget(m_search, 1);
    row->addWidget(m_addService);
    row->addWidget(m_custom);
    layout->addLayout(row);

    m_quickAdd = new QWidget(this);
    m_quickAddLayout = new QVBoxLayout(m_quickAdd);
    m_quickAddLayout->setContentsMargins(0, 0, 0, 0);
    m_quickAddLayout->setSpacing(6);
    layout->addWidget(m_quickAdd);

    m_recent = new QPushButton(this);
    m_recent->setAutoDefault(false);
    m_recentMenu = new QMenu(m_recent);
    m_recent->setMenu(m_recentMenu);
    layout->addWidget(m_recent, 0, Qt::AlignLeft);

    m_cardLayout = new QVBoxLayout;
    m_cardLayout->setContentsMargins(0, 0, 0, 0);
    m_cardLayout->setSpacing(14);
    layout->addLayout(m_cardLayout);

    m_hint = new QLabel(this);
    secondary(m_hint);
    m_hint->setContentsMargins(0, 22, 0, 22);
    layout->addWidget(m_hint);

    connect(m_search, &QLineEdit::textChanged, this, &ItemsSection::refreshOffers);
    // The menus are filled as they open, from the data and the draft of that moment.
    connect(m_serviceMenu, &QMenu::aboutToShow, this, &ItemsSection::fillServiceMenu);
    connect(m_recentMenu, &QMenu::aboutToShow, this, &ItemsSection::fillRecentMenu);
    connect(m_custom, &QPushButton::clicked, this,
            [this] { m_draft.edit([](Invoice &invoice) { invoice.lines.push_back(InvoiceLine()); }); });

    retranslate();
}

void ItemsSection::refresh()
{
    refreshOffers();
    refreshCards();
}

void ItemsSection::fillServiceMenu()
{
    // Every suggestion with its catalogue price in the English form.
    m_serviceMenu->clear();
    const auto services = EditorRules::suggestedServices(m_model.data(), m_draft.invoice(), m_search->text());
    for (const Service &service : services) {
        const QString label = service.name + QStringLiteral(" \u00B7 ")
                              + Money::format(service.price, service.currency, Language::en);
        QAction *action = m_serviceMenu->addAction(label);
        connect(action, &QAction::triggered, this, [this, service] { m_draft.add(service); });
    }
}

void ItemsSection::fillRecentMenu()
{
    m_recentMenu->clear();
    for (const InvoiceLine &line : EditorRules::recentItems(m_model.data(), m_draft.invoice())) {
        QAction *action = m_recentMenu->addAction(line.title);
        connect(action, &QAction::triggered, this, [this, line] { m_draft.addCopy(line); });
    }
}

void ItemsSection::refreshOffers()
{
    const Invoice &invoice = m_draft.invoice();

    // Quick-add rows: the first few suggestions, only while something is typed.
    // A row may be the one being clicked, so it goes later.
    for (QPushButton *row : std::as_const(m_rows)) {
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    if (!m_search->text().isEmpty()) {
        const auto services = EditorRules::suggestedServices(m_model.data(), invoice, m_search->text());
        const int shown = std::min<int>(int(services.size()), EditorRules::quickAddLimit);
        for (int i = 0; i < shown; ++i) {
            const Service &service = services[std::size_t(i)];
            QPushButton *row = quickAddRow(
                service, Money::format(service.price, service.currency, m_model.language()), m_quickAdd);
            connect(row, &QPushButton::clicked, this, [this, service] {
                m_draft.add(service);
                m_search->clear(); // hides the rows
            });
            m_quickAddLayout->addWidget(row);
            m_rows.append(row);
        }
    }
    m_quickAdd->setVisible(!m_rows.isEmpty());
    m_recent->setVisible(!EditorRules::recentItems(m_model.data(), invoice).empty());
    if (!m_rows.isEmpty())
        Focus::followLayout(this); // new rows would come last in the Tab order
}

void ItemsSection::refreshCards()
{
    const Invoice &invoice = m_draft.invoice();
    QHash<QUuid, qsizetype> position; // of each line in the draft
    for (std::size_t i = 0; i < invoice.lines.size(); ++i)
        position.insert(invoice.lines[i].id, qsizetype(i));
    // A card stays while its line stays, so typing in a card never loses its
    // focus; a line that went takes its card away and a new line brings one,
    // each with a short transition. Another currency (the price caption) or
    // another order of the lines builds every card anew, at once.
    const bool rebuild = !keptCardsFit(invoice.currency, position);
    QHash<QUuid, InvoiceLineEditor *> kept;
    for (InvoiceLineEditor *card : std::as_const(m_cards)) {
        if (rebuild || !position.contains(card->lineID()))
            dropCard(card, !rebuild);
        else
            kept.insert(card->lineID(), card);
    }
    m_cards.clear();
    bool added = false;
    int place = 0; // the layout position after the previous line's card
    for (const InvoiceLine &line : invoice.lines) {
        InvoiceLineEditor *card = kept.value(line.id);
        if (!card) {
            card = new InvoiceLineEditor(m_model, m_draft, line.id, invoice.currency, this);
            m_cardLayout->insertWidget(place, card);
            added = true;
            if (!rebuild)
                Motion::appear(card, addMilliseconds, QEasingCurve::InOutQuad);
        }
        card->refresh(line);
        place = m_cardLayout->indexOf(card) + 1;
        m_cards.append(card);
    }
    showHint(invoice.lines.empty(), !rebuild);
    // A new card would come last in the Tab order, after the preview.
    if (added)
        Focus::followLayout(this);
}

void ItemsSection::showHint(bool shown, bool animated)
{
    // The hint makes room for the first card, and comes back as the last one goes.
    if (shown == !m_hint->isHidden())
        return;
    if (animated && !shown)
        Motion::disappear(m_hint, addMilliseconds, QEasingCurve::InOutQuad);
    m_hint->setVisible(shown);
    if (animated && shown)
        Motion::appear(m_hint, removeMilliseconds, QEasingCurve::OutQuad);
}

bool ItemsSection::keptCardsFit(Currency currency, const QHash<QUuid, qsizetype> &position) const
{
    qsizetype next = 0; // the cards whose lines remain must come in the lines' order
    for (const InvoiceLineEditor *card : m_cards) {
        const qsizetype at = position.value(card->lineID(), -1);
        if (card->currency() != currency || (at >= 0 && at < next))
            return false;
        if (at >= 0)
            next = at + 1;
    }
    return true;
}

void ItemsSection::dropCard(InvoiceLineEditor *card, bool animated)
{
    if (animated)
        Motion::disappear(card, removeMilliseconds, QEasingCurve::OutQuad);
    card->hide(); // it may be the card whose remove button was pressed
    card->deleteLater();
}

void ItemsSection::retranslate()
{
    m_heading->setTitle(m_model.text(QStringLiteral("The work")));
    m_heading->setSubtitle(m_model.text(QStringLiteral("Add a saved service or create a custom item.")));
    name(m_search, m_model.text(QStringLiteral("Find a service")));
    Accessibility::nameClearButton(m_search, m_model.text(QStringLiteral("Clear search")));
    m_addService->setText(m_model.text(QStringLiteral("Add service")));
    m_addService->setAccessibleName(m_model.text(QStringLiteral("Add service")));
    Buttons::iconOnly(m_custom, QStringLiteral("plus.square"), m_model.text(QStringLiteral("Custom item")));
    m_recent->setText(m_model.text(QStringLiteral("Previously invoiced items")));
    m_recent->setAccessibleName(m_model.text(QStringLiteral("Previously invoiced items")));
    m_hint->setText(m_model.text(QStringLiteral("Your services will appear here.")));
    for (InvoiceLineEditor *card : std::as_const(m_cards))
        card->retranslate();
    refreshOffers(); // the quick-add prices follow the interface language
}

} // namespace tavix
