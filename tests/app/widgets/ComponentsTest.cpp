/*
 * Drives the app's small widgets as a user would, with keys, focus changes and accessible text,
 * and compares what they show, hold, signal and tell a screen reader. For the input widgets the
 * point is when typed text, held value and signal may differ and when they must agree again. Icons
 * and amounts are checked by the pixels they draw, and the PDF preview is fed invoices made by
 * samplePDF. Tests that ask which control has the keyboard first wait for their window to become
 * active. Each test builds its own widgets, so none relies on another having run.
 */
#include "TestSupport.h"
#include "TypedDates.h"

#include "widgets/AmountLabel.h"
#include "widgets/BrandWordmark.h"
#include "widgets/DateField.h"
#include "widgets/DecimalInput.h"
#include "widgets/EmptyState.h"
#include "access/Focus.h"
#include "style/Icons.h"
#include "language/L.h"
#include "LocaleFormat.h"
#include "InvoicePDFCanvas.h"
#include "widgets/PDFPreview.h"
#include "widgets/SectionHeading.h"
#include "widgets/Stepper.h"
#include "TestDecimal.h"
#include "style/Theme.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>

using namespace tavix;
using tavix::testing::dec;

namespace {

// Makes an invoice with the given number of lines and returns it as PDF bytes. The count steers
// the length: the preview tests expect one page from 1 line and two or more from 90.
QByteArray samplePDF(int lines)
{
    Invoice draft;
    draft.customer.name = QStringLiteral("Preview Client");
    for (int i = 0; i < lines; ++i) {
        InvoiceLine line;
        line.title = QStringLiteral("Line %1").arg(i + 1);
        line.unitPrice = 10;
        draft.lines.push_back(line);
    }
    return InvoicePDFCanvas(draft).make();
}

} // namespace

// A test table can only have columns of types known to Qt's meta-type system;
// previewOfNothing_data needs this one.
Q_DECLARE_METATYPE(std::optional<QByteArray>)

class ComponentsTest : public QObject
{
    Q_OBJECT

private slots:
    // A modal dialog over a window: when it closes, the keyboard is back on
    // the control that opened it, wherever the window put its focus meanwhile.
    void focusComesBackAfterADialog()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *first = new QPushButton(QStringLiteral("First"));
        auto *opener = new QPushButton(QStringLiteral("Opener"));
        layout->addWidget(first);
        layout->addWidget(opener);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        opener->setFocus(Qt::TabFocusReason);
        {
            // Built while the opener has the focus. Locals go in reverse order, so at the closing
            // brace the dialog is destroyed first and the keeper last, and only then is the focus
            // expected back on the opener.
            const Focus::Keeper keeper;
            QDialog dialog(&window);
            // Queued before exec() and run by the dialog's own event loop, so the focus moves
            // while the dialog is open; reject() then ends exec().
            QTimer::singleShot(0, &dialog, [&] {
                first->setFocus(Qt::ActiveWindowFocusReason); // what a window falls back to
                dialog.reject();
            });
            dialog.exec();
            // Asks the window which child it remembers as focused, which holds even while the
            // window is not active. The keeper is still alive here, so the focus has not been
            // handed back yet.
            QCOMPARE(window.focusWidget(), first);
        }
        QCOMPARE(window.focusWidget(), opener);
    }

    // A stored value outside the stepper's range stays as it is until the
    // user steps; a step clamps into the range.
    void stepperKeepsValuesUntilStepped_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("signalled");
        QTest::newRow("inside, up") << 30 << int(Qt::Key_Up) << 31 << true;
        QTest::newRow("inside, down") << 30 << int(Qt::Key_Down) << 29 << true;
        // One step down from 3650 would be 3649, still above the range, so the value lands on the
        // maximum of 365.
        QTest::newRow("above, down clamps") << 3650 << int(Qt::Key_Down) << 365 << true;
        // Clamping here would lower the value on a press of Up, so the value stays and nothing is
        // signalled.
        QTest::newRow("above, up does nothing") << 3650 << int(Qt::Key_Up) << 3650 << false;
        QTest::newRow("at minimum, down does nothing") << 0 << int(Qt::Key_Down) << 0 << false;
        // The mirror case: one step up from -5 is -4, still below the range, so the value lands on
        // 0.
        QTest::newRow("below, up clamps") << -5 << int(Qt::Key_Up) << 0 << true;
    }

    void stepperKeepsValuesUntilStepped()
    {
        QFETCH(int, stored);
        QFETCH(int, key);
        QFETCH(int, expected);
        QFETCH(bool, signalled);

        Stepper stepper(0, 365);
        stepper.setLabel([](int value) { return QStringLiteral("Payment terms: %1 days").arg(value); });
        QSignalSpy changes(&stepper, &Stepper::valueChanged);
        stepper.setValue(stored);
        QCOMPARE(stepper.value(), stored);
        // A value set by the program is not signalled, not even one outside the range; the signal
        // is for the user's own steps.
        QCOMPARE(changes.count(), 0);
        QCOMPARE(stepper.accessibleName(), QStringLiteral("Payment terms: %1 days").arg(stored));

        stepper.show();
        stepper.setFocus();
        QTest::keyClick(&stepper, Qt::Key(key));
        QCOMPARE(stepper.value(), expected);
        QCOMPARE(changes.count(), signalled ? 1 : 0);
        // The visible text has to follow the value in every row, including those where the key
        // changed nothing.
        QCOMPARE(stepper.findChild<QLineEdit *>()->text(), QStringLiteral("Payment terms: %1 days").arg(expected));
    }

    // Typing replaces the selected label, as in a spin box; Return or leaving
    // the field shows the label again.
    void stepperTakesTypedNumbers_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("edit"); // select the whole field and type
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("leave"); // the key that ends the typing
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("signalled");
        // Each digit that leaves a number in the range counts at once: 8, 87, 876 and 8760 make
        // four signals.
        QTest::newRow("a number in the range") << 24 << true << QStringLiteral("8760") << int(Qt::Key_Return) << 8760 << 4;
        QTest::newRow("left with Tab") << 24 << true << QStringLiteral("48") << int(Qt::Key_Tab) << 48 << 2;
        // The range ends at 8760. 9, 99 and 999 are taken and signalled; a fourth 9 would make
        // 9999, so it is refused, and the fifth likewise.
        QTest::newRow("digits above the range are refused") << 24 << true << QStringLiteral("99999") << int(Qt::Key_Return) << 999 << 3;
        // 0 is below the minimum of 1, so it is never signalled, and Return brings back the stored
        // 24.
        QTest::newRow("below the range is dropped") << 24 << true << QStringLiteral("0") << int(Qt::Key_Return) << 24 << 0;
        QTest::newRow("an emptied field is dropped") << 24 << true << QString() << int(Qt::Key_Tab) << 24 << 0;
        // 1 and 12 are signalled; the h does not get into the field and so changes nothing.
        QTest::newRow("letters are refused") << 24 << true << QStringLiteral("12h") << int(Qt::Key_Return) << 12 << 2;
        // The minus sign is refused before the digit comes, which leaves a plain 5 and a single
        // signal.
        QTest::newRow("signs are refused") << 24 << true << QStringLiteral("-5") << int(Qt::Key_Return) << 5 << 1;
        QTest::newRow("a stored value above the range stays when nothing is typed")
            << 9000 << false << QString() << int(Qt::Key_Tab) << 9000 << 0;
        // Replacing the whole text gives 1 and then 12, both in the range, so the old 9000 puts no
        // limit on the typing.
        QTest::newRow("a stored value above the range gives way to a typed one")
            << 9000 << true << QStringLiteral("12") << int(Qt::Key_Return) << 12 << 2;
    }

    void stepperTakesTypedNumbers()
    {
        QFETCH(int, stored);
        QFETCH(bool, edit);
        QFETCH(QString, typed);
        QFETCH(int, leave);
        QFETCH(int, expected);
        QFETCH(int, signalled);

        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *stepper = new Stepper(1, 8760);
        stepper->setLabel([](int value) { return QStringLiteral("Every %1 hours").arg(value); });
        layout->addWidget(stepper);
        layout->addWidget(new QLineEdit); // somewhere for Tab to go
        stepper->setValue(stored);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Set up after setValue and the showing of the window, so it counts only what the keys
        // below cause.
        QSignalSpy changes(stepper, &Stepper::valueChanged);

        stepper->setFocus(Qt::TabFocusReason);
        if (edit) {
            QTest::keyClick(stepper, Qt::Key_A, Qt::ControlModifier);
            // keyClicks with an empty string presses nothing, so the selected text has to be
            // deleted by a key of its own.
            if (typed.isEmpty())
                QTest::keyClick(stepper, Qt::Key_Backspace);
            QTest::keyClicks(stepper, typed);
        }
        QTest::keyClick(stepper, Qt::Key(leave));
        QCOMPARE(stepper->value(), expected);
        QCOMPARE(changes.count(), signalled);
        // The last signal must carry the final value, or a listener would be left with a number
        // from the middle of the typing.
        if (signalled)
            QCOMPARE(changes.last().first().toInt(), expected);
        QCOMPARE(stepper->text(), QStringLiteral("Every %1 hours").arg(expected));
        QCOMPARE(stepper->accessibleName(), QStringLiteral("Every %1 hours").arg(expected));

        // Steps go on from the typed value.
        stepper->setFocus();
        // The stepping has to start from the settled number and not from leftover text: after 48
        // the next value is 47.
        QTest::keyClick(stepper, Qt::Key_Down);
        // For the stored 9000 the step gives 8999, which is still above the range and clamps to
        // 8760; the other rows simply lose 1.
        QCOMPARE(stepper->value(), std::min(expected - 1, 8760));
    }

    // One format per interface language in fields and lists, whatever the
    // locale the program runs under.
    void datesShowOneFormatPerLanguage_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("list");
        QTest::newRow("English") << Language::en << QStringLiteral("17/12/2026") << QStringLiteral("17 Dec 2026");
        QTest::newRow("Polish") << Language::pl << QStringLiteral("17.12.2026") << QStringLiteral("17 gru 2026");
    }

    void datesShowOneFormatPerLanguage()
    {
        QFETCH(Language, language);
        QFETCH(QString, field);
        QFETCH(QString, list);
        // A default-constructed QLocale is a copy of the current default, kept here so it can be
        // put back at the end.
        const QLocale before;
        // The three locales write dates in different ways, so a format taken from the locale would
        // show up in at least one of the comparisons.
        for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                                      QLocale(QLocale::English, QLocale::UnitedStates)}) {
            QLocale::setDefault(locale);
            // Made after the default locale has changed, so the field has every chance to pick
            // that locale up.
            DateField edit(QDate(2026, 12, 17));
            edit.setLanguage(language);
            QCOMPARE(edit.text(), field);
            // The time is chosen to show two rules: the hour is padded to 09, and the 42 seconds
            // are dropped without rounding up to 09:06.
            const Timestamp moment = Calendar::fromDateTime(QDateTime(QDate(2026, 12, 17), QTime(9, 5, 42)));
            QCOMPARE(LocaleFormat::mediumDate(moment, language), list);
            QCOMPARE(LocaleFormat::mediumDateTime(moment, language), list + QStringLiteral(" 09:05"));
        }
        QLocale::setDefault(before);
    }

    // A refused text is marked where it is seen and heard; the next date
    // the field takes clears the mark.
    void aRefusedDateIsMarked()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *edit = new DateField(QDate(2026, 12, 17));
        layout->addWidget(edit);
        layout->addWidget(new QLineEdit);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy changes(edit, &QDateEdit::dateChanged);
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        // Day, month and year are in the right order, but English takes slashes, so the dashes
        // alone make this text refused.
        QTest::keyClicks(edit, QStringLiteral("05-01-2027"));
        QVERIFY(!edit->isRefused()); // not while typing
        // Leaving the field is what passes judgement on the text; until then a half-typed date
        // must not be marked.
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(edit->isRefused());
        // The refused text stays for the user to correct, while the date underneath keeps its last
        // good value and no change is signalled.
        QCOMPARE(edit->text(), QStringLiteral("05-01-2027"));
        QCOMPARE(edit->date(), QDate(2026, 12, 17));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(edit->accessibleDescription(), QStringLiteral("Not a date. Type it as DD/MM/YYYY."));
        // The same message reaches the eye through the tool tip and a screen reader through the
        // description.
        QCOMPARE(edit->toolTip(), edit->accessibleDescription());
        // Text and date disagree at this point, which a caller could not learn from date() alone.
        QVERIFY(!edit->holdsItsDate());

        // The language changes while the mark is still on; the date set next must clear the mark
        // and be written in the new language's form.
        edit->setLanguage(Language::pl);
        edit->setDate(QDate(2027, 1, 5));
        QVERIFY(!edit->isRefused());
        QVERIFY(edit->accessibleDescription().isEmpty());
        QCOMPARE(edit->text(), QStringLiteral("05.01.2027"));
        QVERIFY(edit->holdsItsDate());

        // The Up key steps a day from the date the field holds.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Up);
        // Only a later date is asked for, not a fixed distance.
        QVERIFY(edit->date() > QDate(2027, 1, 5));
        QVERIFY(!edit->isRefused());

        // Coming in with Tab selects the whole date, so typing replaces it.
        edit->clearFocus();
        // The focus was dropped first because setFocus on a control that already has it sends no
        // new focus event, and the selecting happens on the way in.
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit, QStringLiteral("06.01.2027"));
        // Return settles the text without the focus leaving the field.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->date(), QDate(2027, 1, 6));
        QVERIFY(!edit->isRefused());
    }

    // Text a screen reader or dictation sets through the accessibility
    // interface is read as typed text is: a date in the language's form
    // becomes the field's date; anything else stays as set and is marked at
    // once, since no leaving of the field need follow.
    void aDateSetAccessiblyIsReadAsTyped_data() { test::addTypedDateRows(); }

    // A row with a null date is one whose text must be refused, so each comparison below has two
    // outcomes that depend on date.isNull().
    void aDateSetAccessiblyIsReadAsTyped()
    {
        QFETCH(Language, language);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *edit = new DateField(QDate(2026, 12, 17));
        edit->setLanguage(language);
        layout->addWidget(edit);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        test::setTextAccessibly(edit, typed);
        QCOMPARE(edit->isRefused(), date.isNull());
        // A refused text leaves the starting date in place instead of an empty one.
        QCOMPARE(edit->date(), date.isNull() ? QDate(2026, 12, 17) : date);
        QCOMPARE(edit->holdsItsDate(), !date.isNull());
        QCOMPARE(edit->accessibleDescription(),
                 date.isNull() ? L::text(DateField::refusedMessage, language) : QString());
        // Holds in both cases: accepted text is not reformatted and refused text is not taken
        // away.
        QCOMPARE(edit->text(), typed);
    }

    void themeColours()
    {
        QCOMPARE(Theme::accent(), QColor::fromRgb(245, 82, 5));
        // The same colour in hexadecimal: 245 is f5, 82 is 52 and 5 is 05, so the leading zero has
        // to be kept.
        QCOMPARE(Theme::accent().name(), QStringLiteral("#f55205"));
        QCOMPARE(Theme::cyan(), QColor::fromRgb(1, 215, 223));
    }

    void everySymbolHasAnIcon_data()
    {
        QTest::addColumn<QString>("symbol");
        // Each symbol becomes a row named after itself, so a failure tells which icon is missing.
        for (const char *name : {"square.grid.2x2", "doc.text", "doc.text.magnifyingglass", "person.2",
                                 "square.stack.3d.up", "chart.bar.xaxis", "externaldrive", "slider.horizontal.3",
                                 "questionmark.circle", "plus", "doc.badge.plus", "magnifyingglass",
                                 "checkmark.circle.fill", "checkmark.circle", "minus.circle", "checkmark.seal",
                                 "checkmark.shield", "trash", "sparkles", "person.badge.plus", "person", "globe",
                                 "doc.richtext", "doc.text.image", "doc.badge.clock", "building.2",
                                 "arrow.uturn.backward", "square.and.arrow.up", "plus.square",
                                 "externaldrive.badge.checkmark", "exclamationmark.triangle", "chevron.right",
                                 "chart.xyaxis.line", "arrow.up.right", "envelope", "folder"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void everySymbolHasAnIcon()
    {
        QFETCH(QString, symbol);
        QVERIFY(!Icons::breezeName(symbol).isEmpty());
        const QIcon icon = Icons::symbol(symbol);
        // The message gives the mapped icon name, since a null icon can also mean that the name is
        // known but no such icon could be loaded.
        QVERIFY2(!icon.isNull(), qPrintable(Icons::breezeName(symbol)));
        // Drawn, not just found: the pixmap has visible pixels.
        const QImage image = icon.pixmap(22, 22).toImage();
        // Both loops stop at the first pixel that is not fully transparent.
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) > 0;
        QVERIFY(drawn);
    }

    void tintedSymbolIsDrawnInItsColour()
    {
        // Black is the handy tint for this: red, green and blue add up to 0, so a single sum
        // checks all three.
        const QImage image = Icons::symbol(QStringLiteral("plus"), Qt::black).pixmap(22, 22).toImage();
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0) {
                    // Half-transparent pixels at the edges count as well; they differ in alpha
                    // only and must still be black.
                    ++drawn;
                    QCOMPARE(qRed(image.pixel(x, y)) + qGreen(image.pixel(x, y)) + qBlue(image.pixel(x, y)), 0);
                }
        // Without this an entirely transparent picture would pass, as the loop would have had
        // nothing to compare.
        QVERIFY(drawn > 0);
    }

    void unknownSymbolGivesNoIcon()
    {
        // An unknown name yields an empty name and a null icon instead of some substitute, which
        // is what lets the test above notice a missing entry.
        QVERIFY(Icons::breezeName(QStringLiteral("no.such.symbol")).isEmpty());
        QVERIFY(Icons::symbol(QStringLiteral("no.such.symbol")).isNull());
    }

    void emptyStateButtonNeedsTitleAndAction()
    {
        int pressed = 0;
        const auto action = [&pressed] { ++pressed; };
        EmptyState both(QStringLiteral("person.2"), QStringLiteral("Good work starts with people"),
                        QStringLiteral("Save your client details once and use them on every invoice."),
                        QStringLiteral("New Invoice"), action);
        QVERIFY(both.button());
        // The button must not only exist but also run the action, exactly once for one click.
        both.button()->click();
        QCOMPARE(pressed, 1);

        // A title without an action would give a button that does nothing, so no button is made.
        EmptyState titleOnly(QStringLiteral("person.2"), QStringLiteral("Clients"), QStringLiteral("x"),
                             QStringLiteral("New Invoice"));
        QVERIFY(!titleOnly.button());
        // An action without a title would give a button with no words on it, so here too there is
        // none.
        EmptyState actionOnly(QStringLiteral("person.2"), QStringLiteral("Clients"), QStringLiteral("x"),
                              std::nullopt, action);
        QVERIFY(!actionOnly.button());
    }

    void emptyStateFollowsTheLanguage()
    {
        EmptyState state(QStringLiteral("person.2"), QStringLiteral("Good work starts with people"),
                         QStringLiteral("Save your client details once and use them on every invoice."),
                         QStringLiteral("New Invoice"), [] {});
        QCOMPARE(state.titleLabel()->text(), QStringLiteral("Good work starts with people"));
        state.setLanguage(Language::pl);
        QCOMPARE(state.titleLabel()->text(), QStringLiteral("Dobra praca zaczyna się od ludzi"));
        QCOMPARE(state.detailLabel()->text(), QStringLiteral("Zapisz dane klienta raz i używaj ich na każdej fakturze."));
        QCOMPARE(state.button()->text(), QStringLiteral("Nowa faktura"));
        // Going back to English must restore the first texts, so the widget has to remember what
        // it was given and not translate from what it shows.
        state.setLanguage(Language::en);
        QCOMPARE(state.titleLabel()->text(), QStringLiteral("Good work starts with people"));
    }

    void sectionHeadingSubtitle()
    {
        SectionHeading plain(QStringLiteral("Totals"));
        // isHidden() is asked because the heading is never shown: isVisible() would be false for
        // every label here, with or without a subtitle.
        QVERIFY(plain.subtitleLabel()->isHidden());
        // A single space counts as a subtitle and keeps its label; only an empty string hides it.
        SectionHeading blank(QStringLiteral("Totals"), QStringLiteral(" "));
        QVERIFY(!blank.subtitleLabel()->isHidden());
        QCOMPARE(blank.subtitleLabel()->text(), QStringLiteral(" "));
        blank.setSubtitle(QString());
        QVERIFY(blank.subtitleLabel()->isHidden());
        QCOMPARE(blank.titleLabel()->text(), QStringLiteral("Totals"));
    }

    void decimalInputTyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("value");
        // -1 is what the field holds for text it cannot read as a number, the empty text included.
        QTest::newRow("cleared") << "" << "-1";
        // The comma is taken as a decimal separator, which is why the comma in the grouping row
        // below cannot pass as a thousands separator.
        QTest::newRow("comma") << "1,5" << "1.5";
        QTest::newRow("spaces around") << " 2 " << "2";
        QTest::newRow("negative") << "-0.5" << "-0.5";
        QTest::newRow("plus sign") << "+3" << "3";
        QTest::newRow("many decimals") << "0.123456789" << "0.123456789";
        // Unfinished input is not rounded off to 12: it counts as unreadable until another digit
        // follows.
        QTest::newRow("trailing point") << "12." << "-1";
        QTest::newRow("lone minus") << "-" << "-1";
        QTest::newRow("two points") << "1.5.0" << "-1";
        // The exponent form is refused although many number parsers would read it as 1000.
        QTest::newRow("exponent") << "1e3" << "-1";
        QTest::newRow("grouping") << "1,000.00" << "-1";
        QTest::newRow("lone point") << "." << "-1";
        QTest::newRow("letters") << "abc" << "-1";
    }

    void decimalInputTyping()
    {
        QFETCH(QString, typed);
        QFETCH(QString, value);
        QWidget window;
        // The starting 7 appears in none of the expected values, so a row cannot pass merely
        // because nothing happened.
        auto *input = new DecimalInput(QStringLiteral("Unit price"), dec("7"), &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(input->text(), QStringLiteral("7"));
        QSignalSpy written(input, &DecimalInput::valueChanged);
        input->setFocus();
        input->selectAll();
        // Emptying the field first is a change of its own, from 7 to -1, so even the row that
        // types nothing has something to signal.
        QTest::keyClick(input, Qt::Key_Backspace);
        QTest::keyClicks(input, typed);
        QCOMPARE(input->value(), dec(value.toLatin1().constData()));
        // The number of signals depends on how many keys a row presses, so only their presence is
        // checked.
        QVERIFY(!written.isEmpty());
        QCOMPARE(input->text(), typed); // typing is never rewritten
    }

    void decimalInputShowsPlainText()
    {
        // Plain text has no grouping marks and no trailing zeros: 1234567.50 is written 1234567.5,
        // while the zeros of 100 below stay.
        QCOMPARE(DecimalInput::plainText(dec("1234567.50")), QStringLiteral("1234567.5"));
        QCOMPARE(DecimalInput::plainText(dec("-0.25")), QStringLiteral("-0.25"));
        QCOMPARE(DecimalInput::plainText(dec("100")), QStringLiteral("100"));
        // The decimal type has a not-a-number value, so the word NaN needs its own check that it
        // ends up as -1 like other unreadable text.
        QCOMPARE(DecimalInput::valueOf(QStringLiteral("NaN")), dec("-1"));

        DecimalInput input(QStringLiteral("Quantity"), dec("2.50"));
        QCOMPARE(input.placeholderText(), QStringLiteral("Quantity"));
        QCOMPARE(input.accessibleName(), QStringLiteral("Quantity"));
        input.show();
        QCOMPARE(input.text(), QStringLiteral("2.5"));
        QCOMPARE(input.value(), dec("2.5"));

        // Leaving the field keeps what was typed, trailing zeros included.
        input.setText(QStringLiteral("3.10"));
        // The value compares as a number, so 3.10 equals 3.1 even though the text keeps its zero.
        QCOMPARE(input.value(), dec("3.1"));
        input.clearFocus();
        QCOMPARE(input.text(), QStringLiteral("3.10"));
    }

    // What the user typed since taking the focus is the field's value: a
    // value from outside neither rewrites the text nor replaces the value
    // (the field writes the typed value back), so what the field shows is
    // what its caller holds, during the typing and after it.
    void decimalInputKeepsTheTypingOverOutsideChanges()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *input = new DecimalInput(QStringLiteral("Amount"), dec("1"));
        auto *other = new QLineEdit;
        layout->addWidget(input);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Decimal held = input->value(); // the caller's copy, bound to the field
        // Plays the caller that stores each signalled value; comparing held with the text shows
        // whether the two sides have drifted apart.
        connect(input, &DecimalInput::valueChanged, input, [&held](const Decimal &value) { held = value; });

        input->setFocus();
        QVERIFY(input->hasFocus());
        // The cursor goes behind the 1, so the typed 2 makes 12 and neither 21 nor a replacement.
        QTest::keyClick(input, Qt::Key_End);
        QTest::keyClicks(input, QStringLiteral("2"));
        QCOMPARE(input->text(), QStringLiteral("12"));
        // The user has typed since taking the focus, so 99.9 is turned away and the caller is left
        // with 12.
        input->setValue(dec("99.9")); // from the catalogue, say
        QCOMPARE(input->text(), QStringLiteral("12"));
        // The cursor is still behind the second digit; rewriting the text, even with the same
        // text, could have moved it.
        QCOMPARE(input->cursorPosition(), 2);
        QCOMPARE(input->value(), dec("12"));
        QCOMPARE(held, dec("12"));

        // Typed back to the value it had before: still the user's.
        QTest::keyClick(input, Qt::Key_Backspace);
        QCOMPARE(input->text(), QStringLiteral("1"));
        // The text equals the starting value again, so comparing values cannot tell whether the
        // user typed; the field has to remember that they did.
        input->setValue(dec("99.9"));
        QCOMPARE(input->text(), QStringLiteral("1"));
        QCOMPARE(held, dec("1"));

        // The typing over, the field shows what it holds, and a value from
        // outside shows at once.
        other->setFocus();
        QVERIFY(!input->hasFocus());
        // Leaving the field must not let the refused 99.9 in afterwards.
        QCOMPARE(input->text(), QStringLiteral("1"));
        QCOMPARE(input->value(), dec("1"));
        input->setValue(dec("45.5"));
        QCOMPARE(input->text(), QStringLiteral("45.5"));
        // The outside value also reaches the caller's copy, so valueChanged is sent for setValue
        // here and not for typing alone.
        QCOMPARE(held, dec("45.5"));

        // Focused but not typed into: a value from outside shows at once.
        input->setFocus();
        QVERIFY(input->hasFocus());
        // Having the focus is not enough to protect the text; only typing is.
        input->setValue(dec("975"));
        QCOMPARE(input->text(), QStringLiteral("975"));
        QCOMPARE(held, dec("975"));
        QTest::keyClick(input, Qt::Key_End);
        QTest::keyClicks(input, QStringLiteral("0"));
        // One typed 0 has turned 975 into 9750 and made the text the user's again, so this value
        // is turned away like the 99.9 before.
        input->setValue(dec("45.5"));
        QCOMPARE(input->text(), QStringLiteral("9750"));
        QCOMPARE(held, dec("9750"));
        other->setFocus();
        QCOMPARE(input->text(), QStringLiteral("9750"));
        QCOMPARE(input->value(), dec("9750"));

        // The typing is over here, so an ordinary number would be shown; this one is refused for
        // being no number.
        input->setValue(Decimal::nan()); // not a number: the text stays
        QCOMPARE(input->text(), QStringLiteral("9750"));
    }

    void wordmark()
    {
        BrandWordmark mark(170);
        QVERIFY(mark.showsImage());
        QCOMPARE(mark.displayWidth(), 170.0);
        // The height follows from the width and the picture's proportions, so it is a fraction and
        // is compared with a small tolerance.
        QVERIFY(qAbs(mark.displayHeight() - 36.09) < 0.01);
        // 34 is a fifth of the width of 170.
        QCOMPARE(mark.fallbackPointSize(), 34.0);
        QCOMPARE(mark.width(), 170);
        // A widget has whole pixels: 36.09 is rounded up to 37, as 36 would cut off the lower
        // edge.
        QCOMPARE(mark.height(), 37);
        QCOMPARE(mark.accessibleName(), QStringLiteral("Tavix"));
        QVERIFY(!BrandWordmark::loadImage().isNull());
    }

    void previewOfNothing_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("data");
        QTest::newRow("no data") << std::optional<QByteArray>();
        // Differs from the row above: the optional does hold a value, but that value has no bytes.
        QTest::newRow("empty data") << std::optional<QByteArray>(QByteArray());
        // Begins like a PDF, so a look at the first bytes alone would accept it; the document
        // still has no page to show.
        QTest::newRow("not a PDF") << std::optional<QByteArray>(QByteArray("%PDF-1.7 but nothing else"));
    }

    void previewOfNothing()
    {
        QFETCH(std::optional<QByteArray>, data);
        PDFPreview preview;
        preview.resize(600, 800);
        preview.setData(data);
        QCOMPARE(preview.pageCount(), 0);
    }

    void previewShowsEveryPage()
    {
        PDFPreview preview;
        preview.resize(600, 800);
        preview.show();
        preview.setData(samplePDF(1));
        QCOMPARE(preview.pageCount(), 1);
        // At normal sizes a page is 28 pixels narrower than the viewport.
        QCOMPARE(preview.pageWidth(), preview.viewport()->width() - 28);

        const QByteArray longer = samplePDF(90);
        preview.setData(longer);
        QVERIFY(preview.pageCount() >= 2);
        // The exact number of pages depends on the layout of the invoice, so it is taken from the
        // preview and only compared with itself.
        const int pages = preview.pageCount();
        preview.setData(longer); // the same bytes keep what is shown
        QCOMPARE(preview.pageCount(), pages);
        // Taking the data away must also remove the pages already shown.
        preview.setData(std::nullopt);
        QCOMPARE(preview.pageCount(), 0);

        preview.setData(samplePDF(1));
        // 110 less 28 leaves 82 at most, so the lower limit of 100 applies instead.
        preview.resize(110, 400); // narrower than 128: pages stay 100 wide
        QCOMPARE(preview.pageWidth(), 100);
        // value(0) gives a null pointer when there is no child widget, so the next check fails
        // cleanly where first() would not be allowed.
        const QWidget *page = preview.widget()->findChildren<QWidget *>().value(0);
        QVERIFY(page);
        QCOMPARE(page->width(), 100);
        QCOMPARE(page->accessibleName(), QStringLiteral("PDF 1"));
    }

    // Amounts with as many digits take the same width and end their figures
    // in the same columns, also in a font whose digits differ in width.
    void amountsHaveTabularDigits()
    {
        QFont font(QStringLiteral("Inter"));
        font.setPixelSize(20);
        // The same pattern of figures with narrow ones, wide eights and a mix, so digits of
        // unequal width would give three different widths.
        const QStringList amounts{QStringLiteral("£1,111.11"), QStringLiteral("£8,888.88"),
                                  QStringLiteral("£4,070.70")};
        const QFontMetrics metrics(font);
        // With equally wide digits the comparisons would hold for a plain label too and prove
        // nothing, so the test is skipped. The same goes for a font that Qt puts in Inter's place.
        if (metrics.horizontalAdvance(amounts[0]) == metrics.horizontalAdvance(amounts[1]))
            QSKIP("the font at hand has digits of one width already");

        std::vector<int> widths;
        std::vector<int> firstInk;
        for (const QString &amount : amounts) {
            AmountLabel label;
            label.setFont(font);
            label.setText(amount);
            // Aligned to the right, the amounts share their right edge, so any difference in width
            // moves the currency sign at the left.
            label.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            widths.push_back(label.sizeHint().width());
            label.resize(200, 40);
            const QImage image = label.grab().toImage();
            // The leftmost column with ink: where the currency sign begins.
            int column = image.width();
            // Goes through the columns from the left, with image.width() standing for "none found
            // yet", which also ends the outer loop. The corner pixel serves as the background
            // colour.
            for (int x = 0; x < image.width() && column == image.width(); ++x)
                for (int y = 0; y < image.height(); ++y)
                    if (image.pixelColor(x, y) != image.pixelColor(0, 0)) {
                        column = x;
                        break;
                    }
            firstInk.push_back(column);
        }
        // Widths first, then ink: sizeHint() could promise equal widths while the figures were
        // still drawn at uneven ones.
        QCOMPARE(widths[1], widths[0]);
        QCOMPARE(widths[2], widths[0]);
        QCOMPARE(firstInk[1], firstInk[0]);
        QCOMPARE(firstInk[2], firstInk[0]);
    }
};


TAVIX_APP_TEST_MAIN(ComponentsTest)
#include "ComponentsTest.moc"
