/*
 * Drives the invoice editor with clicks and keys and checks both the result and the motion that
 * leads to it. A test gets a seeded model in its own temporary folder from init(), shows an editor
 * with open(), and then usually forces motion on or off, so that opening itself runs with the
 * platform's default. The draft and the set of widgets are checked straight after the action, the
 * first frame of the motion next, and the resting state once nothing moves. cleanup() takes the
 * editor down before the model and drops the forced setting.
 */
#include "TestSupport.h"

#include "model/AppModel.h"
#include "CountingAmount.h"
#include "CustomerSection.h"
#include "widgets/DecimalInput.h"
#include "InvoiceEditor.h"
#include "InvoiceLineEditor.h"
#include "ItemsSection.h"
#include "Money.h"
#include "style/Motion.h"
#include "Store.h"
#include "style/Theme.h"
#include "TotalsSection.h"

#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVariantAnimation>

#include <memory>

using namespace tavix;

namespace {

// Both limits are upper bounds only: the waits poll and return as soon as their condition holds,
// so large values cost time just when a test fails.
constexpr int settleMs = 15000;
constexpr int motionMs = 5000; // generous: the transitions themselves last under half a second

using test::choose;

// A widget without an opacity effect counts as fully opaque, which is also its resting state;
// qobject_cast gives null both for no effect and for an effect of another kind.
qreal opacityOf(const QWidget *widget)
{
    const auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

// Every animation running in `root` stops at `fraction` of its run, for a picture.
void freeze(QWidget *root, qreal fraction)
{
    // findChildren searches the whole tree below root, so animations are found as long as they are
    // parented to some object inside it.
    for (QVariantAnimation *animation : root->findChildren<QVariantAnimation *>())
        if (animation->state() == QAbstractAnimation::Running) {
            // Paused first, so that the clock cannot move the animation on from the chosen moment.
            // With a duration of 200 and a fraction of 0.5 the animation stands at 100.
            animation->pause();
            animation->setCurrentTime(int(animation->duration() * fraction));
        }
}

// The counterpart of freeze(): paused animations run on from where they were put, so a later
// waitForStillness() can see them end.
void resume(QWidget *root)
{
    for (QVariantAnimation *animation : root->findChildren<QVariantAnimation *>())
        if (animation->state() == QAbstractAnimation::Paused)
            animation->resume();
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function and each of its data rows, so
// the pointers below are fresh for every row while the plain members live on.
class EditorMotionTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;
    // Declared before the editor, which is built on references into the model. Members are
    // destroyed in reverse order, so even without cleanup() the editor would go first.
    std::unique_ptr<AppModel> model;
    // Empty until a test calls open(); the helpers that read it need that call first.
    std::unique_ptr<InvoiceEditor> editor;
    // Kept as members so that tests can compare the editor's draft with the same ids, names and
    // currencies that seed() stored.
    Client acme, nowak;
    Service logo;

    // Goes through the current model, so it is usable only between init() and cleanup().
    Store &store() { return *model->store(); }

    // Fills the store with one business, two clients and one service. Quick-add and the service
    // menu rely on the single service.
    void seed()
    {
        Business business;
        business.legalName = QStringLiteral("Halvaren Studio Ltd");
        business.address = QStringLiteral("Unit 4, 12 Canal Street\nManchester");
        business.country = QStringLiteral("GB");
        business.setupComplete = true;
        store().saveBusiness(business);
        acme.name = QStringLiteral("Acme Ltd");
        acme.address = QStringLiteral("1 Market Square, Leeds");
        acme.taxID = QStringLiteral("GB123456789");
        store().saveClient(acme);
        nowak.name = QStringLiteral("Nowak sp. z o.o.");
        // A currency of its own, so that choosing this client also changes the invoice's currency
        // and, in interruptedTransitions(), rebuilds the line cards.
        nowak.currency = Currency::PLN;
        store().saveClient(nowak);
        logo.name = QStringLiteral("Logo design");
        logo.price = 450;
        store().saveService(logo);
        // The records were written to the store directly, so the model has to load them before an
        // editor is opened on it.
        model->reload();
        model->setShowSetup(false);
    }

    // Leaves an editor on screen with its first preview ready, so that the tests start from a
    // quiet window and not in the middle of loading.
    void open()
    {
        model->newInvoice(std::nullopt, false);
        QVERIFY(test::settle(*model));
        QVERIFY(model->editor());
        // The editor works on the model's own editing state, which newInvoice() has to have
        // created; hence the check just before.
        editor = std::make_unique<InvoiceEditor>(*model, *model->editor());
        editor->resize(1220, 800);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        QTRY_VERIFY_WITH_TIMEOUT(editor->preview().has_value(), settleMs);
    }

    // Both conditions are needed: an active timer means a save that has not started yet, and
    // busy() covers work already under way. Checking only one could return between the two.
    void settle()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!editor->busy() && !editor->autosaveTimer()->isActive(), settleMs);
    }

    bool moving() { return Motion::moving(editor.get()); }

    // Returns at once when nothing moves, so the reduced rows can call it as well.
    void waitForStillness() { QVERIFY(QTest::qWaitFor([this] { return !moving(); }, motionMs)); }

    // Adds a line as the table row says.
    void addLine(const QString &way)
    {
        ItemsSection *items = editor->itemsSection();
        if (way == QLatin1String("custom")) {
            QTest::mouseClick(items->customItemButton(), Qt::LeftButton);
        } else if (way == QLatin1String("menu")) {
            // Picks the entry by its text, so the name must be the one seed() stored.
            choose(items->addServiceMenu(), logo.name);
        } else {
            // Typing narrows the quick-add rows. Exactly one is expected, since one service is
            // stored, and the count is checked before front() is used.
            items->searchField()->setFocus();
            QTest::keyClicks(items->searchField(), QStringLiteral("logo"));
            QCOMPARE(items->quickAddRows().size(), 1);
            QTest::mouseClick(items->quickAddRows().front(), Qt::LeftButton);
        }
    }

private slots:
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        // Named before the model is built, with a new folder for each row, so that no row starts
        // with the records of another.
        qputenv("TAVIX_DATA_DIR", QFile::encodeName(folder->filePath(QStringLiteral("data"))));
        model = std::make_unique<AppModel>();
        QVERIFY(!model->error());
        seed();
    }

    void cleanup()
    {
        editor.reset();
        // One turn of the event loop runs the deletions the editor left for later while the model
        // still exists.
        QTest::qWait(0);
        model.reset();
        // An empty optional removes the override, so a row that forced motion on does not change
        // the next one.
        Motion::forceReduced(std::nullopt);
    }

    // The offscreen platform counts as reduced motion, whatever the desktop:
    // tests and renders see every change at once unless they ask for motion.
    void offscreenMeansReducedMotion()
    {
        QVERIFY(Motion::reduced());
        Motion::forceReduced(false);
        QVERIFY(!Motion::reduced());
        // Clearing the override is not the same as forcing false: the platform's answer, reduced,
        // comes back.
        Motion::forceReduced(std::nullopt);
        QVERIFY(Motion::reduced());
    }

    // Every way of adding gives the new card at once; with motion it grows
    // and fades in, and ends as a plain card.
    void addingALine_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("reduced");
        // Three ways times two settings give six rows, named for example "menu, animated".
        for (const char *way : {"custom", "menu", "quick-add"})
            for (const bool reduced : {true, false})
                QTest::addRow("%s, %s", way, reduced ? "reduced" : "animated") << QString::fromLatin1(way) << reduced;
    }

    void addingALine()
    {
        QFETCH(QString, way);
        QFETCH(bool, reduced);
        open();
        // Forced only now, so that the new line is the only thing that can be moving when moving()
        // is checked below.
        Motion::forceReduced(reduced);
        addLine(way);

        // The draft, its autosave and the set of cards change at once.
        QCOMPARE(editor->invoice().lines.size(), std::size_t(1));
        // An active timer shows that the new line was noticed as a change but has not been written
        // yet.
        QVERIFY(editor->autosaveTimer()->isActive());
        ItemsSection *items = editor->itemsSection();
        QCOMPARE(items->cards().size(), 1);
        InvoiceLineEditor *card = items->cards().front();
        QCOMPARE(card->lineID(), editor->invoice().lines[0].id);
        QVERIFY(!items->emptyHint()->isVisible());
        QVERIFY(tavix::test::unnamedControls(editor.get()).isEmpty());

        QCOMPARE(moving(), !reduced);
        if (!reduced) {
            // The starting values of the transition, no height and no opacity. They are read
            // before any wait, because the first frames would already change them.
            QCOMPARE(card->maximumHeight(), 0);
            QCOMPARE(opacityOf(card), 0.0);
            waitForStillness();
        }
        // QWIDGETSIZE_MAX is Qt's value for no limit. A height cap left from the animation would
        // cut off a card whose content grows later.
        QCOMPARE(card->maximumHeight(), QWIDGETSIZE_MAX);
        QVERIFY(!card->graphicsEffect());
        // Retried, because the layout gives the card its height in a later turn of the event loop.
        QTRY_VERIFY(card->height() >= card->minimumSizeHint().height());
    }

    // The removed card leaves the cards and the keyboard at once; with motion
    // a picture of it shrinks away, after which the next card is where the
    // removed one was.
    void removingALine_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("reduced") << true;
        QTest::newRow("animated") << false;
    }

    void removingALine()
    {
        QFETCH(bool, reduced);
        open();
        ItemsSection *items = editor->itemsSection();
        QTest::mouseClick(items->customItemButton(), Qt::LeftButton);
        QTest::mouseClick(items->customItemButton(), Qt::LeftButton);
        // QPointer turns null when the card is deleted, which is how the test sees the deletion
        // further down without touching freed memory.
        QPointer<InvoiceLineEditor> first = items->cards().at(0);
        InvoiceLineEditor *second = items->cards().at(1);
        QTRY_VERIFY(second->height() >= second->minimumSizeHint().height()); // laid out
        // Read after the layout has run; before that both cards could still report the same
        // position.
        const int firstTop = first->y();
        // The focus sits inside the card about to go, so the check below proves that removal moves
        // it out.
        first->titleField()->setFocus();

        // The two cards were added before this, under the default setting, so only the removal is
        // animated.
        Motion::forceReduced(reduced);
        QTest::mouseClick(first->removeButton(), Qt::LeftButton);
        QCOMPARE(editor->invoice().lines.size(), std::size_t(1));
        QCOMPARE(items->cards(), QList<InvoiceLineEditor *>{second});
        // The card is hidden at once but deleted later, so it can still be asked here.
        QVERIFY(first->isHidden());
        QVERIFY(!first->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(moving(), !reduced);
        // Lets the deferred deletion run. It must not wait for the motion, since the card has to
        // be gone while its picture still shrinks.
        QTest::qWait(0);
        QVERIFY(first.isNull()); // gone from the keyboard and the accessibility tree
        QVERIFY(tavix::test::unnamedControls(editor.get()).isEmpty());
        waitForStillness();
        // The second card ends at the top the first one had, so no gap is left behind.
        QTRY_COMPARE(second->y(), firstTop);

        // The last card goes: the hint is there at once.
        QTest::mouseClick(second->removeButton(), Qt::LeftButton);
        QVERIFY(items->cards().isEmpty());
        QVERIFY(items->emptyHint()->isVisible());
        waitForStillness();
    }

    void choosingAClient_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("reduced") << true;
        QTest::newRow("animated") << false;
    }

    void choosingAClient()
    {
        QFETCH(bool, reduced);
        open();
        Motion::forceReduced(reduced);
        CustomerSection *customer = editor->customerSection();
        QVERIFY(!customer->customerCard()->isVisible());
        // The first pass makes the card appear, the second changes one already shown; both must
        // fade in from zero.
        for (const Client &client : {acme, nowak}) {
            choose(customer->clientPicker(), client.name);
            QCOMPARE(editor->invoice().clientID, std::optional<QUuid>(client.id));
            QCOMPARE(editor->invoice().currency, client.currency);
            QVERIFY(customer->customerCard()->isVisible());
            QVERIFY(!customer->customerCard()->findChildren<QLabel *>().isEmpty());
            // Relies on the name being the first label found in the card.
            QCOMPARE(customer->customerCard()->findChildren<QLabel *>().front()->text(), client.name);
            QCOMPARE(opacityOf(customer->customerCard()), reduced ? 1.0 : 0.0);
            QCOMPARE(Motion::moving(customer), !reduced);
            waitForStillness();
            QVERIFY(!customer->customerCard()->graphicsEffect());
        }
        // Choosing the same client again changes nothing, so nothing moves.
        choose(customer->clientPicker(), nowak.name);
        // Checked in both rows: even with motion forced on, an unchanged choice starts nothing.
        QVERIFY(!moving());
    }

    // The total's text is the final amount at once; with motion the figure on
    // screen counts from the old amount and ends exactly on the new text.
    void theTotalCounts_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("reduced") << true;
        QTest::newRow("animated") << false;
    }

    void theTotalCounts()
    {
        QFETCH(bool, reduced);
        open();
        Motion::forceReduced(reduced);
        choose(editor->itemsSection()->addServiceMenu(), logo.name);
        // The save of the new line has to finish first, or its totals could arrive during the
        // count measured below.
        settle();
        CountingAmount *total = editor->totalsSection()->totalAmount();
        QVERIFY(QTest::qWaitFor([&] { return !total->isCounting(); }, motionMs));
        // One line of the service at its default quantity: 1 × 450.
        const QString before = Money::format(450, Currency::GBP, Language::en);
        QCOMPARE(total->text(), before);

        DecimalInput *quantity = editor->itemsSection()->cards().front()->quantityInput();
        quantity->setFocus();
        // Selects the old quantity so that the typed 3 replaces it and is not added to its digits.
        QTest::keyClick(quantity, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(quantity, QStringLiteral("3"));
        // Stopped so that the explicit save below is the only one and the moment of the change is
        // known.
        editor->autosaveTimer()->stop();
        editor->save(false); // recomputes the totals now, then writes on the worker

        // 3 × 450 = 1350.
        const QString after = Money::format(1350, Currency::GBP, Language::en);
        QCOMPARE(total->text(), after);
        QCOMPARE(total->isCounting(), !reduced);
        // text() already holds the new amount while shownText() is the figure on screen, which in
        // the animated row still starts at 450.
        QCOMPARE(total->shownText(), reduced ? after : before);
        settle(); // the reload after the save leaves the count running
        QVERIFY(QTest::qWaitFor([&] { return !total->isCounting(); }, motionMs));
        QCOMPARE(total->shownText(), after);
        QCOMPARE(total->text(), after);

        // Another interface language shows the amount at once.
        model->setLanguage(Language::pl);
        // Holds in the animated row too: the amount is the same and only its format differs, so
        // there is nothing to count.
        QVERIFY(!total->isCounting());
        QCOMPARE(total->text(), Money::format(1350, Currency::GBP, Language::pl));
        model->setLanguage(Language::en);
    }

    // The line list rebuilt while a card grows (another currency), and the
    // editor closed while a removed card shrinks: nothing is left behind.
    void interruptedTransitions()
    {
        open();
        Motion::forceReduced(false);
        ItemsSection *items = editor->itemsSection();
        QTest::mouseClick(items->customItemButton(), Qt::LeftButton);
        QTest::mouseClick(items->customItemButton(), Qt::LeftButton);
        // Both cards are still growing here, which is what makes the client change an
        // interruption.
        QVERIFY(moving());
        choose(editor->customerSection()->clientPicker(), nowak.name); // PLN: every card anew
        QCOMPARE(items->cards().size(), 2);
        for (InvoiceLineEditor *card : items->cards()) {
            QCOMPARE(card->currency(), Currency::PLN);
            // The rebuilt cards take no height limit over from the half-grown ones they replace.
            QCOMPARE(card->maximumHeight(), QWIDGETSIZE_MAX);
        }
        waitForStillness();

        QTest::mouseClick(items->cards().at(0)->removeButton(), Qt::LeftButton);
        QVERIFY(moving());
        // Destroys the editor while the removal is still running.
        editor.reset();
        // Waits for twice the length of the removal, so that a callback that outlived the editor
        // would run inside this test and not in a later one.
        QTest::qWait(2 * ItemsSection::removeMilliseconds);
    }

    // Pictures for a person to look at, mid-way and at the end of each
    // transition: set TAVIX_SCREENSHOT_DIR.
    void pictures()
    {
        const QString target = qEnvironmentVariable("TAVIX_SCREENSHOT_DIR");
        if (target.isEmpty())
            QSKIP("TAVIX_SCREENSHOT_DIR is not set");
        QDir().mkpath(target);
        Theme::applyDarkAppearance(*qApp);
        open();
        editor->resize(1220, 1500); // the whole form column in view
        Motion::forceReduced(false);
        // Holds whatever is moving at the given fraction, takes the picture and lets it run on.
        // With nothing moving, the fraction has no effect and the resting state is saved.
        const auto shoot = [&](const QString &name, qreal fraction) {
            freeze(editor.get(), fraction);
            // Gives the window time to repaint; the paused animations do not advance meanwhile.
            QTest::qWait(20);
            QVERIFY(editor->grab().save(target + QStringLiteral("/Motion-%1.png").arg(name)));
            resume(editor.get());
        };
        choose(editor->customerSection()->clientPicker(), acme.name);
        shoot(QStringLiteral("1-client-half"), 0.5);
        waitForStillness();
        choose(editor->itemsSection()->addServiceMenu(), logo.name);
        shoot(QStringLiteral("2-first-line-half"), 0.5);
        waitForStillness();
        QTest::mouseClick(editor->itemsSection()->customItemButton(), Qt::LeftButton);
        waitForStillness();
        settle();
        QTest::mouseClick(editor->itemsSection()->customItemButton(), Qt::LeftButton);
        shoot(QStringLiteral("3-add-half"), 0.5);
        waitForStillness();
        shoot(QStringLiteral("4-added"), 1.0);
        // Three lines exist by now, and the middle one goes, so the picture has a card on either
        // side of the gap.
        QTest::mouseClick(editor->itemsSection()->cards().at(1)->removeButton(), Qt::LeftButton);
        shoot(QStringLiteral("5-remove-half"), 0.5);
        waitForStillness();
        shoot(QStringLiteral("6-removed"), 1.0);
        DecimalInput *quantity = editor->itemsSection()->cards().front()->quantityInput();
        quantity->setFocus();
        QTest::keyClick(quantity, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(quantity, QStringLiteral("3"));
        // As in theTotalCounts(), the explicit save sets the moment at which the count starts.
        editor->autosaveTimer()->stop();
        editor->save(false);
        shoot(QStringLiteral("7-total-half"), 0.5);
        settle();
        QVERIFY(QTest::qWaitFor([&] { return !editor->totalsSection()->totalAmount()->isCounting(); }, motionMs));
        shoot(QStringLiteral("8-total-end"), 1.0);
    }
};

TAVIX_APP_TEST_MAIN(EditorMotionTest)
#include "EditorMotionTest.moc"
