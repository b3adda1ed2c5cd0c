// Return, Enter and Escape in the sheets; where the focus is when a sheet
// opens and when a dialog closes; the Tab order of the editor; a
// double-click on a draft row. Each checks what the store then holds.

#include "InputFixture.h"

#include "Backup.h"
#include "widgets/DecimalInput.h"
#include "InvoiceEditor.h"
#include "InvoiceLineEditor.h"
#include "ItemsSection.h"
#include "style/Motion.h"
#include "CustomerSection.h"
#include "DetailsSection.h"
#include "PaymentSection.h"
#include "backups/BackupsView.h"
#include "clients/ClientDetailView.h"
#include "clients/ClientForm.h"
#include "documents/DocumentListModel.h"
#include "documents/InvoicesView.h"
#include "documents/PaymentView.h"
#include "services/ServiceForm.h"
#include "settings/BankAccountsTab.h"
#include "settings/BankForm.h"
#include "settings/BusinessSettingsView.h"
#include "settings/SetupView.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

using namespace tavix;
using namespace tavix::test;

namespace {

// A sheet as the user opens it, and the control of it a case works on.
struct SheetCase
{
    // The object name of the sheet, which activeSheet() looks up once `open` has run.
    const char *sheet;
    // Brings the sheet up the way the application does and returns nothing, so a case has to look
    // the sheet up by name afterwards.
    std::function<void(InputFixture &)> open;
    // Called with the sheet that was found, so it can only run after `open`. It gives the widget
    // that must hold the focus once the sheet is up.
    std::function<QWidget *(Sheet *)> field;
};

// Null when the sheet holds another kind of content. Tests that run over several sheets use this
// to ask whether the one at hand is the invoice editor; the others know the type and use the
// result directly.
template<class Content>
Content *content(Sheet *sheet)
{
    return qobject_cast<Content *>(sheet->content());
}

// A closed or hidden sheet can still exist as a widget, so visibility decides. Comparing two of
// these lists compares pointers: a sheet that closed and was replaced by a new one counts as a
// change.
QList<Sheet *> visibleSheets()
{
    QList<Sheet *> sheets;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *sheet = qobject_cast<Sheet *>(widget); sheet && sheet->isVisible())
            sheets.append(sheet);
    return sheets;
}

// Goes through the model rather than a present function: setting the model's editor to the draft
// is what makes the window show the editor sheet.
void openEditor(InputFixture &f)
{
    f.model->setEditor(f.draft);
}

// Needs at least one bank account in the fixture, because it edits the first row. The section and
// its tab have to be shown before the rows are looked up, and the form is opened by a real click
// on that row's edit button.
void openBankForm(InputFixture &f)
{
    f.section<BusinessSettingsView>(Section::settings)->setTab(QStringLiteral("Payment Details"));
    auto *tab = qobject_cast<BusinessSettingsView *>(f.window->screen())->bankTab();
    QTest::mouseClick(tab->rows().at(0)->findChild<QPushButton *>(QStringLiteral("EditButton")), Qt::LeftButton);
}

// The table behind both tests that run over sheets. The key is the row's name in the test data and
// also the way back to the case, since a test fetches only the string and looks the rest up here.
// QMap sorts its keys, so the bank account form runs first whatever the order below. A name that
// is not in the table yields a case with empty functions, and calling one of those throws.
QMap<QString, SheetCase> sheets()
{
    return {
        {QStringLiteral("client form"),
         {"ClientFormSheet", [](InputFixture &f) { presentClientForm(f.window.get(), *f.model, f.acme); },
          [](Sheet *s) -> QWidget * { return s->findChild<QLineEdit *>(QStringLiteral("name")); }}},
        {QStringLiteral("service form"),
         {"ServiceFormSheet", [](InputFixture &f) { presentServiceForm(f.window.get(), *f.model, f.logo); },
          [](Sheet *s) -> QWidget * { return s->findChild<QLineEdit *>(QStringLiteral("name")); }}},
        {QStringLiteral("invoice editor"),
         {"EditorSheet", openEditor,
          [](Sheet *s) -> QWidget * { return content<InvoiceEditor>(s)->customerSection()->clientPicker(); }}},
        {QStringLiteral("client detail"),
         {"ClientDetailSheet", [](InputFixture &f) { presentClientDetail(f.window.get(), *f.model, f.acme.id); },
          [](Sheet *s) -> QWidget * { return content<ClientDetailView>(s)->searchField(); }}},
        {QStringLiteral("payment sheet"),
         {"PaymentSheet", [](InputFixture &f) { presentPayment(f.window.get(), *f.model, f.issued); },
          [](Sheet *s) -> QWidget * { return content<PaymentView>(s)->amountField(); }}},
        {QStringLiteral("bank account form"),
         {"BankSheet", openBankForm, [](Sheet *s) -> QWidget * { return content<BankForm>(s)->nameField(); }}},
    };
}

// The one-line fields of a sheet where Return must do nothing.
QList<QLineEdit *> lineFields(Sheet *sheet)
{
    // A line edit with a focus proxy hands the focus on to another widget, as the one inside an
    // editable combo box or a spin box does. Such a field is left out, as are hidden, disabled and
    // read-only ones, so what remains are fields a user can type into directly.
    QList<QLineEdit *> fields;
    for (QLineEdit *field : sheet->findChildren<QLineEdit *>())
        if (field->isVisible() && field->isEnabled() && !field->isReadOnly() && !field->focusProxy())
            fields.append(field);
    return fields;
}

} // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for the slot of the
// same name. Every test builds its own InputFixture, so nothing a test stores is meant to carry
// over to the next.
class KeysTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test row and gives the event loop one turn, so events left over from the
    // previous fixture are handled before a new window is built.
    void init() { QTest::qWait(0); }

    // One row for each key of sheets(); a sheet added to that table is covered here without
    // further changes.
    void aSheetOpensOnItsFirstField_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : sheets().keys())
            QTest::newRow(qPrintable(name)) << name;
    }

    void aSheetOpensOnItsFirstField()
    {
        QFETCH(QString, name);
        const SheetCase entry = sheets().value(name);
        InputFixture f;
        entry.open(f);
        Sheet *sheet = InputFixture::activeSheet(entry.sheet);
        QVERIFY(sheet);
        // The focus arrives through events after the sheet is shown, so it is polled rather than
        // read once.
        QTRY_COMPARE(QApplication::focusWidget(), entry.field(sheet));
    }

    // Return and Enter in any one-line field neither close the sheet nor
    // open another one, and store nothing.
    void returnInAFieldPressesNothing_data()
    {
        // The same rows as the focus test, so a new entry in sheets() is put through both.
        aSheetOpensOnItsFirstField_data();
    }

    void returnInAFieldPressesNothing()
    {
        QFETCH(QString, name);
        const SheetCase entry = sheets().value(name);
        InputFixture f;
        // Taken before the sheet opens, so a record written merely by opening it would show up in
        // the comparison as well.
        const AppData before = f.store().load();
        entry.open(f);
        Sheet *sheet = InputFixture::activeSheet(entry.sheet);
        QVERIFY(sheet);
        const QList<Sheet *> open = visibleSheets();
        const QList<QLineEdit *> fields = lineFields(sheet);
        // Without this a sheet whose fields were all filtered out would pass with no key pressed.
        QVERIFY(!fields.isEmpty());
        for (QLineEdit *field : fields) {
            field->setFocus(Qt::TabFocusReason);
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                // Enter on the numeric keypad is a key of its own and arrives with the keypad
                // modifier, while Return arrives without one. A handler that knows only one of the
                // two would pass half of this loop.
                QTest::keyClick(field, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
                QVERIFY2(sheet->isVisible(), qPrintable(field->accessibleName()));
                // The list was taken with the sheet already open, so this fails for a second sheet
                // on top as well as for one that closed.
                QVERIFY2(visibleSheets() == open, qPrintable(field->accessibleName()));
                QVERIFY(!f.model->error());
            }
        }
        // Whatever the keys started is stored first: an editor's pause and save, then every change.
        if (auto *editor = content<InvoiceEditor>(sheet))
            QTRY_VERIFY_WITH_TIMEOUT(!editor->autosaveTimer()->isActive() && !editor->busy(), 15000);
        // A store write that is still under way would be missed by the load below, and the test
        // would then pass too early.
        QVERIFY(settle(*f.model));
        const AppData after = f.store().load();
        // Invoices are not compared, so a draft rewritten by the editor's own save does not fail
        // the case; the other records have to be exactly as they were.
        QCOMPARE(after.clients, before.clients);
        QCOMPARE(after.services, before.services);
        QCOMPARE(after.payments, before.payments);
        QCOMPARE(after.business, before.business);
    }

    // The client form: a name typed and Return leaves the form open; Save stores it.
    void returnThenSaveInTheClientForm()
    {
        InputFixture f;
        // A default-constructed Client gives the form for a new client, where the table above
        // passes an existing one.
        presentClientForm(f.window.get(), *f.model, Client());
        Sheet *sheet = InputFixture::activeSheet("ClientFormSheet");
        QVERIFY(sheet);
        auto *name = sheet->findChild<QLineEdit *>(QStringLiteral("name"));
        QTRY_COMPARE(QApplication::focusWidget(), name);
        QTest::keyClicks(name, QStringLiteral("Baltic Ltd"));
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(sheet->isVisible());
        // The fixture's own two clients. A third would mean that Return had saved the form, even
        // though the sheet is still visible.
        QCOMPARE(f.store().load().clients.size(), std::size_t(2));
        QTest::mouseClick(content<ClientForm>(sheet)->saveButton(), Qt::LeftButton);
        // The store is read only after the sheet has gone, which is the sign that Save went
        // through. The new client is then expected at the end of the list.
        QTRY_VERIFY(!InputFixture::sheet("ClientFormSheet"));
        QCOMPARE(f.store().load().clients.back().name, QStringLiteral("Baltic Ltd"));
    }

    // Return on a focused button presses that button, not another one.
    void returnPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("client form: Cancel") << QStringLiteral("client form cancel");
        QTest::newRow("client detail: Edit") << QStringLiteral("client detail edit");
        QTest::newRow("editor: new client") << QStringLiteral("editor new client");
        QTest::newRow("setup: Restore from Backup") << QStringLiteral("setup restore");
        QTest::newRow("setup: Upload logo") << QStringLiteral("setup logo");
    }

    // Each branch opens a sheet, picks the button to press and leaves in `pressed` the check of
    // what that button alone should have done. The shared end of the test then focuses the button,
    // sends Return and runs the check.
    void returnPressesTheFocusedButton()
    {
        QFETCH(QString, button);
        const bool setup = button.startsWith(QStringLiteral("setup"));
        // The setup rows pass false, which leaves the window with its setup sheet already up;
        // their branch looks that sheet up without opening it. The other rows pass true and get
        // the usual window.
        InputFixture f(!setup);
        QAbstractButton *target = nullptr;
        std::function<void()> pressed;
        int asked = 0; // times the logo's file dialog opened; outlives `pressed`, which reads it
        if (button == QStringLiteral("client form cancel")) {
            presentClientForm(f.window.get(), *f.model, f.acme);
            Sheet *sheet = InputFixture::activeSheet("ClientFormSheet");
            QVERIFY(sheet);
            auto *form = content<ClientForm>(sheet);
            // The edit gives Cancel something to throw away. If Return saved instead, the stored
            // name would no longer equal f.acme.name.
            QTest::keyClicks(sheet->findChild<QLineEdit *>(QStringLiteral("name")), QStringLiteral(" changed"));
            target = form->cancelButton();
            pressed = [&] {
                // A QTRY or QCOMPARE that fails inside a lambda returns from the lambda only. That
                // is enough here because the call to `pressed` is the last statement of the test.
                QTRY_VERIFY(!InputFixture::sheet("ClientFormSheet"));
                QCOMPARE(f.store().load().clients.front().name, f.acme.name);
            };
        } else if (button == QStringLiteral("client detail edit")) {
            presentClientDetail(f.window.get(), *f.model, f.acme.id);
            Sheet *sheet = InputFixture::activeSheet("ClientDetailSheet");
            QVERIFY(sheet);
            target = content<ClientDetailView>(sheet)->editButton();
            pressed = [] { QTRY_VERIFY(InputFixture::sheet("ClientFormSheet")); };
        } else if (button == QStringLiteral("editor new client")) {
            openEditor(f);
            Sheet *sheet = InputFixture::activeSheet("EditorSheet");
            QVERIFY(sheet);
            target = content<InvoiceEditor>(sheet)->customerSection()->newClientButton();
            pressed = [] { QTRY_VERIFY(InputFixture::sheet("ClientFormSheet")); };
        } else {
            Sheet *sheet = InputFixture::activeSheet("SetupSheet");
            QVERIFY(sheet);
            auto *view = content<SetupView>(sheet);
            if (button == QStringLiteral("setup restore")) {
                target = view->restoreButton();
                pressed = [&] {
                    // Restore leaves setup for the backups section, so a sheet that merely closed
                    // is not enough.
                    QTRY_VERIFY(!f.window->setupSheet());
                    QCOMPARE(f.model->section(), Section::backups);
                };
            } else {
                // The logo button is reached by walking through setup: one press of the main
                // button, the legal name and the address filled in, then a second press. The page
                // is asked for after the first press, since currentPage() depends on the step.
                QTest::mouseClick(view->mainButton(), Qt::LeftButton);
                auto *legal = view->currentPage()->findChild<QLineEdit *>(QStringLiteral("LegalNameField"));
                legal->setFocus();
                QTest::keyClicks(legal, QStringLiteral("Halvaren"));
                auto *address = view->currentPage()->findChild<QPlainTextEdit *>(QStringLiteral("AddressField"));
                address->setFocus();
                QTest::keyClicks(address, QStringLiteral("1 High Street"));
                QTest::mouseClick(view->mainButton(), Qt::LeftButton);
                // Makes sure the walk arrived before Return is tried; the check afterwards
                // compares with the same step.
                QCOMPARE(view->step(), 2);
                // Stands in for the file dialog and answers as if the user had cancelled it, with
                // no path. Only the count matters: exactly one request means that Return pressed
                // the logo button once.
                desktop().chooseOpenFile = [&](const QString &, const QStringList &, const QString &) {
                    ++asked;
                    return std::optional<QString>();
                };
                target = view->logoButton();
                // `view` is local to this block, which has ended by the time `pressed` runs, so it
                // is captured by value. The references are to variables of the whole function. An
                // unchanged step shows that the main button was not pressed as well.
                pressed = [&, view] {
                    QCOMPARE(asked, 1);
                    QCOMPARE(view->step(), 2);
                };
            }
        }
        QVERIFY(target);
        target->setFocus(Qt::TabFocusReason);
        // keyClick sends the key to the widget it is given whether or not that widget has the
        // focus, so the focus has to be checked separately.
        QVERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key_Return);
        pressed();
    }

    // Escape with a drop-down open closes the drop-down only; the next one
    // closes the editor, which saves on the way.
    void escapeClosesAnOpenPickerFirst_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::newRow("client") << QStringLiteral("client");
        QTest::newRow("bank account") << QStringLiteral("bank");
        QTest::newRow("document language") << QStringLiteral("language");
    }

    // Two Escapes with two different receivers: the first goes to the popup, the second to the
    // picker below it. Between them both the sheet and the model must still have the editor open.
    void escapeClosesAnOpenPickerFirst()
    {
        QFETCH(QString, picker);
        InputFixture f;
        openEditor(f);
        Sheet *sheet = InputFixture::activeSheet("EditorSheet");
        QVERIFY(sheet);
        auto *editor = content<InvoiceEditor>(sheet);
        // A name other than client or bank falls through to the language picker, which is how the
        // third row gets there.
        QComboBox *combo = picker == QStringLiteral("client") ? editor->customerSection()->clientPicker()
                           : picker == QStringLiteral("bank") ? editor->paymentSection()->bankPicker()
                                                              : editor->languagePicker();
        QVERIFY(combo->isVisible());
        combo->setFocus(Qt::TabFocusReason);
        combo->showPopup();
        QTRY_VERIFY(QApplication::activePopupWidget());
        // While a popup is open Qt directs keyboard input to it, so the key is sent there and not
        // to the combo box.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCoreApplication::processEvents(); // whatever the key posted
        QVERIFY(f.window->editorSheet() && f.window->editorSheet()->isVisible());
        QCOMPARE(f.model->editor().has_value(), true);

        QTest::keyClick(combo, Qt::Key_Escape); // the picker keeps the focus
        // Closing includes the save, hence the longer wait; the store is read only after the sheet
        // has gone.
        QTRY_VERIFY_WITH_TIMEOUT(!f.window->editorSheet(), 15000);
        const Invoice stored = *InputFixture::find(f.store().load().invoices, f.draft.id);
        // All three values are compared on every row. Escape in a drop-down must not take over the
        // highlighted entry, and the save on closing would have stored it if it had.
        QCOMPARE(stored.clientID, f.draft.clientID);
        QCOMPARE(stored.bank, f.draft.bank);
        QCOMPARE(stored.language, f.draft.language);
    }
    // After each dialog closes the keyboard is on a named control of the
    // window, never nowhere.
    void theFocusAfterABackupInspection_data()
    {
        QTest::addColumn<bool>("valid");
        QTest::newRow("a backup: on to its review") << true;
        QTest::newRow("not a backup: back to the button") << false;
    }

    // With a good file the focus is expected to move on to the review's restore button. With a bad
    // one an alert comes first, and the focus has to return to the button that started the
    // inspection.
    void theFocusAfterABackupInspection()
    {
        QFETCH(bool, valid);
        InputFixture f;
        const QString path = f.folder->filePath(QStringLiteral("chosen.tavixbackup"));
        if (valid) {
            // A real backup of the fixture's own store, so the inspection has something it can
            // read.
            Backup::create(f.store(), path);
        } else {
            // The file object lives only in this block: its destructor flushes and closes the file
            // before the inspection opens it.
            QFile junk(path);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write("not a backup");
        }
        // Has to be set before the button is pressed, because it is the path the file dialog is
        // answered with.
        f.openAnswer = path;
        auto *view = f.section<BackupsView>(Section::backups);
        QVERIFY(view);
        view->inspectButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(view->inspectButton(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(!view->isBusy(), 15000);
        if (!valid) {
            QTRY_VERIFY(f.window->alert() && f.window->alert()->isVisible());
            f.window->alert()->buttons().first()->click();
            QTRY_VERIFY(!f.window->alert());
            // focusWidget() belongs to the active window and is null when the application has
            // none, so the window is made active again once the alert has gone.
            QVERIFY(activate(f.window.get()));
        }
        // The cast gives both arms of the conditional a common type to compare with focusWidget().
        QWidget *expected = valid ? static_cast<QWidget *>(view->reviewRestoreButton()) : view->inspectButton();
        QTRY_COMPARE(QApplication::focusWidget(), expected);
    }

    // The store refuses to issue a Polish invoice whose KSeF applicability
    // was not reviewed; after the alert the keyboard is back on "Issue".
    void theFocusAfterARefusedIssue()
    {
        InputFixture f;
        Business business = f.store().load().business;
        business.country = QStringLiteral("PL");
        // Only the country changes; the rest of the record is what the store held. The model
        // reloads before the editor opens, so that the editor works with the new country.
        f.store().saveBusiness(business);
        f.model->reload();
        openEditor(f);
        Sheet *sheet = InputFixture::activeSheet("EditorSheet");
        QVERIFY(sheet);
        auto *editor = content<InvoiceEditor>(sheet);
        QTRY_VERIFY_WITH_TIMEOUT(editor->preview().has_value(), 15000);
        editor->issueButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(editor->issueButton(), Qt::Key_Space);
        QMessageBox *confirmation = nullptr;
        // The confirmation is created some time after the key press, so the child is searched for
        // on each poll and the assignment keeps the one found. The extra parentheses make the
        // assignment a plain condition for the macro.
        QTRY_VERIFY_WITH_TIMEOUT((confirmation = editor->findChild<QMessageBox *>(QStringLiteral("IssueConfirmation"))),
                                 15000);
        QTRY_VERIFY(confirmation->isVisible());
        confirmation->findChild<QPushButton *>(QStringLiteral("IssueAction"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(f.window->alert() && f.window->alert()->isVisible(), 15000);
        // A disabled button cannot take the focus. The alert is dismissed only once Issue is
        // enabled again, so that the focus has somewhere to return to.
        QTRY_VERIFY_WITH_TIMEOUT(editor->issueButton()->isEnabled(), 15000);
        f.window->alert()->buttons().first()->click();
        QTRY_VERIFY(!f.window->alert());
        QVERIFY(activate(sheet));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor->issueButton()));
        // The refusal must leave the stored invoice a draft, not just show an alert.
        QCOMPARE(InputFixture::find(f.store().load().invoices, f.draft.id)->state, DocumentState::draft);
    }

    // Tab goes through the editor in the order it shows: the line cards come
    // right after the item buttons and before the payment section, and the
    // preview's language picker last.
    void theEditorsTabOrder()
    {
        InputFixture f;
        openEditor(f);
        Sheet *sheet = InputFixture::activeSheet("EditorSheet");
        QVERIFY(sheet);
        auto *editor = content<InvoiceEditor>(sheet);
        // Tab order is read from an editor that already has its preview, since the walk has to
        // reach the language picker that belongs to it.
        QTRY_VERIFY_WITH_TIMEOUT(editor->preview().has_value(), 15000);
        QTest::mouseClick(editor->itemsSection()->customItemButton(), Qt::LeftButton); // a second card
        QTRY_COMPARE(editor->itemsSection()->cards().size(), 2);
        // The card is saved (the pause, the save, the reload after it), and its entrance is over.
        QTRY_VERIFY_WITH_TIMEOUT(!editor->autosaveTimer()->isActive() && !editor->busy(), 15000);
        // A reload or a moving card during the walk could change which widgets take the focus, so
        // the walk starts only when nothing is pending.
        QVERIFY(settle(*f.model));
        QTRY_VERIFY(!Motion::moving(editor));

        // The widgets in the order in which they first had the focus; an index in this list is a
        // position in the Tab order.
        QList<QWidget *> visited;
        QWidget *start = editor->customerSection()->clientPicker();
        start->setFocus(Qt::TabFocusReason);
        // A date field takes Tab through its day, month and year first.
        for (int step = 0; step < 300; ++step) {
            QWidget *focus = QApplication::focusWidget();
            // On the first pass the focus is on `start` too, but nothing has been visited yet, so
            // the loop goes on.
            if (!visited.isEmpty() && focus == start)
                break;
            // A widget that keeps the focus for several Tabs is entered once: a date field that
            // takes three presses still fills one position.
            if (!visited.contains(focus))
                visited.append(focus);
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        const auto at = [&](QWidget *widget) { return visited.indexOf(widget); };
        const qsizetype custom = at(editor->itemsSection()->customItemButton());
        const qsizetype firstCard = at(editor->itemsSection()->cards().at(0)->titleField());
        const qsizetype secondCard = at(editor->itemsSection()->cards().at(1)->titleField());
        const qsizetype bank = at(editor->paymentSection()->bankPicker());
        const qsizetype language = at(editor->languagePicker());
        // indexOf() gives -1 for a widget that was not reached, and -1 would satisfy a comparison
        // such as custom < firstCard. This check therefore has to come before the order checks.
        QVERIFY(custom >= 0 && firstCard >= 0 && secondCard >= 0 && bank >= 0 && language >= 0);
        QVERIFY(custom < firstCard);
        QVERIFY(firstCard < secondCard);
        QVERIFY(secondCard < bank);
        QVERIFY(bank < language);
    }

    // A double-click on a draft row opens the editor once; the second click
    // lands nowhere, whatever of the editor now lies under the pointer.
    void aDoubleClickOnADraftRow()
    {
        InputFixture f;
        auto *view = f.section<InvoicesView>(Section::invoices);
        QVERIFY(view);
        QListView *list = view->list();
        QModelIndex row;
        for (int i = 0; i < view->rows()->rowCount(); ++i) {
            const QModelIndex index = view->rows()->index(i, 0);
            if (index.data(DocumentListModel::DocumentIDRole).toUuid() == f.draft.id)
                row = index;
        }
        QVERIFY(row.isValid());
        // Worked out once, while the list is in view, and used for every click below: the pointer
        // stays put while the window under it changes.
        const QPoint global = list->viewport()->mapToGlobal(list->visualRect(row).center());

        // Every press the rest of the gesture delivers to the editor.
        struct Presses : QObject
        {
            // Counts deliveries rather than clicks. Qt offers a press that a widget ignores to its
            // parent, and the filter sees that too, so one click can add more than one.
            int count = 0;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                // Qt may report the second press of a quick pair as a double-click event instead
                // of a press, so both types count. The filter sits on the application, hence the
                // cast that leaves out objects which are not widgets.
                if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
                    && qobject_cast<QWidget *>(watched)
                    && qobject_cast<QWidget *>(watched)->window()->objectName() == QLatin1String("EditorSheet"))
                    ++count;
                // Only watches: returning false lets the event go on to its receiver.
                return false;
            }
        } presses;

        // As the window system delivers a click: both events to the window
        // under the pointer at that moment, at the given time.
        const auto clickAt = [&global](QWindow *window, ulong time) {
            // The same point on the screen has different local coordinates in each window, so they
            // are worked out for the window being clicked.
            const QPointF local = window->mapFromGlobal(global);
            qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                                Qt::NoModifier, time);
            // The first button argument is the state after the event: left held for the press,
            // none for the release. The release follows 60 ms later.
            qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                                Qt::NoModifier, time + 60);
        };

        // A double-click: the first click opens the editor, the second lands on it.
        int time = QTest::lastMouseTimestamp + 10000;
        clickAt(f.window->windowHandle(), time);
        QTRY_VERIFY(f.window->editorSheet() && f.window->editorSheet()->isVisible());
        QWindow *editorWindow = f.window->editorSheet()->windowHandle();
        // If the editor did not cover the row, the second click would miss it and a count of zero
        // would prove nothing.
        QVERIFY(editorWindow->geometry().contains(global));
        qApp->installEventFilter(&presses);
        // The second press comes 140 ms after the first, well within Qt's default double-click
        // interval of 400 ms.
        clickAt(editorWindow, time + 140);
        // clickAt() passes its own times, so the clock Qt Test keeps for its simulated clicks is
        // moved on by hand, past the release at time + 200.
        QTest::lastMouseTimestamp = time + 1000;
        qApp->removeEventFilter(&presses);
        QCOMPARE(presses.count, 0);
        // Checks the effect as well as the events: no picker of the editor may have dropped down.
        QVERIFY(!QApplication::activePopupWidget());

        // A click of its own, later, reaches the editor as usual.
        qApp->installEventFilter(&presses);
        // 1860 ms after the second press, too late to belong to the same gesture.
        clickAt(editorWindow, time + 2000);
        QTest::lastMouseTimestamp = time + 3000;
        qApp->removeEventFilter(&presses);
        // Shows that the filter does see presses at this point, which gives the earlier zero its
        // meaning. Only more than zero is asked for, because one press can be counted several
        // times.
        QVERIFY(presses.count > 0);
        // This click may land on a picker and open it; the popup is closed so that it does not
        // outlive the test.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }
};

// The class is declared in a .cpp file, so its meta-object code is included by hand below; without
// it the Q_OBJECT members would have no definition.
TAVIX_APP_TEST_MAIN(KeysTest)
#include "KeysTest.moc"
