#include "InputFixture.h"

#include "FocusRingPixels.h"

#include "Backup.h"
#include "backups/BackupsView.h"
#include "clients/ClientDetailView.h"
#include "clients/ClientForm.h"
#include "documents/DocumentDetail.h"
#include "documents/PaymentView.h"
#include "services/ServiceForm.h"
#include "language/L.h"
#include "settings/BusinessSettingsView.h"
#include "settings/SetupView.h"
#include "widgets/PDFPreview.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextEdit>

using namespace tavix;
using test::InputFixture;

namespace {

QString describe(const QWidget *widget)
{
    return QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName() + QStringLiteral(" \"")
           + test::announcedName(const_cast<QWidget *>(widget)) + u'"';
}

// A stop the user cannot see: a scroll area (but a list, a text area or a
// document's preview) or its viewport, or a plain container, none of which
// draws a focus ring.
bool isInvisibleKind(const QWidget *widget)
{
    if (const auto *area = qobject_cast<const QAbstractScrollArea *>(widget))
        return !qobject_cast<const QAbstractItemView *>(area) && !qobject_cast<const QPlainTextEdit *>(area)
               && !qobject_cast<const QTextEdit *>(area) && !qobject_cast<const PDFPreview *>(area);
    if (const auto *area = qobject_cast<const QAbstractScrollArea *>(widget->parentWidget());
        area && area->viewport() == widget)
        return true;
    const QByteArray kind = widget->metaObject()->className();
    return kind == "QWidget" || kind == "QFrame" || kind == "QStackedWidget" || qobject_cast<const QLabel *>(widget);
}

// The part of `widget` its window shows, in the window's coordinates.
QRect shownArea(QWidget *widget)
{
    QWidget *window = widget->window();
    const QRect visible = widget->visibleRegion().boundingRect();
    return QRect(widget->mapTo(window, visible.topLeft()), visible.size()).intersected(window->rect());
}

// The pixels inside `area` drawn in the ring's colour after a Tab and not
// before it.
int newRingPixels(const QImage &before, const QImage &after, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRect pixel(x, y, 1, 1);
            if (test::focusRingPixels(after, pixel) == 1 && test::focusRingPixels(before, pixel) == 0)
                ++count;
        }
    return count;
}

// Presses Tab from the control with the focus until the focus comes back
// to a stop it passed, and says, for every stop, what is wrong with it: not
// a control that draws the focus ring, or a Tab that changes no pixel of
// the ring's colour around it.
QStringList tabThrough(QWidget *window, const QString &place)
{
    QStringList faults;
    QWidget *start = QApplication::focusWidget();
    if (!start || start->window() != window)
        return {place + QStringLiteral(": no control of the window has the focus")};
    QList<QWidget *> passed{start};
    QImage before = window->grab().toImage();
    for (int step = 0; step < 200; ++step) {
        QWidget *from = QApplication::focusWidget();
        QTest::keyClick(from, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QWidget *now = QApplication::focusWidget();
        if (!now || now->window() != window) {
            faults.append(place + QStringLiteral(": Tab after %1 leaves the window").arg(describe(from)));
            break;
        }
        if (now == from) {
            faults.append(place + QStringLiteral(": Tab stays in %1").arg(describe(now)));
            break;
        }
        const QImage after = window->grab().toImage();
        const QRect area = shownArea(now).adjusted(-3, -3, 3, 3).intersected(after.rect());
        const int gained = newRingPixels(before, after, area);
        if (isInvisibleKind(now))
            faults.append(place + QStringLiteral(": a stop on %1, which shows no focus").arg(describe(now)));
        else if (gained < 24)
            faults.append(place
                          + QStringLiteral(": the stop on %1 shows no ring (%2 pixels)").arg(describe(now)).arg(gained));
        before = after;
        if (passed.contains(now))
            break;
        passed.append(now);
    }
    return faults;
}

} // namespace

class TabStopsTest : public QObject
{
    Q_OBJECT

    // The keyboard starts on the sidebar's row of the section, as after
    // choosing it there.
    static void startOnTheSidebar(InputFixture &f)
    {
        f.window->sectionList()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(f.window->sectionList()->hasFocus());
    }

private slots:
    void initTestCase() { Theme::applyDarkAppearance(*qApp); }

    // Every Tab stop of every screen, sheet and step is a control that wears
    // the focus ring, in both languages.
    void everyStopShowsTheRing_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("place");
        for (const Language language : {Language::en, Language::pl}) {
            const char *code = language == Language::pl ? "pl" : "en";
            for (const Section section : allSections)
                QTest::addRow("%s, %s", code, sectionTitle(section))
                    << language << QString::fromLatin1(sectionTitle(section));
            for (const QString &tab : BusinessSettingsView::tabTitles)
                QTest::addRow("%s, Settings: %s", code, qPrintable(tab))
                    << language << QStringLiteral("Settings: ") + tab;
            QTest::addRow("%s, the editor", code) << language << QStringLiteral("editor");
            for (const char *sheet : {"ClientFormSheet", "ServiceFormSheet", "ClientDetailSheet",
                                      "DocumentDetailSheet", "PaymentSheet"})
                QTest::addRow("%s, %s", code, sheet) << language << QString::fromLatin1(sheet);
            QTest::addRow("%s, the first-run setup", code) << language << QStringLiteral("setup");
        }
    }

    void everyStopShowsTheRing()
    {
        QFETCH(Language, language);
        QFETCH(QString, place);
        const bool setup = place == QLatin1String("setup");
        InputFixture f(!setup);
        f.model->setLanguage(language);
        QStringList faults;

        if (setup) {
            Sheet *sheet = InputFixture::activeSheet("SetupSheet");
            QVERIFY(sheet);
            auto *view = qobject_cast<SetupView *>(sheet->content());
            for (int step = 0; step < SetupView::stepCount; ++step) {
                QTRY_VERIFY(QApplication::focusWidget());
                faults += tabThrough(sheet, QStringLiteral("setup step %1").arg(step + 1));
                if (step == 1) {
                    test::setTextAccessibly(sheet->findChild<QLineEdit *>(QStringLiteral("LegalNameField")),
                                      QStringLiteral("Halvaren Studio Ltd"));
                    test::setTextAccessibly(sheet->findChild<QPlainTextEdit *>(QStringLiteral("AddressField")),
                                      QStringLiteral("12 Canal Street"));
                    test::setTextAccessibly(sheet->findChild<QLineEdit *>(QStringLiteral("CountryField")),
                                            QStringLiteral("GB"));
                }
                if (step + 1 < SetupView::stepCount) {
                    QTest::mouseClick(view->mainButton(), Qt::LeftButton);
                    QTRY_COMPARE(view->step(), step + 1);
                }
            }
        } else if (place == QLatin1String("editor")) {
            f.model->setEditor(f.draft);
            Sheet *sheet = InputFixture::activeSheet("EditorSheet");
            QVERIFY(sheet);
            QTRY_VERIFY(QApplication::focusWidget());
            faults = tabThrough(sheet, place);
        } else if (place.endsWith(QLatin1String("Sheet"))) {
            QWidget *window = f.window.get();
            if (place == QLatin1String("ClientFormSheet"))
                presentClientForm(window, *f.model, f.acme);
            else if (place == QLatin1String("ServiceFormSheet"))
                presentServiceForm(window, *f.model, f.logo);
            else if (place == QLatin1String("ClientDetailSheet"))
                presentClientDetail(window, *f.model, f.acme.id);
            else if (place == QLatin1String("DocumentDetailSheet"))
                presentDocumentDetail(window, *f.model, f.issued.id);
            else
                presentPayment(window, *f.model, f.issued);
            Sheet *sheet = InputFixture::activeSheet(qPrintable(place));
            QVERIFY(sheet);
            QTRY_VERIFY(QApplication::focusWidget());
            faults = tabThrough(sheet, place);
        } else if (place.startsWith(QLatin1String("Settings: "))) {
            auto *view = f.section<BusinessSettingsView>(Section::settings);
            QVERIFY(view);
            view->setTab(place.mid(10));
            startOnTheSidebar(f);
            faults = tabThrough(f.window.get(), place);
        } else {
            QVERIFY(f.section<QWidget>(test::sectionTitled(place)));
            startOnTheSidebar(f);
            faults = tabThrough(f.window.get(), place);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The document's preview in the editor and in the document's detail is a
    // Tab stop that wears the ring, and the keys a reader uses scroll it.
    void previewsTakeTheKeys_data()
    {
        QTest::addColumn<QString>("place");
        QTest::newRow("editor") << QStringLiteral("EditorSheet");
        QTest::newRow("document detail") << QStringLiteral("DocumentDetailSheet");
    }

    void previewsTakeTheKeys()
    {
        QFETCH(QString, place);
        InputFixture f;
        if (place == QLatin1String("EditorSheet"))
            f.model->setEditor(f.draft);
        else
            presentDocumentDetail(f.window.get(), *f.model, f.issued.id);
        Sheet *sheet = InputFixture::activeSheet(qPrintable(place));
        QVERIFY(sheet);
        auto *preview = sheet->findChild<PDFPreview *>();
        QVERIFY(preview);
        QTRY_VERIFY(preview->pageCount() > 0);
        QScrollBar *bar = preview->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > bar->singleStep());
        QTRY_VERIFY(QApplication::focusWidget());

        // Tab from the sheet's first control reaches the preview.
        QImage before = sheet->grab().toImage();
        for (int step = 0; step < 100 && QApplication::focusWidget() != preview; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents();
            if (QApplication::focusWidget() != preview)
                before = sheet->grab().toImage();
        }
        QCOMPARE(QApplication::focusWidget(), preview);
        QVERIFY(!test::announcedName(preview).isEmpty());
        const QImage after = sheet->grab().toImage();
        const QRect area(preview->mapTo(sheet, QPoint()), preview->size());
        QVERIFY2(newRingPixels(before, after, area) >= 3 * (area.width() + area.height()),
                 qPrintable(QString::number(newRingPixels(before, after, area))));

        // Each key moves the pages the way it says.
        QCOMPARE(bar->value(), 0);
        const int page = std::min(bar->pageStep(), bar->maximum());
        const struct
        {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int value;
        } steps[] = {
            {Qt::Key_Down, Qt::NoModifier, bar->singleStep()}, {Qt::Key_Up, Qt::NoModifier, 0},
            {Qt::Key_PageDown, Qt::NoModifier, page},          {Qt::Key_PageUp, Qt::NoModifier, 0},
            {Qt::Key_End, Qt::NoModifier, bar->maximum()},     {Qt::Key_Home, Qt::NoModifier, 0},
            {Qt::Key_Space, Qt::NoModifier, page},             {Qt::Key_Space, Qt::ShiftModifier, 0},
        };
        for (const auto &step : steps) {
            QTest::keyClick(preview, step.key, step.modifiers);
            QCOMPARE(bar->value(), step.value);
        }
        // The keys stayed with the preview, and the sheet stayed open.
        QCOMPARE(QApplication::focusWidget(), preview);
        QVERIFY(sheet->isVisible());

        // Tab goes on from the preview, and the ring goes with the focus.
        QTest::keyClick(preview, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != preview);
        const QImage left = sheet->grab().toImage();
        QCOMPARE(test::focusRingPixels(left, QRect(area.topLeft(), QSize(area.width(), 2))), 0);
    }

    // Pictures for a person to look at (set TAVIX_SCREENSHOT_DIR): the
    // window after one and two Tabs from the sidebar on the dashboard, the
    // backups and the settings, and the document previews with the keyboard,
    // in both languages.
    void screenshots()
    {
        const QString target = qEnvironmentVariable("TAVIX_SCREENSHOT_DIR");
        if (target.isEmpty())
            QSKIP("TAVIX_SCREENSHOT_DIR is not set");
        QDir().mkpath(target);
        InputFixture f;
        for (const Language language : {Language::en, Language::pl}) {
            f.model->setLanguage(language);
            const QString suffix = language == Language::pl ? QStringLiteral("pl") : QStringLiteral("en");
            for (const Section section : {Section::dashboard, Section::backups, Section::settings}) {
                QVERIFY(f.section<QWidget>(section));
                startOnTheSidebar(f);
                for (int tab = 1; tab <= 2; ++tab) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    const QString name = QStringLiteral("/Tab%1-%2-%3.png")
                                             .arg(tab)
                                             .arg(QString::fromLatin1(sectionTitle(section)), suffix);
                    QVERIFY(f.window->grab().save(target + name));
                }
            }
            // The document's preview in the detail and in the editor, with the keyboard.
            for (const char *place : {"DocumentDetailSheet", "EditorSheet"}) {
                const bool editor = place == QLatin1String("EditorSheet");
                if (editor)
                    f.model->setEditor(f.draft);
                else
                    presentDocumentDetail(f.window.get(), *f.model, f.issued.id);
                Sheet *sheet = InputFixture::activeSheet(place);
                QVERIFY(sheet);
                auto *preview = sheet->findChild<PDFPreview *>();
                QTRY_VERIFY(preview->pageCount() > 0);
                preview->setFocus(Qt::TabFocusReason);
                QTRY_VERIFY(preview->hasFocus());
                QTest::keyClick(preview, Qt::Key_Down);
                QVERIFY(sheet->grab().save(target + QStringLiteral("/Preview-%1-%2.png").arg(QLatin1String(place), suffix)));
                if (editor)
                    f.model->setEditor(std::nullopt);
                else
                    sheet->dismiss();
                QTRY_VERIFY(!InputFixture::sheet(place));
            }
        }
    }

    // From the sidebar: Tab to the search field, Tab to "Encrypt with a
    // password", Space ticks it, Tab to the password field, and what is
    // typed there is the password the backup is made with.
    void backupsTakeTheKeysTheyShow()
    {
        InputFixture f;
        auto *view = f.section<BackupsView>(Section::backups);
        QVERIFY(view);
        startOnTheSidebar(f);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.window->searchField());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto *encrypt = qobject_cast<QCheckBox *>(QApplication::focusWidget());
        QVERIFY2(encrypt, qPrintable(describe(QApplication::focusWidget())));
        QVERIFY(!encrypt->isChecked());
        QTest::keyClick(encrypt, Qt::Key_Space);
        QVERIFY(encrypt->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto *password = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY2(password, qPrintable(describe(QApplication::focusWidget())));
        QTest::keyClicks(password, QStringLiteral("correct horse battery"));
        QCOMPARE(password->text(), QStringLiteral("correct horse battery"));
        QCOMPARE(password->echoMode(), QLineEdit::Password);

        // The backup made now is encrypted with what was typed.
        const QString file = f.folder->filePath(QStringLiteral("typed.tavixbackup"));
        desktop().chooseSaveFile = [file](Desktop::FileKind, const QString &, const QString &, const QStringList &) {
            return std::optional<QString>(file);
        };
        QTest::mouseClick(view->createButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT((QFile::exists(file) && view->createButton()->isEnabled()) || f.model->error(), 60000);
        QVERIFY2(!f.model->error(), qPrintable(f.model->error().value_or(QString())));
        QCOMPARE(Backup::inspect(file, QStringLiteral("correct horse battery")).business.legalName,
                 QStringLiteral("Halvaren Studio Ltd"));
        QVERIFY_THROWS_EXCEPTION(std::exception, Backup::inspect(file));
    }
};

TAVIX_APP_TEST_MAIN(TabStopsTest)

#include "TabStopsTest.moc"
