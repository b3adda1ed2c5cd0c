// The rows of every list as assistive technology operates them: a row's
// default action ("Press", what AT-SPI's DoAction(0) invokes) opens it as
// Return does; "Toggle" and the Space key only select it.

#include "InputFixture.h"

#include "InvoiceEditor.h"
#include "clients/ClientDetailView.h"
#include "clients/ClientListModel.h"
#include "clients/ClientsScreen.h"
#include "documents/DocumentDetail.h"
#include "documents/DocumentListModel.h"
#include "documents/InvoicesView.h"
#include "search/GlobalSearchView.h"
#include "search/SearchResultsModel.h"
#include "services/ServiceForm.h"
#include "services/ServiceListModel.h"
#include "services/ServicesScreen.h"

#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>

#include <functional>

using namespace tavix;
using namespace tavix::test;

namespace {

// A list as the user reaches it, the row a case acts on, and what must open.
struct ListCase
{
    // Brings the list on screen as well as returning it, so it runs once per case and before
    // anything is read from the window. It can return null when the list did not appear.
    std::function<QListView *(InputFixture &)> list;
    // Tried on the rows one after another by findRow(). It goes by the record's ID, so a case does
    // not depend on the order of the list.
    std::function<bool(InputFixture &, const QModelIndex &)> isRow;
    std::function<QString(InputFixture &)> opens; // as openSheets() reads it
};

// Every open sheet, by its name and the record it shows.
QStringList openSheets(InputFixture &f)
{
    // Each entry is the sheet's object name, a space and an ID, so a right sheet showing the wrong
    // record is told apart from the right one.
    QStringList open;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *sheet = qobject_cast<Sheet *>(widget);
        if (!sheet || !sheet->isVisible())
            continue;
        // Stays null for a sheet whose content is none of the kinds below; that sheet is still
        // listed, with the null ID.
        QUuid shown;
        if (auto *client = qobject_cast<ClientDetailView *>(sheet->content()))
            shown = client->client().id;
        else if (auto *service = qobject_cast<ServiceForm *>(sheet->content()))
            shown = service->service().id;
        else if (auto *document = qobject_cast<InvoiceDetailView *>(sheet->content()))
            shown = document->shownID();
        else if (qobject_cast<InvoiceEditor *>(sheet->content()) && f.model->editor())
            shown = f.model->editor()->id;
        open.append(sheet->objectName() + u' ' + shown.toString());
    }
    // The order in which Qt returns top-level widgets carries no meaning. Sorting lets two lists
    // be compared directly as before and after.
    open.sort();
    return open;
}

// Has to build the same text as openSheets(), character for character, because the two are matched
// as strings.
QString sheetShowing(const char *sheet, const QUuid &id)
{
    return QString::fromLatin1(sheet) + u' ' + id.toString();
}

// An index without a document ID gives a null UUID, which does not match the ID of a real
// document.
bool isDocument(const QModelIndex &index, const QUuid &id)
{
    return index.data(DocumentListModel::DocumentIDRole).toUuid() == id;
}

// Types into the window's search field and waits until the window's screen has become the search
// view. Returns null if that does not happen in time, which the callers check.
QListView *searchResults(InputFixture &f, const QString &text)
{
    f.window->searchField()->setFocus();
    QTest::keyClicks(f.window->searchField(), text);
    // The results appear once the events run.
    GlobalSearchView *results = nullptr;
    // The screen is asked for again on every turn, since typing is what replaces it.
    const bool shown = QTest::qWaitFor([&] {
        results = qobject_cast<GlobalSearchView *>(f.window->screen());
        return results && results->list()->isVisible();
    });
    // The wait can fail with `results` set, when the view exists but its list is not visible, so
    // the outcome of the wait decides and not the pointer.
    return shown ? results->list() : nullptr;
}

// The kind is compared along with the ID, so a client and a document are told apart by what the
// row stands for. Null-safe for an index from another model.
bool isSearchRow(const QModelIndex &index, SearchRow::Kind kind, const QUuid &id)
{
    const auto *model = qobject_cast<const SearchResultsModel *>(index.model());
    return model && model->row(index.row()).kind == kind && model->row(index.row()).id == id;
}

// As in a sheet table, the key is both the data row's name and the way back to the case. Every
// entry gives the way to the list, the test for the row, and the sheet expected to open with that
// record's ID.
QMap<QString, ListCase> lists()
{
    // Shared by two cases that differ only in the row: in the same list a draft has to open the
    // editor, and an issued invoice its detail sheet.
    const auto invoices = [](InputFixture &f) { return f.section<InvoicesView>(Section::invoices)->list(); };
    return {
        {QStringLiteral("invoices, a draft"),
         {invoices, [](InputFixture &f, const QModelIndex &i) { return isDocument(i, f.draft.id); },
          [](InputFixture &f) { return sheetShowing("EditorSheet", f.draft.id); }}},
        {QStringLiteral("invoices, an issued invoice"),
         {invoices, [](InputFixture &f, const QModelIndex &i) { return isDocument(i, f.issued.id); },
          [](InputFixture &f) { return sheetShowing("DocumentDetailSheet", f.issued.id); }}},
        {QStringLiteral("clients"),
         {[](InputFixture &f) { return f.section<ClientsScreen>(Section::clients)->list(); },
          [](InputFixture &f, const QModelIndex &i) {
              const Client *client = qobject_cast<const ClientListModel *>(i.model())->client(i.row());
              return client && client->id == f.nowak.id;
          },
          [](InputFixture &f) { return sheetShowing("ClientDetailSheet", f.nowak.id); }}},
        {QStringLiteral("services"),
         {[](InputFixture &f) { return f.section<ServicesScreen>(Section::services)->list(); },
          [](InputFixture &f, const QModelIndex &i) {
              const Service *service = qobject_cast<const ServiceListModel *>(i.model())->service(i.row());
              return service && service->id == f.logo.id;
          },
          [](InputFixture &f) { return sheetShowing("ServiceFormSheet", f.logo.id); }}},
        {QStringLiteral("a client's history"),
         {[](InputFixture &f) -> QListView * {
              // Reaching this list opens a sheet of its own. The test therefore notes the open
              // sheets after the list was fetched, not before.
              presentClientDetail(f.window.get(), *f.model, f.acme.id);
              Sheet *sheet = InputFixture::activeSheet("ClientDetailSheet");
              return sheet ? qobject_cast<ClientDetailView *>(sheet->content())->historyList() : nullptr;
          },
          [](InputFixture &f, const QModelIndex &i) { return isDocument(i, f.issued.id); },
          [](InputFixture &f) { return sheetShowing("DocumentDetailSheet", f.issued.id); }}},
        {QStringLiteral("search results, a client"),
         {[](InputFixture &f) { return searchResults(f, QStringLiteral("Nowak")); },
          [](InputFixture &f, const QModelIndex &i) { return isSearchRow(i, SearchRow::Kind::Client, f.nowak.id); },
          [](InputFixture &f) { return sheetShowing("ClientDetailSheet", f.nowak.id); }}},
        {QStringLiteral("search results, a draft"),
         {[](InputFixture &f) { return searchResults(f, QStringLiteral("Acme")); },
          [](InputFixture &f, const QModelIndex &i) { return isSearchRow(i, SearchRow::Kind::Document, f.draft.id); },
          [](InputFixture &f) { return sheetShowing("EditorSheet", f.draft.id); }}},
        {QStringLiteral("search results, a service"),
         {[](InputFixture &f) { return searchResults(f, QStringLiteral("Logo")); },
          [](InputFixture &f, const QModelIndex &i) { return isSearchRow(i, SearchRow::Kind::Service, f.logo.id); },
          [](InputFixture &f) { return sheetShowing("ServiceFormSheet", f.logo.id); }}},
    };
}

// Walks the rows below the view's root index and returns the first that fits, or an invalid index
// when none does.
QModelIndex findRow(InputFixture &f, QListView *list, const ListCase &c)
{
    for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
        if (const QModelIndex index = list->model()->index(row, 0, list->rootIndex()); c.isRow(f, index))
            return index;
    return QModelIndex();
}

} // namespace

// Both the views and their accessible interfaces are used here: an action goes in through the
// interface, and its effect is read from the selection, the model or the open sheets.
class RowActionsTest : public QObject
{
    Q_OBJECT

private slots:
    // Lets events left over from the previous test run before the next window is built.
    void init() { QTest::qWait(0); }

    void pressOpensTheRowSpaceAndToggleSelectIt_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : lists().keys())
            QTest::newRow(name.toUtf8()) << name;
    }

    // The steps build on each other: Space leaves the row selected, the two toggles start from
    // that and end selected again, and only the last step may open a sheet. Each earlier step is
    // compared with the same list of open sheets.
    void pressOpensTheRowSpaceAndToggleSelectIt()
    {
        QFETCH(QString, name);
        const ListCase c = lists().value(name);
        InputFixture f;
        QListView *list = c.list(f);
        QVERIFY(list && list->isVisible());
        const QModelIndex index = findRow(f, list, c);
        QVERIFY(index.isValid());

        QAccessibleInterface *listInterface = QAccessible::queryAccessibleInterface(list);
        QVERIFY(listInterface);
        QCOMPARE(listInterface->role(), QAccessible::List);
        // The child at the row's number is taken to be the row itself; the role, the way back
        // through indexOfChild() and the name below confirm it.
        QAccessibleInterface *row = listInterface->child(index.row());
        QVERIFY(row && row->actionInterface());
        QCOMPARE(row->role(), QAccessible::ListItem);
        QCOMPARE(listInterface->indexOfChild(row), index.row());
        QCOMPARE(row->text(QAccessible::Name), index.data(Qt::AccessibleTextRole).toString());
        // The default action, the one assistive technology invokes first.
        const QStringList actions = row->actionInterface()->actionNames();
        // value(0) gives an empty string for an empty list, so a row without actions fails the
        // comparison instead of reading past the end.
        QCOMPARE(actions.value(0), QAccessibleActionInterface::pressAction());
        QVERIFY(actions.contains(QAccessibleActionInterface::toggleAction()));

        const QStringList before = openSheets(f);
        // If the expected sheet were open already, the final check would pass without Press having
        // done anything.
        QVERIFY(!before.contains(c.opens(f)));

        // Space on the current row selects it and opens nothing.
        list->setFocus();
        // Clear makes the row current and leaves it unselected; selecting it here would leave
        // nothing for Space to show.
        list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::Clear);
        QVERIFY(!row->state().selected);
        QTest::keyClick(list, Qt::Key_Space);
        QVERIFY(row->state().selected);
        // That nothing opens cannot be polled for. The short wait gives a sheet that was opened by
        // mistake time to appear before the comparison.
        QTest::qWait(50);
        QCOMPARE(openSheets(f), before);

        // Toggle clears and sets the selection, and opens nothing either.
        row->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        // The row is still selected from Space, so the first toggle clears it and the second
        // selects it again.
        QVERIFY(!list->selectionModel()->isSelected(index));
        row->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(list->selectionModel()->isSelected(index));
        QTest::qWait(50);
        QCOMPARE(openSheets(f), before);

        // Press opens the row, as Return does.
        const QString opens = c.opens(f);
        row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Looks for the expected entry instead of comparing whole lists, because a sheet that was
        // open before, such as the client's, may stay open. A failure prints the sheets that were
        // found.
        QTRY_VERIFY2(openSheets(f).contains(opens), qPrintable(openSheets(f).join(u'|')));
    }

    // The sidebar's rows open their section by the default action too;
    // Toggle alone leaves the section as it is.
    void aSidebarRowOpensItsSection()
    {
        InputFixture f;
        QListWidget *sidebar = f.window->sectionList();
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(sidebar);
        QVERIFY(list);
        QVERIFY(!list->text(QAccessible::Name).isEmpty());
        // The starting section has to differ from Clients, or neither action would show an effect.
        QCOMPARE(f.model->section(), Section::dashboard);
        // The child number is the sidebar's row number; the name is checked next, so a reordered
        // sidebar fails there and not in a later step.
        QAccessibleInterface *clients = list->child(3);
        QVERIFY(clients && clients->actionInterface());
        QCOMPARE(clients->text(QAccessible::Name), QStringLiteral("Clients"));
        clients->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(f.model->section(), Section::dashboard);
        clients->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(f.model->section(), Section::clients);
        // Press has to move the sidebar's own current row as well as the model's section.
        QCOMPARE(sidebar->currentRow(), 3);
    }

    // A group title of the search results is read, not chosen.
    void aSearchGroupTitleHasNoAction()
    {
        InputFixture f;
        QListView *list = searchResults(f, QStringLiteral("Acme"));
        QVERIFY(list);
        const auto *model = qobject_cast<const SearchResultsModel *>(list->model());
        QVERIFY(model && model->rowCount() > 0);
        QCOMPARE(model->row(0).kind, SearchRow::Kind::Group);
        QAccessibleInterface *title = QAccessible::queryAccessibleInterface(list)->child(0);
        // The title does have an action interface; it is the empty list of names that says there
        // is nothing to invoke. Its text must still be there to be read out.
        QVERIFY(title && title->actionInterface());
        QCOMPARE(title->actionInterface()->actionNames(), QStringList());
        QVERIFY(!title->text(QAccessible::Name).isEmpty());
    }

    // Rows that come and go are never read as the row that stood there.
    void aRowInterfaceFollowsTheList()
    {
        InputFixture f;
        QListView *list = f.section<ServicesScreen>(Section::services)->list();
        QVERIFY(list);
        // Fetched once and kept through the reload below, because the point is that an interface
        // already handed out reports the new rows.
        QAccessibleInterface *listInterface = QAccessible::queryAccessibleInterface(list);
        QCOMPARE(listInterface->childCount(), 1);
        // The row's name holds more than the service's name, so only the part before the first
        // comma is compared.
        QCOMPARE(listInterface->child(0)->text(QAccessible::Name).section(u',', 0, 0), f.logo.name);

        Service earlier;
        earlier.name = QStringLiteral("Art direction");
        earlier.price = 90;
        // Saved straight to the store, so the list learns of the new service only through the
        // reload.
        f.store().saveService(earlier);
        f.model->reload();
        QCOMPARE(listInterface->childCount(), 2);
        QStringList names;
        for (int i = 0; i < listInterface->childCount(); ++i) {
            QAccessibleInterface *row = listInterface->child(i);
            // Every row is compared with what the model holds at that position now. An interface
            // kept for row 0 that still gave the text from before the reload would fail here if
            // another service had taken its place.
            QCOMPARE(row->text(QAccessible::Name), list->model()->index(i, 0).data(Qt::AccessibleTextRole).toString());
            QCOMPARE(listInterface->indexOfChild(row), i);
            names.append(row->text(QAccessible::Name));
        }
        // Looks through all the names, so the test does not depend on where the new service is
        // sorted in.
        QVERIFY(names.join(u'|').contains(QStringLiteral("Art direction")));
    }
};

TAVIX_APP_TEST_MAIN(RowActionsTest)
#include "RowActionsTest.moc"
