// The mouse wheel over a picker, date field, stepper or slider that does not
// have the keyboard focus scrolls the form and changes nothing, on every
// screen and sheet; what the screen then stores is what was there before.

#include "InputFixture.h"

#include "widgets/DecimalInput.h"
#include "InvoiceEditor.h"
#include "backups/BackupsView.h"
#include "clients/ClientDetailView.h"
#include "clients/ClientForm.h"
#include "documents/PaymentView.h"
#include "services/ServiceForm.h"
#include "settings/BankAccountsTab.h"
#include "settings/BankForm.h"
#include "settings/BusinessSettingsView.h"
#include "settings/SetupView.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <functional>

using namespace tavix;
using namespace tavix::test;

namespace {

// One screen: how the user opens it (the widget holding its controls) and
// how its own button stores what it shows; filters store nothing.
struct Screen
{
    // Gives the widget whose controls are tried, or null when the screen did not open; the tests
    // check for null before going on.
    std::function<QWidget *(InputFixture &)> open;
    // Does nothing by default, so an entry that names only `open` leaves the store comparison to
    // show that the wheel itself wrote nothing.
    std::function<void(InputFixture &, QWidget *)> store = [](InputFixture &, QWidget *) {};
};

// A failed check here returns from this helper alone and marks the test failed; the caller runs on
// unless it asks QTest::currentTestFailed().
void press(QAbstractButton *button)
{
    QVERIFY(button && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

QWidget *settingsTab(InputFixture &f, const char *tab)
{
    auto *view = f.section<BusinessSettingsView>(Section::settings);
    if (!view)
        return nullptr;
    // The tab is chosen before currentPage() is read, so the controls gathered later belong to the
    // page asked for.
    view->setTab(QString::fromLatin1(tab));
    return view->currentPage();
}

// Works on the screen the window shows at that moment, so the settings must still be the current
// section. The widget is ignored, which lets the bank account entry pass null.
void saveSettings(InputFixture &f, QWidget *)
{
    press(qobject_cast<BusinessSettingsView *>(f.window->screen())->saveButton());
}

// Returns the whole sheet, not the InvoiceEditor inside it, and only once the editor has a
// preview; after 15 seconds without one the result is null and the test fails.
QWidget *editor(InputFixture &f)
{
    f.model->setEditor(f.draft);
    Sheet *sheet = InputFixture::activeSheet("EditorSheet");
    if (!sheet)
        return nullptr;
    auto *editor = qobject_cast<InvoiceEditor *>(sheet->content());
    if (!QTest::qWaitFor([&] { return editor->preview().has_value(); }, 15000))
        return nullptr;
    return sheet;
}

// The editor saves by itself a moment after a change.
void settleEditor(InputFixture &f, QWidget *)
{
    auto *editor = qobject_cast<InvoiceEditor *>(f.window->editorSheet()->content());
    // Waits past the autosave delay first, so a save caused by a stray change has had time to
    // start; the check after it then waits for the timer and any running save to end. Checking at
    // once could pass before the change was written.
    QTest::qWait(InvoiceEditor::autosaveDelayMs + 150);
    QTRY_VERIFY_WITH_TIMEOUT(!editor->busy() && !editor->autosaveTimer()->isActive(), 15000);
}

// The keys serve twice: as the names of the data rows and to look the entry up again inside the
// test. An entry added here is therefore run by both data-driven tests.
QMap<QString, Screen> screens()
{
    return {
        {QStringLiteral("invoice editor"), {editor, settleEditor}},
        {QStringLiteral("settings, my business"),
         {[](InputFixture &f) { return settingsTab(f, "My Business"); }, saveSettings}},
        {QStringLiteral("settings, branding"),
         {[](InputFixture &f) { return settingsTab(f, "Branding"); }, saveSettings}},
        {QStringLiteral("settings, general"),
         {[](InputFixture &f) { return settingsTab(f, "General"); }, saveSettings}},
        {QStringLiteral("bank account form"),
         {[](InputFixture &f) -> QWidget * {
              if (!settingsTab(f, "Payment Details"))
                  return nullptr;
              // Relies on the fixture's business having at least one bank account, as at(0) needs
              // a first row.
              auto *tab = qobject_cast<BusinessSettingsView *>(f.window->screen())->bankTab();
              QTest::mouseClick(tab->rows().at(0)->findChild<QPushButton *>(QStringLiteral("EditButton")),
                                Qt::LeftButton);
              return InputFixture::activeSheet("BankSheet");
          },
          [](InputFixture &f, QWidget *sheet) {
              // Two saves in order: the form's own button, then that of the settings screen
              // beneath the sheet.
              press(qobject_cast<BankForm *>(qobject_cast<Sheet *>(sheet)->content())->saveButton());
              saveSettings(f, nullptr);
          }}},
        {QStringLiteral("client form"),
         {[](InputFixture &f) -> QWidget * {
              presentClientForm(f.window.get(), *f.model, f.nowak);
              return InputFixture::activeSheet("ClientFormSheet");
          },
          [](InputFixture &, QWidget *sheet) {
              press(qobject_cast<ClientForm *>(qobject_cast<Sheet *>(sheet)->content())->saveButton());
          }}},
        {QStringLiteral("service form"),
         {[](InputFixture &f) -> QWidget * {
              presentServiceForm(f.window.get(), *f.model, f.logo);
              return InputFixture::activeSheet("ServiceFormSheet");
          },
          [](InputFixture &, QWidget *sheet) {
              press(qobject_cast<ServiceForm *>(qobject_cast<Sheet *>(sheet)->content())->saveButton());
          }}},
        {QStringLiteral("payment sheet"),
         {[](InputFixture &f) -> QWidget * {
              presentPayment(f.window.get(), *f.model, f.issued);
              return InputFixture::activeSheet("PaymentSheet");
          },
          [](InputFixture &, QWidget *sheet) {
              auto *view = qobject_cast<PaymentView *>(qobject_cast<Sheet *>(sheet)->content());
              view->amountField()->setFocus();
              // The amount is the only thing entered. The date is left as the sheet shows it, so a
              // date moved by the wheel would end up in the recorded payment.
              QTest::keyClicks(view->amountField(), QStringLiteral("10"));
              press(view->recordButton());
          }}},
        {QStringLiteral("backups schedule"),
         {[](InputFixture &f) -> QWidget * { return f.section<BackupsView>(Section::backups); },
          [](InputFixture &, QWidget *view) { press(qobject_cast<BackupsView *>(view)->saveScheduleButton()); }}},
        {QStringLiteral("invoice filters"),
         {[](InputFixture &f) { return f.section<QWidget>(Section::invoices); }}},
        {QStringLiteral("dashboard"), {[](InputFixture &f) { return f.section<QWidget>(Section::dashboard); }}},
        {QStringLiteral("client detail"),
         {[](InputFixture &f) -> QWidget * {
              presentClientDetail(f.window.get(), *f.model, f.acme.id);
              return InputFixture::activeSheet("ClientDetailSheet");
          }}},
    };
}

} // namespace

// Each data row gets a fixture of its own, so what one screen stores cannot reach the next. The
// setup steps are tested apart from the table because they need a fixture started without a
// finished profile.
class WheelTest : public QObject
{
    Q_OBJECT

private slots:
    void anUnfocusedControlScrollsTheForm_data()
    {
        QTest::addColumn<QString>("screen");
        for (const QString &name : screens().keys())
            QTest::newRow(qPrintable(name)) << name;
    }

    void anUnfocusedControlScrollsTheForm()
    {
        QFETCH(QString, screen);
        const Screen entry = screens().value(screen);
        InputFixture f;
        // Read before the screen opens, so a change made by merely opening it would count as well.
        const AppData before = f.store().load();
        QWidget *root = entry.open(f);
        QVERIFY(root);
        const QList<QWidget *> controls = steppedControls(root);
        // Without this, a screen on which no control was found would pass with nothing tried.
        QVERIFY(!controls.isEmpty());

        for (QWidget *control : controls) {
            const QString name = QString::fromLatin1(control->metaObject()->className()) + u' '
                                 + control->accessibleName() + u' ' + control->objectName();
            // Taken once before the first turn, so every later turn is compared with the original
            // value and small steps cannot add up unseen.
            const QString shown = shownValue(control);
            QScrollArea *scroll = enclosingScrollArea(control);
            if (scroll)
                scroll->ensureWidgetVisible(control, 0, 0);
            // Stays null for a control outside a scroll area; then only its value and the focus
            // are checked.
            QScrollBar *bar = scroll ? scroll->verticalScrollBar() : nullptr;
            QWidget *focus = QApplication::focusWidget();
            // Only the size of each number counts, as `turn` takes its sign from the bar: short of
            // the maximum the turns are -1, -1, -3 and -2, and at the maximum 1, 1, 3 and 2.
            for (const int notches : {-1, 1, -3, 2}) {
                // The turn before may have scrolled the control out of view. This can move the
                // bar, so `top` has to be read after it.
                if (scroll)
                    scroll->ensureWidgetVisible(control, 0, 0);
                const int top = bar ? bar->value() : 0;
                // Away from the end the form can scroll to.
                const int turn = bar && top == bar->maximum() ? std::abs(notches) : -std::abs(notches);
                QVERIFY2(turnWheelOver(control, turn), qPrintable(name));
                QVERIFY2(shownValue(control) == shown, qPrintable(name + QStringLiteral(": ") + shown + QStringLiteral(" became ") + shownValue(control)));
                QVERIFY2(QApplication::focusWidget() == focus, qPrintable(name));
                // A maximum of 0 means the whole form fits, and there is nothing to scroll.
                if (bar && bar->maximum() > 0)
                    QVERIFY2(bar->value() != top, qPrintable(name + QStringLiteral(" did not scroll the form ")
                                                             + QString::number(top) + u'/'
                                                             + QString::number(bar->maximum())));
            }
        }

        entry.store(f, root);
        // A failed press() does not end this function, and comparing data that was never saved
        // would only hide the first failure.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!f.model->error());
        // Loaded from the store and not taken from the model, so the comparison is with what was
        // really written.
        const AppData after = f.store().load();
        QCOMPARE(after.business, before.business);
        QCOMPARE(after.clients, before.clients);
        QCOMPARE(after.services, before.services);
        QCOMPARE(after.invoices, before.invoices);
        QCOMPARE(after.backupSchedule, before.backupSchedule);
        // A payment recorded from the sheet keeps the date shown: today.
        for (const Payment &payment : after.payments)
            QCOMPARE(Calendar::localDate(payment.date), QDate::currentDate());
        QCOMPARE(f.model->language(), Language::en);
        // An invalid QVariant means the key was never written, so the wheel left no sort order
        // behind.
        QCOMPARE(QSettings(QStringLiteral("Halvaren"), QStringLiteral("Tavix")).value(QStringLiteral("invoiceSort")),
                 QVariant());
    }

    // The wheel still steps the control the user is working in.
    void aFocusedControlSteps_data()
    {
        // Same rows as the test above, so each screen is tried both without and with the focus.
        anUnfocusedControlScrollsTheForm_data();
    }

    void aFocusedControlSteps()
    {
        QFETCH(QString, screen);
        InputFixture f;
        QWidget *root = screens().value(screen).open(f);
        QVERIFY(root);
        // value(0) gives null for an empty list, where at(0) would assert, so the next check can
        // report it.
        QWidget *control = steppedControls(root).value(0);
        QVERIFY(control);
        // A widget has the keyboard focus only while its window is active, so this comes before
        // setFocus().
        QVERIFY(activate(control->window()));
        control->setFocus(Qt::TabFocusReason);
        QVERIFY(control->hasFocus());
        const QString shown = shownValue(control);
        QVERIFY(turnWheelOver(control, -1));
        // A list standing on its last entry, for example, cannot go further with -1, but 1 takes
        // it one entry back.
        if (shownValue(control) == shown) // it was at the end of its range
            QVERIFY(turnWheelOver(control, 1));
        QVERIFY(shownValue(control) != shown);
    }

    // The first-run setup's pickers, before the profile is stored.
    void theSetupPickers()
    {
        InputFixture f(false);
        Sheet *sheet = InputFixture::activeSheet("SetupSheet");
        QVERIFY(sheet);
        auto *setup = qobject_cast<SetupView *>(sheet->content());
        // Leaves the first step, so that currentPage() below is the page with the name and address
        // fields.
        press(setup->mainButton());
        for (QLineEdit *field : setup->currentPage()->findChildren<QLineEdit *>())
            if (field->objectName() == QLatin1String("LegalNameField")) {
                field->setFocus();
                QTest::keyClicks(field, QStringLiteral("Halvaren Studio Ltd"));
            }
        auto *address = setup->currentPage()->findChild<QPlainTextEdit *>(QStringLiteral("AddressField"));
        address->setFocus();
        QTest::keyClicks(address, QStringLiteral("1 High Street"));
        press(setup->mainButton());
        // Steps count from 0: two presses lead to step 2, the one with the pickers. Stopping here
        // shows that the typed details were accepted.
        QCOMPARE(setup->step(), 2);

        const QList<QWidget *> controls = steppedControls(setup->currentPage());
        // An exact count, so a picker added to this step fails here until its stored value is
        // considered below too.
        QCOMPARE(controls.size(), 2);
        for (QWidget *control : controls) {
            const QString shown = shownValue(control);
            for (const int notches : {-1, 1, -2})
                QVERIFY(turnWheelOver(control, notches));
            // The turns add up to -2, so a control that followed the wheel in the middle of its
            // range would end two steps away, not back where it began.
            QCOMPARE(shownValue(control), shown);
        }
        for (int step = 2; step <= 4; ++step)
            press(setup->mainButton());
        // The sheet goes away after the last of the three presses, from steps 2, 3 and 4; the
        // store is read only then.
        QTRY_VERIFY(!f.window->setupSheet());
        const Business stored = f.store().load().business;
        QVERIFY(stored.setupComplete);
        // A default Business holds the values the pickers start from, so equality means that the
        // wheel changed neither before the profile was stored.
        QCOMPARE(stored.currency, Business().currency);
        QCOMPARE(stored.invoiceLanguage, Business().invoiceLanguage);
    }
};

TAVIX_APP_TEST_MAIN(WheelTest)
#include "WheelTest.moc"
