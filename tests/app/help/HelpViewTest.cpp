/*
 * Checks the help screen against a real model: its texts, its translations, the tab names it
 * quotes and its layout. Each test gets a fresh data folder and model from init(), builds its
 * views on the stack over that model, and reads back the labels the views expose. The views hold a
 * reference to the model, so they must be gone before cleanup() destroys it. Expected Polish texts
 * mostly come from L::text, looked up by the English source string.
 */
#include "TestSupport.h"

#include "model/AppModel.h"
#include "language/L.h"
#include "widgets/SectionHeading.h"
#include "help/HelpView.h"
#include "settings/BusinessSettingsView.h"

#include <QLabel>
#include <QScrollArea>
#include <QSet>
#include <QSettings>
#include <QTabBar>

#include <memory>

using namespace tavix;

class HelpViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;
    // Declared after the folder, so it is destroyed first even without cleanup().
    std::unique_ptr<AppModel> model;

private slots:
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        QSettings(QStringLiteral("Halvaren"), QStringLiteral("Tavix")).clear();
        // Set before the model is made, so the model cannot start out on another folder.
        qputenv("TAVIX_DATA_DIR", QFile::encodeName(folder->filePath(QStringLiteral("data"))));
        model = std::make_unique<AppModel>();
    }

    // The folder stays on disk until the next init() replaces it, so the model always closes while
    // its data still exists.
    void cleanup() { model.reset(); }

    void twelveTopicsInBothLanguages()
    {
        const auto &topics = HelpView::topics();
        QCOMPARE(topics.size(), std::size_t(12));
        QSet<QString> titles;
        for (const HelpView::Topic &topic : topics) {
            const QString title = QString::fromUtf8(topic.title);
            const QString body = QString::fromUtf8(topic.body);
            titles.insert(title);
            // Every text has its own Polish form; the products named stay.
            QVERIFY2(L::text(title, Language::pl) != title, topic.title);
            QVERIFY2(L::text(body, Language::pl) != body, topic.body);
            // A case-sensitive substring match: a word such as "Machine" would fail too.
            QVERIFY2(!body.contains(QStringLiteral("Mac")), topic.body);
        }
        QCOMPARE(titles.size(), 12); // a topic is known by its title

        HelpView view(*model);
        view.resize(900, 700);
        view.show();
        QCOMPARE(view.heading()->titleLabel()->text(), QStringLiteral("A little guidance, when you need it"));
        QCOMPARE(view.topicLabels().front().first->text(), QStringLiteral("Pro formas"));
        QCOMPARE(view.topicLabels().back().first->text(), QStringLiteral("Poland and KSeF"));
        // Joining the list makes a failure print the controls concerned instead of a bare count.
        QCOMPARE(tavix::test::unnamedControls(&view).join(u','), QString());

        // The language switch relabels the screen in place.
        model->setLanguage(Language::pl);
        QCOMPARE(view.heading()->titleLabel()->text(), L::text(QStringLiteral("A little guidance, when you need it"), Language::pl));
        // A literal rather than a lookup, so this pins the Polish wording itself.
        QCOMPARE(view.heading()->subtitleLabel()->text(), QStringLiteral("Proste kroki na co dzień przy wystawianiu faktur."));
        for (std::size_t i = 0; i < topics.size(); ++i) {
            // Labels are matched by index, so the view must keep the order of topics().
            QCOMPARE(view.topicLabels()[i].first->text(), L::text(QString::fromUtf8(topics[i].title), Language::pl));
            QCOMPARE(view.topicLabels()[i].second->text(), L::text(QString::fromUtf8(topics[i].body), Language::pl));
        }
    }

    // The help leads the way with the names the screens show: the settings
    // tabs by their own titles, in both languages.
    void helpNamesTheSettingsTabsAsShown_data()
    {
        QTest::addColumn<Language>("language");
        QTest::newRow("English") << Language::en;
        QTest::newRow("Polish") << Language::pl;
    }

    void helpNamesTheSettingsTabsAsShown()
    {
        QFETCH(Language, language);
        model->setLanguage(language);
        BusinessSettingsView settings(*model);
        HelpView help(*model);
        // Finds a topic by its title in the current language; an unknown title gives an empty
        // string, which the check below catches.
        const auto body = [&](const char *title) {
            for (const auto &[titleLabel, bodyLabel] : help.topicLabels())
                if (titleLabel->text() == L::text(QString::fromUtf8(title), language))
                    return bodyLabel->text();
            return QString();
        };
        const QString accounts = body("Company details and bank accounts");
        const QString languageTopic = body("Language");
        QVERIFY(!accounts.isEmpty() && !languageTopic.isEmpty());
        QTabBar *tabs = settings.tabBar();
        // The arrow and the space enclose the tab title, so a partial name fails: "→ Bank " is not
        // found in "→ Banks ". The tab indexes here depend on the tab order.
        QVERIFY2(accounts.contains(QStringLiteral("→ ") + tabs->tabText(0) + u' '), qPrintable(accounts));
        QVERIFY2(accounts.contains(u' ' + tabs->tabText(1) + u'.'), qPrintable(accounts));
        QVERIFY2(languageTopic.contains(QStringLiteral("→ ") + tabs->tabText(3) + u'.'), qPrintable(languageTopic));
        if (language == Language::pl) {
            // "Settings" in the case the sentence needs.
            QVERIFY2(accounts.startsWith(QStringLiteral("Użyj Ustawień → ")), qPrintable(accounts));
            QVERIFY2(languageTopic.contains(QStringLiteral(" w Ustawieniach → ")), qPrintable(languageTopic));
        }
    }

    void columnStaysCentredAndNarrowScreensWrap()
    {
        HelpView view(*model);
        view.resize(1600, 700);
        view.show();
        QWidget *card = view.topicLabels().front().first->parentWidget();
        // A 1000 pixel column less 30 on each side leaves 940.
        QCOMPARE(card->width(), 1000 - 2 * 30);
        const int left = card->mapTo(&view, QPoint(0, 0)).x();
        // The expected left edge is 300 + 30 = 330, so 320 to 340 passes.
        QVERIFY2(std::abs(left - (1600 - 1000) / 2 - 30) <= 10, qPrintable(QString::number(left)));

        // Narrow: the bodies wrap, nothing needs a sideways scroll.
        view.resize(420, 700);
        // Lets pending layout work finish before sizes are read.
        QApplication::processEvents();
        auto *area = view.findChild<QScrollArea *>();
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QLabel *body = view.topicLabels().front().second;
        // Taller than two lines of text, which an unwrapped single line would not need.
        QVERIFY(body->height() > body->fontMetrics().height() * 2);
    }
};

TAVIX_APP_TEST_MAIN(HelpViewTest)
#include "HelpViewTest.moc"
