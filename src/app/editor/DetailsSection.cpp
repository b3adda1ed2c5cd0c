/*
 * Edits the draft's currency, dates, service period, project and purchase order reference. Each
 * input writes straight into the draft through DraftDocument::edit(), and refresh() carries the
 * draft back into the inputs with their signals blocked, so that showing a value is not taken for
 * an edit. Whether a service period is shown is kept here in m_includeEndDate: the constructor
 * reads it from the draft and the switch changes it.
 */
#include "DetailsSection.h"

#include "model/AppModel.h"
#include "DraftDocument.h"
#include "EditorRules.h"
#include "EditorWidgets.h"
#include "widgets/FieldInput.h"
#include "Timestamp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavix {

using namespace EditorWidgets;

namespace {

// Shows the local calendar day of the value. Without the blocker, setDate() would emit dateChanged
// and the field's handler would write into the draft. A field already on that day is not set
// again.
void showDate(QDateEdit *picker, Timestamp value)
{
    const QSignalBlocker blocker(picker);
    const QDate date = Calendar::localDate(value);
    if (picker->date() != date)
        picker->setDate(date);
}

} // namespace

DetailsSection::DetailsSection(AppModel &model, DraftDocument &draft, QWidget *parent)
    : QWidget(parent), m_model(model), m_draft(draft)
{
    // Opening a draft with a service period shows the switch on and keeps its end date as stored.
    m_includeEndDate = draft.invoice().serviceEndDate.has_value();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    m_currency = new QComboBox(this);
    // Each row carries its enum value as data. Both the handler and refresh() go by that data, so
    // the order of the rows does not matter to them.
    for (const Currency currency : allCases<Currency>())
        m_currency->addItem(rawValue(currency), int(currency));
    m_issueDate = new DateField(this);
    m_serviceDate = new DateField(this);
    m_dueDate = new DateField(this);
    m_endDate = new DateField(this);
    m_currencyCaption = caption(m_currency, this);
    m_issueCaption = caption(m_issueDate, this);
    m_serviceCaption = caption(m_serviceDate, this);
    m_dueCaption = caption(m_dueDate, this);
    m_endCaption = caption(m_endDate, this);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    grid->addWidget(column(m_currencyCaption, m_currency, this), 0, 0);
    grid->addWidget(column(m_issueCaption, m_issueDate, this), 0, 1);
    grid->addWidget(column(m_serviceCaption, m_serviceDate, this), 1, 0);
    grid->addWidget(column(m_dueCaption, m_dueDate, this), 1, 1);
    layout->addLayout(grid);

    m_range = new QCheckBox(this);
    layout->addWidget(m_range);
    // Caption and field share one column widget, so hiding it takes both away and also makes
    // unsavedDate() and refusedDate() pass over the end date.
    m_endColumn = column(m_endCaption, m_endDate, this);
    m_endColumn->setMaximumWidth(260);
    layout->addWidget(m_endColumn);

    auto *texts = new QHBoxLayout;
    m_project = new QLineEdit(this);
    m_purchaseOrder = new QLineEdit(this);
    texts->addWidget(m_project);
    texts->addWidget(m_purchaseOrder);
    layout->addLayout(texts);

    connect(m_currency, &QComboBox::activated, this, [this](int index) {
        const auto currency = Currency(m_currency->itemData(index).toInt());
        // When the currency really changes, edit() also replaces the draft's bank account with one
        // in the new currency.
        m_draft.edit([&](Invoice &invoice) { invoice.currency = currency; });
    });
    // The member pointer lets one handler serve the three plain dates. Only the calendar day is
    // replaced: 5 March 14:30 with 9 March picked becomes 9 March 14:30. The end date is optional,
    // so it needs a handler of its own below.
    const auto bindDate = [this](QDateEdit *picker, Timestamp Invoice::*field) {
        connect(picker, &QDateEdit::dateChanged, this, [this, field](const QDate &date) {
            m_draft.edit([&](Invoice &invoice) { invoice.*field = EditorRules::onDate(invoice.*field, date); });
        });
    };
    bindDate(m_issueDate, &Invoice::issuedAt);
    bindDate(m_serviceDate, &Invoice::serviceDate);
    bindDate(m_dueDate, &Invoice::dueDate);
    for (DateField *field : {m_issueDate, m_serviceDate, m_dueDate, m_endDate}) {
        connect(field, &DateField::refusedChanged, this, &DetailsSection::dateFieldsChanged);
        connect(field, &DateField::editingFinished, this, &DetailsSection::dateFieldsChanged);
    }
    connect(m_endDate, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        m_draft.edit([&](Invoice &invoice) {
            // With no end date stored yet, the service date supplies the time of day.
            invoice.serviceEndDate = EditorRules::onDate(invoice.serviceEndDate.value_or(invoice.serviceDate), date);
        });
    });
    FieldInput::onChecked(m_range, this, [this](bool on) {
        // Set before the edit, because edit() announces the change before it returns and a
        // refresh() run from there reads this flag.
        m_includeEndDate = on;
        // Switching on starts from the service date; switching off forgets the end date.
        m_draft.edit([&](Invoice &invoice) {
            if (on)
                invoice.serviceEndDate = invoice.serviceDate;
            else
                invoice.serviceEndDate.reset();
        });
        // Shows or hides the end column and puts the new end date into its field.
        refresh();
    });
    FieldInput::onText(m_project, this, [this](const QString &text) {
        m_draft.edit([&](Invoice &invoice) { invoice.project = text; });
    });
    FieldInput::onText(m_purchaseOrder, this, [this](const QString &text) {
        m_draft.edit([&](Invoice &invoice) { invoice.purchaseOrder = text; });
    });

    // Comes last because it sets texts on the widgets created above.
    retranslate();
}

void DetailsSection::refresh()
{
    const Invoice &invoice = m_draft.invoice();
    {
        const QSignalBlocker blocker(m_currency);
        m_currency->setCurrentIndex(m_currency->findData(int(invoice.currency)));
    }
    showDate(m_issueDate, invoice.issuedAt);
    showDate(m_serviceDate, invoice.serviceDate);
    showDate(m_dueDate, invoice.dueDate);
    // With no end date the field holds the service date, ready for the switch. The blocker in
    // showDate() matters most here: a dateChanged would give the draft an end date the user never
    // asked for.
    showDate(m_endDate, invoice.serviceEndDate.value_or(invoice.serviceDate));
    {
        const QSignalBlocker blocker(m_range);
        m_range->setChecked(m_includeEndDate);
    }
    m_endColumn->setVisible(m_includeEndDate);
    const QSignalBlocker projectBlocker(m_project);
    showText(m_project, invoice.project);
    const QSignalBlocker orderBlocker(m_purchaseOrder);
    showText(m_purchaseOrder, invoice.purchaseOrder);
}

DateField *DetailsSection::unsavedDate(bool mark) const
{
    for (DateField *field : {m_issueDate, m_serviceDate, m_dueDate, m_endDate}) {
        // Visibility is asked relative to this section, so a hidden end column is skipped while
        // the other fields still count when the section itself is not on screen.
        if (!field->isVisibleTo(this))
            continue;
        // The search stops at the first match, so fields further down the list are not asked and a
        // call with `mark` does not go on to them.
        if (mark ? !field->holdsItsDate() : !field->showsItsDate())
            return field;
    }
    return nullptr;
}

// Asks only for marks already set, so text that is merely unfinished is not reported here as it is
// by unsavedDate().
DateField *DetailsSection::refusedDate() const
{
    for (DateField *field : {m_issueDate, m_serviceDate, m_dueDate, m_endDate})
        if (field->isVisibleTo(this) && field->isRefused())
            return field;
    return nullptr;
}

void DetailsSection::retranslate()
{
    captionText(m_currencyCaption, m_model.text(QStringLiteral("Currency")));
    captionText(m_issueCaption, m_model.text(QStringLiteral("Issue date")));
    captionText(m_serviceCaption, m_model.text(QStringLiteral("Service date")));
    captionText(m_dueCaption, m_model.text(QStringLiteral("Due date")));
    captionText(m_endCaption, m_model.text(QStringLiteral("Service end date")));
    m_range->setText(m_model.text(QStringLiteral("Service date range")));
    for (DateField *field : {m_issueDate, m_serviceDate, m_dueDate, m_endDate})
        field->setLanguage(m_model.language());
    name(m_project, m_model.text(QStringLiteral("Project")));
    name(m_purchaseOrder, m_model.text(QStringLiteral("Purchase order reference")));
}

} // namespace tavix
