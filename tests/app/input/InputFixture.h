#pragma once

// The whole window over a data folder of its own: a set-up business with two
// bank accounts, two clients, a service, a draft and an issued invoice. The
// tests reach every screen and sheet as a user does, and read back what the
// store holds.

#include "TestSupport.h"

#include "desktop/Desktop.h"
#include "model/AppModel.h"
#include "InvoicePDFCanvas.h"
#include "MainWindow.h"
#include "widgets/Sheet.h"
#include "Store.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QPointer>
#include <QScrollArea>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <memory>

namespace tavix::test {

// Makes `window` the application's active window. The offscreen platform
// may hand the activation back to the window under a sheet that has just
// opened, so it asks until the window stays active.
inline bool activate(QWidget *window)
{
    return QTest::qWaitFor([window] {
        if (QApplication::activeWindow() == window)
            return true;
        window->activateWindow();
        return false;
    });
}

struct InputFixture
{
    test::DesktopRestorer restorer; // the fakes capture this fixture or a test's locals
    std::unique_ptr<QTemporaryDir> folder = std::make_unique<QTemporaryDir>();
    std::unique_ptr<AppModel> model;
    std::unique_ptr<MainWindow> window;
    std::optional<QString> openAnswer; // what the fake open dialog answers
    Client acme, nowak;
    Service logo;
    Invoice draft, issued;

    // Seeds the data folder; a business not set up yet gets the first-run setup.
    explicit InputFixture(bool setUp = true)
    {
        QSettings(QStringLiteral("Halvaren"), QStringLiteral("Tavix")).clear();
        qputenv("TAVIX_DATA_DIR", QFile::encodeName(folder->filePath(QStringLiteral("data"))));
        model = std::make_unique<AppModel>();
        desktop().chooseOpenFile = [this](const QString &, const QStringList &, const QString &) { return openAnswer; };
        if (setUp)
            seed();
        window = std::make_unique<MainWindow>(*model);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    ~InputFixture()
    {
        // Windows of their own left open go before the window (which takes its
        // sheets with it) and the controller.
        QList<QPointer<QWidget>> windows;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget != window.get() && !widget->parent())
                windows.append(widget);
        for (const QPointer<QWidget> &open : windows)
            delete open.data();
        window.reset();
        QTest::qWait(0);
        model.reset();
    }

    Store &store() { return *model->store(); }

    void seed()
    {
        Business business;
        business.legalName = QStringLiteral("Halvaren Studio Ltd");
        business.address = QStringLiteral("Unit 4, 12 Canal Street\nManchester");
        business.country = QStringLiteral("GB");
        business.email = QStringLiteral("accounts@halvaren.example");
        business.setupComplete = true;
        BankAccount pounds;
        pounds.name = QStringLiteral("Pounds");
        pounds.iban = QStringLiteral("GB29NWBK60161331926819");
        BankAccount euros;
        euros.name = QStringLiteral("Euros");
        euros.currency = Currency::EUR;
        business.banks = {pounds, euros};
        store().saveBusiness(business);

        acme.name = QStringLiteral("Acme Ltd");
        acme.address = QStringLiteral("1 Market Square\nLeeds");
        store().saveClient(acme);
        nowak.name = QStringLiteral("Nowak sp. z o.o.");
        nowak.currency = Currency::EUR;
        nowak.language = Language::pl;
        nowak.paymentDays = 14;
        store().saveClient(nowak);

        logo.name = QStringLiteral("Logo design");
        logo.price = 450;
        store().saveService(logo);

        draft.clientID = acme.id;
        draft.customer = acme;
        InvoiceLine line;
        line.title = QStringLiteral("Logo design");
        line.unitPrice = 450;
        draft.lines.push_back(line);
        store().saveDraft(draft);

        Invoice toIssue = draft;
        toIssue.id = QUuid::createUuid();
        toIssue.lines[0].id = QUuid::createUuid();
        store().saveDraft(toIssue);
        issued = store().issue(toIssue.id, [](const Invoice &invoice) { return InvoicePDFCanvas(invoice).make(); });
        draft = *find(store().load().invoices, draft.id);
        model->reload();
        model->setShowSetup(false);
    }

    template<class Record>
    static const Record *find(const std::vector<Record> &records, const QUuid &id)
    {
        for (const Record &record : records)
            if (record.id == id)
                return &record;
        return nullptr;
    }

    // The open, visible sheet of that object name.
    static Sheet *sheet(const char *objectName)
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *open = qobject_cast<Sheet *>(widget);
                open && open->isVisible() && open->objectName() == QLatin1String(objectName))
                return open;
        return nullptr;
    }

    // Waits for the sheet and makes it the active window, as it is for the user.
    static Sheet *activeSheet(const char *objectName)
    {
        Sheet *found = nullptr;
        if (!QTest::qWaitFor([&] { return (found = sheet(objectName)) != nullptr; }))
            return nullptr;
        return activate(found) ? found : nullptr;
    }

    template<class Screen>
    Screen *section(Section shown)
    {
        model->setSection(shown);
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            return nullptr;
        // A screen added to the shown window appears once the events run.
        if (!QTest::qWaitFor([this] { return window->screen()->isVisible(); }))
            return nullptr;
        return qobject_cast<Screen *>(window->screen());
    }
};

// The pickers, date fields, steppers and sliders under `root` that a user
// sees and can use.
inline QList<QWidget *> steppedControls(QWidget *root)
{
    QList<QWidget *> controls;
    for (QWidget *widget : root->findChildren<QWidget *>())
        if ((qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractSpinBox *>(widget)
             || qobject_cast<QSlider *>(widget))
            && widget->isVisibleTo(root->window()) && widget->isEnabled())
            controls.append(widget);
    return controls;
}

// What a stepped control shows.
inline QString shownValue(const QWidget *control)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(control))
        return spin->text();
    return QString::number(qobject_cast<const QSlider *>(control)->value());
}

inline QScrollArea *enclosingScrollArea(QWidget *widget)
{
    for (QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(parent); scroll && scroll->widget()->isAncestorOf(widget))
            return scroll;
    return nullptr;
}

// Turns the mouse wheel by `notches` (negative: towards the user) over the
// middle of `control`, as the window system does: the event goes to the
// window, which hands it to the widget under the pointer and, while it is
// ignored, to that widget's parents. False when the control is not under the
// pointer.
inline bool turnWheelOver(QWidget *control, int notches)
{
    if (QScrollArea *scroll = enclosingScrollArea(control))
        scroll->ensureWidgetVisible(control, 0, 0);
    QWidget *window = control->window();
    const QPoint centre = control->rect().center();
    const QPoint inWindow = control->mapTo(window, centre);
    const QWidget *hit = window->childAt(inWindow);
    if (!hit || !(hit == control || control->isAncestorOf(hit)))
        return false;
    QWheelEvent wheel(QPointF(inWindow), QPointF(control->mapToGlobal(centre)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Straight to the application, as QTest does: sending would make it synthetic.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(window->windowHandle(), &wheel);
    return true;
}

} // namespace tavix::test
