#include "InvoiceLineEditor.h"

#include "access/Accessibility.h"
#include "model/AppModel.h"
#include "widgets/Buttons.h"
#include "widgets/DecimalInput.h"
#include "DraftDocument.h"
#include "EditorWidgets.h"
#include "widgets/FieldInput.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace tavix {

using namespace EditorWidgets;

namespace {

// A decimal input shows a value from the draft only when it differs from
// what the field already holds, so an unreadable text being typed (-1) is
// never rewritten. False when the field keeps a value the user is typing
// instead (DecimalInput): then the draft is to take the field's value.
bool showValue(DecimalInput *input, const Decimal &value)
{
    if (input->value() == value && !(input->value().isNaN() || value.isNaN()))
        return true;
    const QSignalBlocker blocker(input);
    input->setValue(value);
    return input->value() == value || value.isNaN();
}

} // namespace

InvoiceLineEditor::InvoiceLineEditor(AppModel &model, DraftDocument &draft, const QUuid &lineID, Currency currency,
                                     QWidget *parent)
    : Card(0.045, 10, parent), m_model(model), m_draft(draft), m_lineID(lineID), m_currency(currency)
{
    setObjectName(QStringLiteral("InvoiceLineEditor"));
    // The fields in reading order, row by row; the Remove button, beside the
    // title, is laid out last, so Tab (which follows the layout) goes from
    // the title to the description and reaches the button only after the
    // last field: a space typed after Tab never removes the item.
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->setVerticalSpacing(10);
    layout->setColumnStretch(0, 1);

    // Title row.
    m_title = new QLineEdit(this);
    // Title and description are plain, borderless fields on the card; the
    // items' style sheet rings the title while it has the keyboard.
    m_title->setObjectName(QStringLiteral("LineTitle"));
    m_title->setFrame(false);
    QPalette plain = m_title->palette();
    plain.setColor(QPalette::Base, Qt::transparent);
    m_title->setPalette(plain);
    scaleFont(m_title, 1.0, QFont::Medium);
    layout->addWidget(m_title, 0, 0);

    m_details = new GrowingTextEdit(1, 5, this);
    m_details->setFrameShape(QFrame::NoFrame);
    m_details->setPalette(plain);
    // With some desktop fonts a one-line field shows scroll arrows beside its
    // only line; past five lines the caret and the wheel still scroll it.
    m_details->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_details, 1, 0, 1, 2);

    // Figures row: quantity, unit, price, discount.
    auto *figures = new QHBoxLayout;
    m_quantity = new DecimalInput(QString(), Decimal(), this);
    m_unit = new QLineEdit(this);
    m_price = new DecimalInput(QString(), Decimal(), this);
    m_discount = new DecimalInput(QString(), Decimal(), this);
    m_quantityCaption = caption(m_quantity, this);
    m_unitCaption = caption(m_unit, this);
    m_priceCaption = caption(m_price, this);
    m_discountCaption = caption(m_discount, this);
    QWidget *quantityColumn = column(m_quantityCaption, m_quantity, this);
    QWidget *unitColumn = column(m_unitCaption, m_unit, this);
    QWidget *priceColumn = column(m_priceCaption, m_price, this);
    QWidget *discountColumn = column(m_discountCaption, m_discount, this);
    quantityColumn->setFixedWidth(80);
    unitColumn->setFixedWidth(85);
    discountColumn->setFixedWidth(80);
    figures->addWidget(quantityColumn);
    figures->addWidget(unitColumn);
    figures->addWidget(priceColumn, 1);
    figures->addWidget(discountColumn);
    layout->addLayout(figures, 2, 0, 1, 2);

    // Tax row.
    auto *taxRow = new QHBoxLayout;
    m_tax = new QComboBox(this);
    for (const TaxTreatment treatment : allCases<TaxTreatment>())
        m_tax->addItem(QString(), int(treatment));
    m_rateBox = new QWidget(this);
    auto *rateLayout = new QHBoxLayout(m_rateBox);
    rateLayout->setContentsMargins(0, 0, 0, 0);
    m_taxRate = new DecimalInput(QString(), Decimal(), m_rateBox);
    m_taxRate->setFixedWidth(70);
    rateLayout->addWidget(m_taxRate);
    rateLayout->addWidget(new QLabel(QStringLiteral("%"), m_rateBox));
    taxRow->addWidget(m_tax);
    taxRow->addWidget(m_rateBox);
    taxRow->addStretch(1);
    layout->addLayout(taxRow, 3, 0, 1, 2);

    m_remove = new QPushButton(this);
    Buttons::destructive(m_remove);
    layout->addWidget(m_remove, 0, 1);

    FieldInput::onText(m_title, this, [this](const QString &text) {
        editLine([&](InvoiceLine &line) { line.title = text; });
    });
    connect(m_details, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_details->toPlainText();
        editLine([&](InvoiceLine &line) { line.details = text; });
    });
    FieldInput::onText(m_unit, this, [this](const QString &text) {
        editLine([&](InvoiceLine &line) { line.unit = text; });
    });
    connect(m_quantity, &DecimalInput::valueChanged, this, [this](const Decimal &value) {
        editLine([&](InvoiceLine &line) { line.quantity = value; });
    });
    connect(m_price, &DecimalInput::valueChanged, this, [this](const Decimal &value) {
        editLine([&](InvoiceLine &line) { line.unitPrice = value; });
    });
    connect(m_discount, &DecimalInput::valueChanged, this, [this](const Decimal &value) {
        editLine([&](InvoiceLine &line) { line.discountPercent = value; });
    });
    connect(m_taxRate, &DecimalInput::valueChanged, this, [this](const Decimal &value) {
        editLine([&](InvoiceLine &line) { line.taxRate = value; });
    });
    connect(m_tax, &QComboBox::activated, this, [this](int index) {
        const auto treatment = TaxTreatment(m_tax->itemData(index).toInt());
        editLine([&](InvoiceLine &line) { line.tax = treatment; });
    });
    connect(m_remove, &QPushButton::clicked, this, [this] { m_draft.removeLine(m_lineID); });

    retranslate();
}

void InvoiceLineEditor::editLine(const std::function<void(InvoiceLine &)> &change)
{
    m_draft.edit([&](Invoice &draft) {
        for (InvoiceLine &line : draft.lines)
            if (line.id == m_lineID)
                change(line);
    });
}

void InvoiceLineEditor::keepTypedValues()
{
    editLine([this](InvoiceLine &line) {
        line.quantity = m_quantity->value();
        line.unitPrice = m_price->value();
        line.discountPercent = m_discount->value();
        line.taxRate = m_taxRate->value();
    });
}

void InvoiceLineEditor::refresh(const InvoiceLine &line)
{
    {
        const QSignalBlocker titleBlocker(m_title);
        showText(m_title, line.title);
        const QSignalBlocker detailsBlocker(m_details);
        m_details->showText(line.details);
        const QSignalBlocker unitBlocker(m_unit);
        showText(m_unit, line.unit);
    }
    bool shown = showValue(m_quantity, line.quantity);
    shown = showValue(m_price, line.unitPrice) && shown;
    shown = showValue(m_discount, line.discountPercent) && shown;
    shown = showValue(m_taxRate, line.taxRate) && shown;
    // A field the user is typing in kept the typed value over the draft's:
    // the line takes it back, so that the draft holds what the card shows.
    // Queued, because the draft announces the change to the very sections
    // that are showing it now: it runs once this showing is over.
    if (!shown)
        QMetaObject::invokeMethod(this, &InvoiceLineEditor::keepTypedValues, Qt::QueuedConnection);
    const QSignalBlocker taxBlocker(m_tax);
    m_tax->setCurrentIndex(m_tax->findData(int(line.tax)));
    m_rateBox->setVisible(line.tax == TaxTreatment::standard);
}

void InvoiceLineEditor::retranslate()
{
    name(m_title, m_model.text(QStringLiteral("Service name")));
    name(m_details, m_model.text(QStringLiteral("Description")));
    Buttons::iconOnly(m_remove, QStringLiteral("minus.circle"), m_model.text(QStringLiteral("Remove item")));
    m_quantityCaption->setText(m_model.text(QStringLiteral("Quantity")));
    m_unitCaption->setText(m_model.text(QStringLiteral("Unit")));
    m_priceCaption->setText(rawValue(m_currency));
    m_discountCaption->setText(m_model.text(QStringLiteral("Discount %")));
    // The fields name themselves: a caption reads the same, the price's is the currency code.
    name(m_unit, m_model.text(QStringLiteral("Unit")));
    name(m_quantity, m_model.text(QStringLiteral("Quantity")));
    name(m_price, m_model.text(QStringLiteral("Unit price")));
    name(m_discount, m_model.text(QStringLiteral("Discount %")));
    name(m_taxRate, m_model.text(QStringLiteral("Tax %")));
    Accessibility::label(m_tax, m_model.text(QStringLiteral("Tax treatment")));
    for (int i = 0; i < m_tax->count(); ++i)
        m_tax->setItemText(i, m_model.text(rawValue(TaxTreatment(m_tax->itemData(i).toInt()))));
}

} // namespace tavix
