/*
 * Lets the user choose whom the draft is addressed to and shows that customer's details. A choice
 * in the picker goes to the draft first; refresh() then reads the draft back into the picker and
 * the card. Row 0 of the picker is the prompt and carries no identifier, and the clients follow
 * from row 1. The constructor ends with retranslate(), which creates row 0, and refresh() counts
 * on that row being there.
 */
#include "CustomerSection.h"

#include "access/Accessibility.h"
#include "model/AppModel.h"
#include "widgets/Buttons.h"
#include "widgets/Card.h"
#include "DraftDocument.h"
#include "EditorWidgets.h"
#include "style/Motion.h"
#include "widgets/SectionHeading.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavix {

using namespace EditorWidgets;

CustomerSection::CustomerSection(AppModel &model, DraftDocument &draft, QWidget *parent)
    : QWidget(parent), m_model(model), m_draft(draft)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_heading = new SectionHeading(QString(), QString(), this);
    layout->addWidget(m_heading);

    auto *row = new QHBoxLayout;
    m_picker = new QComboBox(this);
    m_picker->setMinimumWidth(260);
    m_newClient = new QPushButton(this);
    row->addWidget(m_picker, 1);
    row->addWidget(m_newClient);
    layout->addLayout(row);

    m_card = new Card(0.04, 10, this);
    auto *cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(14, 14, 14, 14);
    cardLayout->setSpacing(5);
    m_name = new QLabel(m_card);
    scaleFont(m_name, 1.0, QFont::Medium);
    m_address = new QLabel(m_card);
    secondary(m_address);
    m_taxID = new QLabel(m_card);
    secondary(m_taxID);
    scaleFont(m_taxID, 0.85);
    for (QLabel *label : {m_name, m_address, m_taxID}) {
        // Left to detect the format itself, a QLabel would draw a client name such as "<b>A</b>"
        // as markup instead of showing it as typed.
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        cardLayout->addWidget(label);
    }
    layout->addWidget(m_card);

    // activated is sent only for a choice the user makes, so the setCurrentIndex() in refresh()
    // cannot lead back here.
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_picker->itemData(index);
        m_draft.selectClient(id.isNull() ? std::nullopt : std::optional<QUuid>(id.toUuid()));
        refresh(); // "Select a client" changes nothing: show the draft's client again
    });
    connect(m_newClient, &QPushButton::clicked, this, &CustomerSection::newClientRequested);

    retranslate();
}

void CustomerSection::refresh()
{
    const Invoice &invoice = m_draft.invoice();
    const QSignalBlocker blocker(m_picker);
    // The options follow the stored clients; rebuilt only when they differ.
    QList<QPair<QString, QUuid>> options;
    for (const Client &client : m_model.data().clients)
        if (!client.archived)
            options.append({client.name, client.id});
    // The extra one is the prompt: two active clients need three rows. Names are compared as well
    // as identifiers, so a renamed or moved client also rebuilds the list.
    bool same = m_picker->count() == options.size() + 1;
    for (qsizetype i = 0; same && i < options.size(); ++i)
        same = m_picker->itemText(int(i) + 1) == options[i].first
               && m_picker->itemData(int(i) + 1).toUuid() == options[i].second;
    if (!same) {
        while (m_picker->count() > 1)
            m_picker->removeItem(1);
        for (const auto &[name, id] : options)
            m_picker->addItem(name, id);
    }
    // A client without an option (archived) shows an empty picker.
    m_picker->setCurrentIndex(invoice.clientID ? m_picker->findData(*invoice.clientID) : 0);

    // Another customer fades the card in; the card fades out when there is none.
    const Client &customer = invoice.customer;
    const bool shown = !customer.name.isEmpty();
    // Has to be worked out before the labels are overwritten, because their old texts are the only
    // record of the customer shown last. A refresh after an unrelated edit finds them equal and
    // does not fade again.
    const bool changed = m_name->text() != customer.name || m_address->text() != customer.address
                         || m_taxID->text() != customer.taxID;
    // Runs before the card is hidden and its labels are emptied, so the old customer is still on
    // it when the fade begins.
    if (!shown && !m_card->isHidden())
        Motion::disappear(m_card, clientMilliseconds, QEasingCurve::InOutQuad);
    m_card->setVisible(shown);
    m_name->setText(customer.name);
    m_address->setText(customer.address);
    m_taxID->setText(customer.taxID);
    if (shown && changed)
        Motion::fadeIn(m_card, clientMilliseconds, QEasingCurve::InOutQuad);
}

void CustomerSection::retranslate()
{
    m_heading->setTitle(m_model.text(QStringLiteral("Who is this for?")));
    const QSignalBlocker blocker(m_picker);
    // Only the first call adds the prompt row; later ones change its text in place, which keeps
    // the client rows and the selection.
    if (m_picker->count() == 0)
        m_picker->addItem(QString());
    m_picker->setItemText(0, m_model.text(QStringLiteral("Select a client")));
    Accessibility::label(m_picker, m_model.text(QStringLiteral("Client")));
    Buttons::iconOnly(m_newClient, QStringLiteral("plus"), m_model.text(QStringLiteral("New client")));
}

} // namespace tavix
