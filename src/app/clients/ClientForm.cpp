/*
 * Builds the client form, keeps its working copy in step with the fields and the store, and saves
 * that copy through the model. Input goes field by field into `m_edit` by way of `Records::edit`;
 * store changes come in through `followStore`, and `showRecord` then writes the copy to the
 * widgets. `refresh` derives the Save button, the duplicate warning and the removal notice from
 * that state. A save works on its own copy of `m_edit`, while `m_pendingSave` keeps track of what
 * was typed after it started.
 */
#include "ClientForm.h"

#include "model/AppModel.h"
#include "widgets/Buttons.h"
#include "widgets/Card.h"
#include "widgets/FieldInput.h"
#include "access/Focus.h"
#include "style/Icons.h"
#include "widgets/Sheet.h"
#include "widgets/Stepper.h"
#include "Store.h"
#include "TavError.h"
#include "TextRules.h"
#include "style/Theme.h"
#include "widgets/GrowingTextEdit.h"
#include "widgets/SheetForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <memory>

namespace tavix {

namespace {

// The currency picker's rows are added in this order, so a row number is also an index into this
// array. Filling the picker, showing a record and storing a choice all rely on that.
constexpr auto currencies = allCases<Currency>();

// Held as the source text, not as a translation: `retranslate` looks it up again each time, so the
// notice follows a change of language.
const QString removedNotice = QStringLiteral("This client is no longer stored: it was removed while this form was "
                                             "open. Save adds it again as shown here.");

} // namespace

// The widgets are filled from the copy before their change signals are connected, so the first
// fill does not pass through the edit handlers. `retranslate` and `refresh` come last because they
// touch widgets made all through this constructor.
ClientForm::ClientForm(AppModel &model, const Client &client, std::function<void(const Client &)> onSave,
                       QWidget *parent)
    : QWidget(parent), m_model(model), m_edit(client), m_onSave(std::move(onSave))
{
    setObjectName(QStringLiteral("ClientForm"));

    SheetForm form(this);
    m_title = form.title();
    m_cancel = form.cancelButton();
    m_save = form.saveButton();
    m_notice = form.addNotice();
    m_title->setObjectName(QStringLiteral("ClientFormTitle"));
    QFont semibold = m_title->font();
    semibold.setWeight(QFont::DemiBold);
    m_title->setFont(semibold);

    // Contact
    m_sectionHeaders.append(form.addSection());
    m_name = form.addLineEdit(QStringLiteral("name"), m_labels, "Business or individual name", m_edit.record.name);
    m_contact = form.addLineEdit(QStringLiteral("contact"), m_labels, "Contact name", m_edit.record.contact);
    m_email = form.addLineEdit(QStringLiteral("email"), m_labels, "Email", m_edit.record.email);
    m_phone = form.addLineEdit(QStringLiteral("phone"), m_labels, "Phone", m_edit.record.phone);
    m_website = form.addLineEdit(QStringLiteral("website"), m_labels, "Website", m_edit.record.website);

    // Billing
    m_sectionHeaders.append(form.addSection());
    m_address = form.addTextEdit(QStringLiteral("address"), m_labels, "Full address", m_edit.record.address, 3, 5);
    m_country = form.addLineEdit(QStringLiteral("country"), m_labels, "Country code", m_edit.record.country);
    m_taxID = form.addLineEdit(QStringLiteral("taxID"), m_labels, "Tax ID", m_edit.record.taxID);
    m_currency = form.addComboBox(QStringLiteral("currency"), m_labels, "Currency");
    for (const Currency currency : currencies)
        m_currency->addItem(rawValue(currency));
    // The row is the distance from the start of the list: with GBP, EUR, PLN, USD, a client in PLN
    // gets row 2.
    m_currency->setCurrentIndex(int(std::find(currencies.begin(), currencies.end(), m_edit.record.currency)
                                    - currencies.begin()));
    m_paymentDays = new Stepper(0, 365);
    m_paymentDays->setObjectName(QStringLiteral("paymentDays"));
    // The stored number is shown as it is, also above the range (an import
    // accepts up to 3650): only a step of the user changes it.
    m_paymentDays->setValue(int(std::clamp<qint64>(m_edit.record.paymentDays, INT_MIN, INT_MAX)));
    form.addField(m_paymentDays);
    m_language = form.addComboBox(QStringLiteral("language"), m_labels, "Invoice language");
    m_language->addItem(QStringLiteral("English"));
    m_language->addItem(QStringLiteral("Polski"));
    // Row 1 stands for Polish and row 0 for English. The `activated` handler and `showRecord`
    // repeat this mapping, so a further language has to be added in all three places.
    m_language->setCurrentIndex(m_edit.record.language == Language::pl ? 1 : 0);

    // Internal
    m_sectionHeaders.append(form.addSection());
    m_tags = form.addLineEdit(QStringLiteral("tags"), m_labels, "Tags", m_edit.record.tags);
    m_notes = form.addTextEdit(QStringLiteral("notes"), m_labels, "Notes", m_edit.record.notes, 3, 6);
    m_archived = form.addCheckBox(QStringLiteral("archived"), m_edit.record.archived);

    // The duplicate warning, after the sections.
    m_warningRow = new QWidget;
    auto *warningLayout = new QHBoxLayout(m_warningRow);
    warningLayout->setContentsMargins(4, 4, 4, 4);
    const QColor orange = Theme::warning();
    auto *symbol = new QLabel;
    symbol->setPixmap(Icons::symbol(QStringLiteral("exclamationmark.triangle"), orange).pixmap(16, 16));
    m_warning = new QLabel;
    m_warning->setObjectName(QStringLiteral("duplicateWarning"));
    m_warning->setWordWrap(true);
    QPalette palette = m_warning->palette();
    palette.setColor(QPalette::WindowText, orange);
    m_warning->setPalette(palette);
    // Aligned to the top, the symbol stays beside the first line when the warning wraps; the
    // text's stretch of 1 gives it the remaining width.
    warningLayout->addWidget(symbol, 0, Qt::AlignTop);
    warningLayout->addWidget(m_warning, 1);
    form.addTrailing(m_warningRow);
    form.finish();

    // Makes the handler for one text field from a pointer to the `Client` member it edits, so
    // eight fields share one body. `field` is captured by value because the outer call has long
    // returned when the handler runs. The `refresh` is needed for the name, which decides Save and
    // the warning, and for the e-mail, which decides the warning.
    auto edited = [this](QString Client::*field) {
        return [this, field](const QString &text) {
            Records::edit(m_edit, field, text);
            refresh();
        };
    };
    FieldInput::onText(m_name, this, edited(&Client::name));
    FieldInput::onText(m_contact, this, edited(&Client::contact));
    FieldInput::onText(m_email, this, edited(&Client::email));
    FieldInput::onText(m_phone, this, edited(&Client::phone));
    FieldInput::onText(m_website, this, edited(&Client::website));
    FieldInput::onText(m_country, this, edited(&Client::country));
    FieldInput::onText(m_taxID, this, edited(&Client::taxID));
    FieldInput::onText(m_tags, this, edited(&Client::tags));
    // Showing a stored text writes the value the copy already holds: no edit.
    connect(m_address, &QPlainTextEdit::textChanged, this,
            [this] { Records::edit(m_edit, &Client::address, m_address->toPlainText()); });
    // Address and notes play no part in what `refresh` works out, so their handlers stop at the
    // copy.
    connect(m_notes, &QPlainTextEdit::textChanged, this,
            [this] { Records::edit(m_edit, &Client::notes, m_notes->toPlainText()); });
    // `activated` is sent for a choice by the user, not for `setCurrentIndex`, so showing a stored
    // currency in `showRecord` does not come back as an edit.
    connect(m_currency, &QComboBox::activated, this,
            [this](int index) { Records::edit(m_edit, &Client::currency, currencies.at(std::size_t(index))); });
    connect(m_language, &QComboBox::activated, this, [this](int index) {
        Records::edit(m_edit, &Client::language, index == 1 ? Language::pl : Language::en);
    });
    connect(m_paymentDays, &Stepper::valueChanged, this,
            [this](int days) { Records::edit(m_edit, &Client::paymentDays, days); });
    // `toggled` also follows a change made by code. `showRecord` passes the copy's own value, so
    // such a call could only write back what the copy already holds.
    connect(m_archived, &QCheckBox::toggled, this, [this](bool on) { Records::edit(m_edit, &Client::archived, on); });

    connect(m_cancel, &QPushButton::clicked, this, &ClientForm::closeRequested);
    connect(m_save, &QPushButton::clicked, this, &ClientForm::save);
    connect(&m_model, &AppModel::dataChanged, this, &ClientForm::followStore);
    connect(&m_model, &AppModel::languageChanged, this, &ClientForm::retranslate);
    connect(&m_model, &AppModel::changesRunningChanged, this, &ClientForm::refresh);

    // Starts false for a client the store does not hold yet. `save` hands this flag on, so that a
    // client never stored can be told from one removed while the form was open.
    m_stored = Records::find(m_model.data().clients, m_edit.record.id) != nullptr;
    retranslate();
    refresh();
}

// Runs on every data change. The copy is merged first, and the widgets are rewritten only when
// `Records::follow` reports that this is needed. `refresh` runs in either case, since a change to
// another client can raise or clear the duplicate warning without touching this one.
void ClientForm::followStore()
{
    // The form may have been opened from data that did not yet hold a change
    // of this client, or the client changed since (a list action, a restore):
    // every field the user has not edited takes the stored value.
    m_folded.clear(); // other clients may have changed too
    if (Records::follow(m_model.data().clients, m_edit, m_stored, m_removed))
        showRecord();
    refresh();
}

// Writes from the copy to the widgets, never the other way, so `m_edit` must already hold the
// merged values when this is called.
void ClientForm::showRecord()
{
    const Client &client = m_edit.record;
    FieldInput::show(m_name, client.name);
    FieldInput::show(m_contact, client.contact);
    FieldInput::show(m_email, client.email);
    FieldInput::show(m_phone, client.phone);
    FieldInput::show(m_website, client.website);
    FieldInput::show(m_country, client.country);
    FieldInput::show(m_taxID, client.taxID);
    FieldInput::show(m_tags, client.tags);
    // `setPlainText` resets the cursor and the undo history even for an equal text. The comparison
    // spares a user who is typing here when the update concerned some other field.
    if (m_address->toPlainText() != client.address)
        m_address->setPlainText(client.address);
    if (m_notes->toPlainText() != client.notes)
        m_notes->setPlainText(client.notes);
    m_currency->setCurrentIndex(int(std::find(currencies.begin(), currencies.end(), client.currency)
                                    - currencies.begin()));
    m_language->setCurrentIndex(client.language == Language::pl ? 1 : 0);
    m_paymentDays->setValue(int(std::clamp<qint64>(client.paymentDays, INT_MIN, INT_MAX)));
    FieldInput::show(m_archived, client.archived);
}

// Entry i of `m_folded` belongs to stored client i, so both lists are walked with one index. The
// form's own client has an entry too, which keeps the positions aligned, and the loop passes over
// it by ID.
bool ClientForm::duplicate() const
{
    // Every other client's name and e-mail, case folded once per data
    // version: the test runs on each keystroke, over every client.
    const std::vector<Client> &clients = m_model.data().clients;
    // Only the counts are compared, so a renamed client would go unnoticed here; `followStore`
    // empties the cache on each data change for that reason. After that, with three clients
    // stored, 0 differs from 3 and the list is rebuilt once.
    if (m_folded.size() != clients.size()) {
        m_folded.clear();
        m_folded.reserve(clients.size());
        for (const Client &other : clients)
            m_folded.push_back({Text::caseFolded(other.name), Text::caseFolded(other.email)});
    }
    const QString name = Text::caseFolded(m_edit.record.name);
    const QString email = Text::caseFolded(m_edit.record.email);
    for (std::size_t i = 0; i < clients.size(); ++i) {
        // Without this test a stored client would match its own entry and the warning would show
        // on every unchanged form.
        if (clients[i].id == m_edit.record.id)
            continue;
        if (m_folded[i].first == name)
            return true;
        // Clients without an e-mail are common to compare; if two empty ones counted as equal,
        // each such client would be reported as a duplicate of the next.
        if (!m_edit.record.email.isEmpty() && m_folded[i].second == email)
            return true;
    }
    return false;
}

// The key joins the action with the client's ID, so saves of two different clients have different
// keys. `save` and `clientChangeRunning` must use the same key for the busy state to work.
ChangeKey ClientForm::changeKey() const
{
    return ChangeKey{ChangeAction::saveClient, m_edit.record.id};
}

bool ClientForm::save()
{
    // Set before the copy is captured below and before `m_pendingSave` starts, so both see the
    // same record and this assignment does not look like later typing.
    m_edit.record.businessID = m_model.data().business.id;
    // The form stays open, busy, until the store has answered: it closes
    // after a success, and a refusal leaves every edit in place. What is
    // stored is worked out as the save runs, from the client as stored then.
    // Typing after "Save" is not in that save: the form then stays open with
    // it, rather than closing over it.
    auto client = std::make_shared<Client>();
    // Both results are shared because they pass between lambdas: the store step fills `client` and
    // the last lambda fills `typedSince`, and the outcome handler reads them.
    auto typedSince = std::make_shared<bool>(false);
    const bool started = m_model.runChange(
        changeKey(), this,
        [client, edited = m_edit, wasStored = m_stored](Store &store) {
            // Works from a fresh load instead of the form's view of the data, which may be older.
            // No result means there is nothing to save, and the throw turns that into a refusal
            // with its reason.
            const std::optional<Client> saving = Records::toSave(store.load().clients, edited, wasStored);
            if (!saving)
                throw TavError::invalid(QStringLiteral("This client was removed while its form was open, so it "
                                                       "was not saved. Save again to add it back."));
            // The assignment follows the store call, so `onSave` receives the record as it was
            // handed to the store, not the form's copy. If the call throws, `*client` stays a
            // default client, which is why the outcome handler returns early on failure.
            store.saveClient(*saving);
            *client = *saving;
        },
        [this, client, typedSince](const std::optional<bool> &saved) {
            // Ended for success and refusal alike, and before `onSave`, after which the form's
            // members may be gone.
            m_pendingSave.end();
            if (!saved)
                return;
            // The callback may close and delete this form: it runs on copies.
            const auto onSave = m_onSave;
            // Becomes null if `onSave` deletes the form. It is tested before the signal is
            // emitted, which needs a living object.
            const QPointer<ClientForm> self(this);
            if (onSave)
                onSave(*client);
            if (self && !*typedSince)
                emit closeRequested();
        },
        QString(), [this, typedSince](bool) { *typedSince = m_pendingSave.typedSince(m_edit); });
    // When the change did not start, an earlier save may still be on its way, and its record of
    // what it took must stay as it is.
    if (started)
        m_pendingSave.start(m_edit);
    refresh();
    return started;
}

// The sheet's quit check calls this. The alert is set only together with a true answer, so a form
// without unsaved typing lets the program quit silently.
bool ClientForm::keepsOpenOnQuit()
{
    if (!m_pendingSave.holdsUnsavedTyping(m_edit))
        return false;
    m_model.setError(m_model.text(QString::fromLatin1(SheetForm::unsavedOnQuit)));
    return true;
}

// All three keys carry this client's ID, so a running change of another client leaves Save enabled
// here.
bool ClientForm::clientChangeRunning() const
{
    // The list's "Archive" and "Unarchive" have keys of their own, so that
    // they wait behind this form's save; this form's save waits for them.
    const QUuid &id = m_edit.record.id;
    return m_model.changeRunning(changeKey()) || m_model.changeRunning(ChangeKey{ChangeAction::archive, id})
           || m_model.changeRunning(ChangeKey{ChangeAction::unarchive, id});
}

// Keeps no state of its own and may be called at any time after construction. A duplicate shows
// the warning but does not enter the condition for Save.
void ClientForm::refresh()
{
    Focus::setEnabled(m_save, SheetForm::isFilledIn(m_edit.record.name) && !clientChangeRunning());
    m_warningRow->setVisible(duplicate());
    m_notice->setVisible(m_removed);
}

void ClientForm::retranslate()
{
    m_title->setText(m_model.text(QStringLiteral("Client details")));
    setWindowTitle(m_title->text());
    m_cancel->setText(m_model.text(QStringLiteral("Cancel")));
    m_save->setText(m_model.text(QStringLiteral("Save")));
    // In the order of the `addSection` calls in the constructor. The loop runs over the headers,
    // so a new section needs its text here as well, or the index would pass the end of the array.
    const char *sections[] = {"Contact", "Billing", "Internal"};
    for (int i = 0; i < m_sectionHeaders.size(); ++i)
        m_sectionHeaders[i]->setText(m_model.text(QString::fromLatin1(sections[i])));
    m_labels.apply(m_model.language());
    m_archived->setText(m_model.text(QStringLiteral("Archived")));
    // The label depends on the number, so the stepper gets a function instead of a text: 14 reads
    // "Payment terms: 14 days" in English. The words are looked up inside it, so the `refresh`
    // below picks up a new language.
    m_paymentDays->setLabel([this](int days) {
        return m_model.text(QStringLiteral("Payment terms")) + QStringLiteral(": ") + QString::number(days)
            + u' ' + m_model.text(QStringLiteral("days"));
    });
    m_paymentDays->refresh();
    m_warning->setText(
        m_model.text(QStringLiteral("A client with this name or email already exists. Check before saving.")));
    m_notice->setText(m_model.text(removedNotice));
}

// The sheet deletes itself on closing, so callers keep no pointer to it. The quit check holds the
// form by plain pointer, which requires the form to live as long as the sheet can ask. Everything
// is connected before the sheet opens.
void presentClientForm(QWidget *window, AppModel &model, const Client &client,
                       std::function<void(const Client &)> onSave)
{
    auto *form = new ClientForm(model, client, std::move(onSave));
    auto *sheet = new Sheet(form, true, window);
    sheet->setObjectName(QStringLiteral("ClientFormSheet"));
    sheet->setPreferredSize(QSize(ClientForm::sheetWidth, ClientForm::sheetHeight));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(form, &ClientForm::closeRequested, sheet, &Sheet::dismiss);
    sheet->setQuitCheck([form] { return form->keepsOpenOnQuit(); });
    sheet->open();
}

} // namespace tavix
