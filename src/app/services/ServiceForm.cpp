/*
 * Edits one service through a working copy, m_edit, that sits between the widgets and the store.
 * User input travels from a widget's signal through Records::edit into the copy; a data change
 * travels the other way, through followStore, which merges stored values into the copy and then
 * shows them. refresh derives from that state what is enabled or visible, and rebuildPriceList
 * redraws the client rows from the copy's price map. save hands a snapshot of the copy to the
 * model, which runs the write, and asks for the sheet to close only if nothing was typed after it
 * started.
 */
#include "services/ServiceForm.h"

#include "model/AppModel.h"
#include "widgets/Buttons.h"
#include "widgets/DecimalInput.h"
#include "widgets/FieldInput.h"
#include "access/Focus.h"
#include "Money.h"
#include "widgets/Sheet.h"
#include "Store.h"
#include "TavError.h"
#include "UuidText.h"
#include "widgets/GrowingTextEdit.h"
#include "widgets/SheetForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavix {

namespace {

// The combo boxes are filled in the order of these arrays, so a row index turns into a value by
// plain indexing and back through position. Filling a box in another order would store the wrong
// value.
constexpr auto currencies = allCases<Currency>();
constexpr auto treatments = allCases<TaxTreatment>();

const QString removedNotice = QStringLiteral("This service is no longer stored: it was removed while this form was "
                                             "open. Save adds it again as shown here.");

// A value missing from the array gives N, not -1: with three cases a miss returns 3, one past the
// last row.
template<class E, std::size_t N>
int position(const std::array<E, N> &cases, E value)
{
    return int(std::find(cases.begin(), cases.end(), value) - cases.begin());
}

} // namespace

// Widgets are created and filled before the connections are made, so filling them here records no
// edit. The calls at the end complete the form: retranslate supplies the texts left empty until
// then and builds the price rows, and refresh sets the first enabled and visible state.
ServiceForm::ServiceForm(AppModel &model, const Service &service, QWidget *parent)
    : QWidget(parent), m_model(model), m_edit(service)
{
    setObjectName(QStringLiteral("ServiceForm"));

    SheetForm form(this);
    m_title = form.title();
    m_cancel = form.cancelButton();
    m_save = form.saveButton();
    m_notice = form.addNotice();

    // retranslate names the headers by position, so they must be appended in the order of its
    // sections array, and a further section needs a further text there.
    m_sectionHeaders.append(form.addSection());
    m_name = form.addLineEdit(QStringLiteral("name"), m_labels, "Service name", m_edit.record.name);
    m_details = form.addTextEdit(QStringLiteral("details"), m_labels, "Description", m_edit.record.details, 3, 5);
    m_category = form.addLineEdit(QStringLiteral("category"), m_labels, "Category", m_edit.record.category);
    m_unit = form.addLineEdit(QStringLiteral("unit"), m_labels, "Unit", m_edit.record.unit);
    m_price = new DecimalInput(QString(), m_edit.record.price);
    m_price->setObjectName(QStringLiteral("price"));
    form.addLabelled(m_price, m_labels, "Unit price");
    m_currency = form.addComboBox(QStringLiteral("currency"), m_labels, "Currency");
    for (const Currency currency : currencies)
        m_currency->addItem(rawValue(currency));
    m_currency->setCurrentIndex(position(currencies, m_edit.record.currency));
    m_tax = form.addComboBox(QStringLiteral("tax"), m_labels, "Tax treatment");
    // The rows are added without text because retranslate fills it in by language. They have to
    // exist already, or setCurrentIndex below would have no row to select.
    for (std::size_t i = 0; i < treatments.size(); ++i)
        m_tax->addItem(QString());
    m_tax->setCurrentIndex(position(treatments, m_edit.record.tax));
    m_taxRate = new DecimalInput(QString(), m_edit.record.taxRate);
    m_taxRate->setObjectName(QStringLiteral("taxRate"));
    form.addLabelled(m_taxRate, m_labels, "Tax %");
    m_archived = form.addCheckBox(QStringLiteral("archived"), m_edit.record.archived);

    m_sectionHeaders.append(form.addSection());
    m_client = form.addComboBox(QStringLiteral("priceClient"), m_labels, "Client");
    // This input feeds m_specialPrice, not the record: a typed amount joins the service only
    // through saveClientPrice.
    m_clientPrice = new DecimalInput(QString(), m_specialPrice);
    m_clientPrice->setObjectName(QStringLiteral("specialPrice"));
    form.addLabelled(m_clientPrice, m_labels, "Unit price");
    m_saveClientPrice = new QPushButton;
    m_saveClientPrice->setObjectName(QStringLiteral("saveClientPrice"));
    form.addRow(m_saveClientPrice);
    // The rows get a container of their own, so rebuildPriceList can empty its layout without
    // touching the form's other rows.
    m_priceList = new QWidget;
    m_priceList->setObjectName(QStringLiteral("clientPrices"));
    m_priceRows = new QVBoxLayout(m_priceList);
    m_priceRows->setContentsMargins(0, 0, 0, 0);
    m_priceRows->setSpacing(4);
    form.addRow(m_priceList);
    form.finish();

    // Makes the handler for one text field from its member pointer. The handler copies that
    // pointer because it outlives the constructor, and it calls refresh because Save depends on
    // the name.
    auto edited = [this](QString Service::*field) {
        return [this, field](const QString &text) {
            Records::edit(m_edit, field, text);
            refresh();
        };
    };
    FieldInput::onText(m_name, this, edited(&Service::name));
    FieldInput::onText(m_category, this, edited(&Service::category));
    FieldInput::onText(m_unit, this, edited(&Service::unit));
    // Showing a stored value writes what the copy already holds: no edit.
    connect(m_details, &QPlainTextEdit::textChanged, this,
            [this] { Records::edit(m_edit, &Service::details, m_details->toPlainText()); });
    connect(m_price, &DecimalInput::valueChanged, this,
            [this](const Decimal &value) { Records::edit(m_edit, &Service::price, value); });
    connect(m_taxRate, &DecimalInput::valueChanged, this,
            [this](const Decimal &value) { Records::edit(m_edit, &Service::taxRate, value); });
    // activated is emitted for a user's choice only, not for setCurrentIndex, so a value shown
    // from the store is not recorded as an edit.
    connect(m_currency, &QComboBox::activated, this, [this](int index) {
        Records::edit(m_edit, &Service::currency, currencies.at(std::size_t(index)));
        rebuildPriceList(); // the same numbers, now in the new currency
    });
    connect(m_tax, &QComboBox::activated, this, [this](int index) {
        Records::edit(m_edit, &Service::tax, treatments.at(std::size_t(index)));
        refresh();
    });
    connect(m_archived, &QCheckBox::toggled, this, [this](bool on) { Records::edit(m_edit, &Service::archived, on); });
    connect(m_client, &QComboBox::activated, this, [this](int index) {
        const QUuid id = m_client->itemData(index).toUuid();
        // The "Select a client" row carries a null id. Mapping it to nullopt lets the other
        // methods test just the optional.
        m_priceClient = id.isNull() ? std::nullopt : std::optional<QUuid>(id);
        refresh();
    });
    connect(m_clientPrice, &DecimalInput::valueChanged, this, [this](const Decimal &value) {
        m_specialPrice = value;
        refresh();
    });
    connect(m_saveClientPrice, &QPushButton::clicked, this, &ServiceForm::saveClientPrice);
    connect(m_cancel, &QPushButton::clicked, this, &ServiceForm::closeRequested);
    connect(m_save, &QPushButton::clicked, this, &ServiceForm::save);
    // Save is disabled while a change of this service runs; this signal is what brings it back
    // when the change ends.
    connect(&m_model, &AppModel::changesRunningChanged, this, &ServiceForm::refresh);
    connect(&m_model, &AppModel::dataChanged, this, &ServiceForm::followStore);
    connect(&m_model, &AppModel::languageChanged, this, &ServiceForm::retranslate);

    // False when the loaded data does not hold this service. save passes the flag to
    // Records::toSave, which works out from it and the stored list what to write.
    m_stored = Records::find(m_model.data().services, m_edit.record.id) != nullptr;
    fillClientPicker();
    retranslate();
    refresh();
}

// The widgets are rewritten only when the merge reports a change. The picker and the price rows
// are rebuilt in any case, since a client may have been renamed or archived while this service
// stayed the same.
void ServiceForm::followStore()
{
    // The form may have been opened from data that did not yet hold a change
    // of this service, or the service changed since (a restore): every field
    // and client price the user has not edited takes the stored value.
    if (Records::follow(m_model.data().services, m_edit, m_stored, m_removed))
        showRecord();
    fillClientPicker();
    rebuildPriceList();
    refresh();
}

void ServiceForm::showRecord()
{
    const Service &service = m_edit.record;
    FieldInput::show(m_name, service.name);
    // setPlainText resets the cursor and the undo history even for equal text, so an unchanged
    // description is left alone.
    if (m_details->toPlainText() != service.details)
        m_details->setPlainText(service.details);
    FieldInput::show(m_category, service.category);
    FieldInput::show(m_unit, service.unit);
    if (!(m_price->value() == service.price))
        m_price->setValue(service.price);
    // These calls do not trigger the activated handlers, so the amounts are not redrawn in a new
    // currency here; followStore rebuilds them afterwards.
    m_currency->setCurrentIndex(position(currencies, service.currency));
    m_tax->setCurrentIndex(position(treatments, service.tax));
    if (!(m_taxRate->value() == service.taxRate))
        m_taxRate->setValue(service.taxRate);
    FieldInput::show(m_archived, service.archived);
}

void ServiceForm::fillClientPicker()
{
    // "Select a client", then the active clients in stored order, unsorted.
    m_client->clear();
    m_client->addItem(m_model.text(QStringLiteral("Select a client")), QUuid());
    for (const Client &client : m_model.data().clients)
        if (!client.archived)
            m_client->addItem(client.name, client.id);
    // clear() dropped the selection, so it is found again by id, as positions shift when clients
    // come or go. With the prompt in row 0, the second active client is row 2; findData returns -1
    // for an id not listed, which becomes row 0.
    int index = 0;
    if (m_priceClient)
        index = std::max(0, m_client->findData(*m_priceClient));
    m_client->setCurrentIndex(index);
}

// Changes no data, only what the widgets allow and show, so it can be called after any change and
// as often as needed.
void ServiceForm::refresh()
{
    Focus::setEnabled(m_save, SheetForm::isFilledIn(m_edit.record.name) && !m_model.changeRunning(changeKey()));
    m_notice->setVisible(m_removed);
    const bool standard = m_edit.record.tax == TaxTreatment::standard;
    // The layout hides the whole row, label included, which hiding the input alone would not do.
    // The rate stays in the record while hidden, so switching the treatment back shows the same
    // number.
    if (auto *layout = qobject_cast<QFormLayout *>(m_taxRate->parentWidget()->layout()))
        layout->setRowVisible(m_taxRate, standard);
    m_saveClientPrice->setEnabled(m_priceClient && !m_specialPrice.isNaN() && !m_specialPrice.isNegative());
}

bool ServiceForm::taxRateShown() const
{
    // isHidden reports the row's own state. isVisible would also be false whenever the sheet
    // around it is not on screen.
    return !m_taxRate->isHidden();
}

// Enters the price in the working copy only; the store sees it with the next save. A client has
// one price: entering 40 and then 45 leaves a single row with 45. The key must come from
// UuidText::format, since rebuildPriceList matches clients to keys by that text.
void ServiceForm::saveClientPrice()
{
    if (!m_priceClient)
        return;
    std::map<QString, Decimal> prices = m_edit.record.clientPrices;
    prices[UuidText::format(*m_priceClient)] = m_specialPrice;
    Records::editEntries(m_edit, &Service::clientPrices, std::move(prices));
    rebuildPriceList();
}

// Throws away every row and builds new ones from the copy, so it has to run after any change to
// the prices, the currency, the clients or the language.
void ServiceForm::rebuildPriceList()
{
    // takeAt hands over the layout item but not the widget in it, so the two are disposed of
    // separately. Hiding the row first takes it off the screen before the deferred deletion
    // happens.
    while (QLayoutItem *item = m_priceRows->takeAt(0)) {
        if (QWidget *row = item->widget()) {
            row->hide();
            row->deleteLater(); // the row's own button may be what removed it
        }
        delete item;
    }
    // std::map keeps its keys in text order: digits before A to F.
    int index = 0;
    for (const auto &[key, price] : m_edit.record.clientPrices) {
        // Archived clients are searched too, so their prices keep a name; a key that matches no
        // client is shown as it is.
        QString name = key;
        for (const Client &client : m_model.data().clients)
            if (UuidText::format(client.id) == key) {
                name = client.name;
                break;
            }
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("clientPrice%1").arg(index++));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 2, 0, 2);
        auto *label = new QLabel(name);
        label->setObjectName(QStringLiteral("clientName"));
        layout->addWidget(label, 1);
        auto *amount = new QLabel(Money::format(price, m_edit.record.currency, Language::en));
        amount->setObjectName(QStringLiteral("clientAmount"));
        layout->addWidget(amount);
        auto *remove = new QPushButton;
        remove->setObjectName(QStringLiteral("removeClientPrice"));
        // The remove buttons look alike, so the text given to each names its client.
        Buttons::iconOnly(remove, QStringLiteral("minus.circle"),
                          m_model.text(QStringLiteral("Remove client price")) + QStringLiteral(": ") + name);
        // key refers into the map, which is replaced when a price is edited. The handler runs
        // later and needs its own copy.
        const QString removedKey = key;
        connect(remove, &QPushButton::clicked, this, [this, removedKey] {
            std::map<QString, Decimal> prices = m_edit.record.clientPrices;
            prices.erase(removedKey);
            Records::editEntries(m_edit, &Service::clientPrices, std::move(prices));
            rebuildPriceList();
        });
        layout->addWidget(remove);
        m_priceRows->addWidget(row);
    }
}

// Reads the widgets rather than the map, so it reports what is shown. Rows awaiting deletion have
// left the layout and are not counted. Entry i here and in clientPriceAmounts belong to the same
// row.
QStringList ServiceForm::clientPriceLabels() const
{
    QStringList labels;
    for (int i = 0; i < m_priceRows->count(); ++i)
        if (QWidget *row = m_priceRows->itemAt(i)->widget())
            labels.append(row->findChild<QLabel *>(QStringLiteral("clientName"))->text());
    return labels;
}

QStringList ServiceForm::clientPriceAmounts() const
{
    QStringList amounts;
    for (int i = 0; i < m_priceRows->count(); ++i)
        if (QWidget *row = m_priceRows->itemAt(i)->widget())
            amounts.append(row->findChild<QLabel *>(QStringLiteral("clientAmount"))->text());
    return amounts;
}

QPushButton *ServiceForm::removeButton(int row) const
{
    // itemAt returns null for an index out of range, so -1 or a row past the end gives a null
    // button.
    QLayoutItem *item = m_priceRows->itemAt(row);
    return item && item->widget() ? item->widget()->findChild<QPushButton *>() : nullptr;
}

// Identifies a running save by service id. save and refresh must use the same key, or Save would
// not turn busy during its own write.
ChangeKey ServiceForm::changeKey() const
{
    return ChangeKey{ChangeAction::saveService, m_edit.record.id};
}

bool ServiceForm::save()
{
    // The sheet closes once the write succeeded, even when the reload after
    // it fails: the service is stored by then. Until the store has answered
    // "Save" is busy; a refusal leaves every edit in place. What is stored is
    // worked out as the save runs, from the service as stored then. Typing
    // after "Save" is not in that save: the sheet then stays open with it,
    // rather than closing over it.
    const bool started = m_model.runChange(
        changeKey(), this,
        [edited = m_edit, wasStored = m_stored](Store &store) {
            // Uses the captured copies, so typing during the run cannot alter what is written. An
            // empty result means the service is gone; the throw makes the change fail before
            // anything is saved.
            const std::optional<Service> saving = Records::toSave(store.load().services, edited, wasStored);
            if (!saving)
                throw TavError::invalid(QStringLiteral("This service was removed while its form was open, so it "
                                                       "was not saved. Save again to add it back."));
            store.saveService(*saving);
        },
        [this](const std::optional<bool> &) { m_pendingSave.end(); }, QString(),
        [this](bool) {
            if (!m_pendingSave.typedSince(m_edit))
                emit closeRequested();
        });
    // Recorded only for a change that really started. Doing it after a refused start would count
    // newer typing as part of the save already running.
    if (started)
        m_pendingSave.start(m_edit);
    refresh();
    return started;
}

// Has a side effect besides its answer: when typing would be lost it sets the model's error, so it
// is meant for the moment of quitting and not as a plain query.
bool ServiceForm::keepsOpenOnQuit()
{
    if (!m_pendingSave.holdsUnsavedTyping(m_edit))
        return false;
    m_model.setError(m_model.text(QString::fromLatin1(SheetForm::unsavedOnQuit)));
    return true;
}

// Runs from the constructor and at every language change, so a translated text belongs here; set
// elsewhere only, it would keep the old language.
void ServiceForm::retranslate()
{
    m_title->setText(m_model.text(QStringLiteral("Service details")));
    setWindowTitle(m_title->text());
    m_cancel->setText(m_model.text(QStringLiteral("Cancel")));
    m_save->setText(m_model.text(QStringLiteral("Save")));
    const char *sections[] = {"Service", "Client-specific prices"};
    for (int i = 0; i < m_sectionHeaders.size(); ++i)
        m_sectionHeaders[i]->setText(m_model.text(QString::fromLatin1(sections[i])));
    m_labels.apply(m_model.language());
    // Comes after the labels were applied, so that the accessible names read here are those of the
    // current language.
    for (DecimalInput *input : {m_price, m_taxRate, m_clientPrice})
        input->setPlaceholderText(input->accessibleName());
    // Changing the texts in place keeps the selected row, which refilling the box would lose.
    for (std::size_t i = 0; i < treatments.size(); ++i)
        m_tax->setItemText(int(i), m_model.text(rawValue(treatments[i])));
    m_client->setItemText(0, m_model.text(QStringLiteral("Select a client")));
    m_archived->setText(m_model.text(QStringLiteral("Archived")));
    m_saveClientPrice->setText(m_model.text(QStringLiteral("Save client price")));
    m_notice->setText(m_model.text(removedNotice));
    rebuildPriceList();
}

// The sheet deletes itself on closing, so the caller keeps no pointer. The quit check holds a bare
// pointer to the form and may be called only while the form exists.
void presentServiceForm(QWidget *window, AppModel &model, const Service &service)
{
    auto *form = new ServiceForm(model, service);
    auto *sheet = new Sheet(form, true, window);
    sheet->setObjectName(QStringLiteral("ServiceFormSheet"));
    sheet->setPreferredSize(QSize(ServiceForm::sheetWidth, ServiceForm::sheetHeight));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(form, &ServiceForm::closeRequested, sheet, &Sheet::dismiss);
    sheet->setQuitCheck([form] { return form->keepsOpenOnQuit(); });
    sheet->open();
}

} // namespace tavix
