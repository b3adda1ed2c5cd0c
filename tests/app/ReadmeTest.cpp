#include "TestSupport.h"

#include "documents/DocumentDetail.h"
#include "documents/DocumentsFixture.h"
#include "documents/InvoicesView.h"
#include "settings/SetupView.h"

#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>

#include <map>

using namespace tavix;

namespace {

// The README as one line of text: its paragraphs wrap at any word.
QString readme()
{
    QFile file(QStringLiteral(TAVIX_SOURCE_DIR "/README.md"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the README");
    return QString::fromUtf8(file.readAll()).simplified();
}

// The text of the numbered step that begins with `start`, up to the next step.
QString step(const QString &text, const QString &start, const QString &next)
{
    const qsizetype from = text.indexOf(start);
    const qsizetype to = text.indexOf(next, from);
    return from < 0 || to < 0 ? QString() : text.mid(from, to - from);
}

} // namespace

// What the README tells a new user to do, against the program it describes.
class ReadmeTest : public QObject
{
    Q_OBJECT

private slots:
    // The first step lists what the setup asks for in the order of its steps.
    void setupIsDescribedInTheOrderOfItsSteps()
    {
        const QString first = step(readme(), QStringLiteral("1. **Set up your business.**"), QStringLiteral("2. **"));
        QVERIFY(!first.isEmpty());

        QTemporaryDir folder;
        qputenv("TAVIX_DATA_DIR", QFile::encodeName(folder.filePath(QStringLiteral("data"))));
        AppModel model;
        SetupView setup(model);
        auto *pages = setup.findChild<QStackedWidget *>();
        QVERIFY(pages);
        // The step whose page holds the control.
        const auto stepOf = [pages](const char *objectName) {
            auto *control = pages->findChild<QWidget *>(QString::fromLatin1(objectName));
            for (QWidget *widget = control; widget; widget = widget->parentWidget())
                if (widget->parentWidget() == pages)
                    return pages->indexOf(widget);
            return -1;
        };
        const std::vector<std::pair<QString, const char *>> mentioned{
            {QStringLiteral("interface language"), "SetupLanguage"},
            {QStringLiteral("legal name"), "LegalNameField"},
            {QStringLiteral("logo"), "PickLogoButton"},
            {QStringLiteral("default currency"), "CurrencyPicker"},
            {QStringLiteral("invoice prefix"), "PrefixField"},
            {QStringLiteral("bank account"), "AccountNumberField"},
        };
        std::multimap<qsizetype, std::pair<QString, int>> byPlace; // place in the README -> phrase, step
        for (const auto &[phrase, control] : mentioned) {
            const qsizetype place = first.indexOf(phrase);
            QVERIFY2(place >= 0, qPrintable(phrase));
            const int shownOn = stepOf(control);
            QVERIFY2(shownOn >= 0, control);
            byPlace.emplace(place, std::make_pair(phrase, shownOn));
        }
        int previous = 0;
        for (const auto &[place, mention] : byPlace) {
            QVERIFY2(mention.second >= previous,
                     qPrintable(mention.first + QStringLiteral(" is on step ") + QString::number(mention.second + 1)));
            previous = mention.second;
        }
    }

    // "Mark as sent" is where the README sends the user: the list row's
    // menu; the opened document has no such button.
    void markAsSentIsWhereTheReadmeSays()
    {
        const QString issue = step(readme(), QStringLiteral("5. **Issue it.**"), QStringLiteral("6. **"));
        const qsizetype mention = issue.indexOf(QStringLiteral("**Mark as sent**"));
        QVERIFY(mention >= 0);
        const QString sentence = issue.left(mention).section(u'.', -1);
        QVERIFY2(sentence.contains(QStringLiteral("row")) && sentence.contains(QStringLiteral("menu")),
                 qPrintable(sentence));

        test::DocumentsFixture fixture;
        const Invoice invoice = fixture.issued();
        InvoicesView list(*fixture.model);
        list.show();
        QMenu *menu = list.showMenu(invoice.id, QPoint(10, 10));
        QVERIFY(menu);
        QVERIFY(menu->findChild<QAction *>(QStringLiteral("Mark as sent")));
        menu->close();

        presentDocumentDetail(&list, *fixture.model, invoice.id);
        Sheet *detail = test::openSheet("DocumentDetailSheet");
        QVERIFY(detail);
        for (QPushButton *button : detail->findChildren<QPushButton *>())
            QVERIFY2(button->text() != QStringLiteral("Mark as sent"), qPrintable(button->objectName()));
    }
};

TAVIX_APP_TEST_MAIN(ReadmeTest)
#include "ReadmeTest.moc"
