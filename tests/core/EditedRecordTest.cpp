#include "BankAccount.h"
#include "Business.h"
#include "EditedRecord.h"
#include "Service.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace tavix;

namespace {

BankAccount account(const QString &name)
{
    BankAccount account;
    account.name = name;
    return account;
}

QStringList names(const std::vector<BankAccount> &accounts)
{
    QStringList result;
    for (const BankAccount &account : accounts)
        result.append(account.name);
    return result;
}

} // namespace

TEST(EditedRecord, EditedFieldsStayAndTheRestFollowTheStore)
{
    Business opened;
    opened.tradingName = QStringLiteral("Old");
    EditedRecord<Business> form(opened);
    Records::edit(form, &Business::legalName, QStringLiteral("Mine Ltd"));
    // Showing the value a field holds is no edit.
    Records::edit(form, &Business::email, QString());

    Business stored = opened;
    stored.legalName = QStringLiteral("Stored Ltd");
    stored.email = QStringLiteral("stored@example.com");
    stored.paymentDays = 14;
    const Business shown = Records::rebased(stored, form);
    EXPECT_EQ(shown.legalName, QStringLiteral("Mine Ltd"));
    EXPECT_EQ(shown.email, QStringLiteral("stored@example.com"));
    EXPECT_EQ(shown.paymentDays, 14);
    EXPECT_EQ(shown.id, stored.id);
}

// One field through typing, the form's own save and the store's changes. The
// form opened on "Old"; its save's outcome reloads the store, then the form
// meets every value of `later` in turn.
TEST(EditedRecord, AFieldIsAnEditWhileItDiffersFromItsBase)
{
    struct Case
    {
        const char *name;
        QStringList typed;         // the user's typing, each a whole new value
        bool save;                 // Save pressed after that
        QStringList typedMeanwhile; // typing while the save runs
        bool stored;               // the save's outcome
        QStringList later;         // the store's values the form meets afterwards
        QString expected;          // shown, and stored by the next save
    };
    const std::vector<Case> cases{
        {"not typed into", {}, false, {}, false, {"Stored"}, "Stored"},
        {"typed", {"Mine"}, false, {}, false, {"Stored"}, "Mine"},
        {"typed back to the base", {"Other", "Old"}, false, {}, false, {"Stored"}, "Stored"},
        {"typed back to the base, then the store changes again", {"Other", "Old"}, false, {}, false,
         {"Stored", "Later"}, "Later"},
        {"typed, then the store reaches that value", {"Stored"}, false, {}, false, {"Stored"}, "Stored"},
        {"typed, then the store reaches that value and changes again", {"Stored"}, false, {}, false,
         {"Stored", "Later"}, "Later"},
        {"saved, then the store changes", {"Mine"}, true, {}, true, {"Later"}, "Later"},
        {"set back while the form's own save runs", {"Mine"}, true, {"Old"}, true, {}, "Old"},
        {"set back while the form's own save runs, then the store changes", {"Mine"}, true, {"Old"}, true,
         {"Later"}, "Old"},
        {"typed again while the form's own save runs", {"Mine"}, true, {"Mine 2"}, true, {"Later"}, "Mine 2"},
        {"typed back to what the form saved", {"Mine"}, true, {"Other", "Mine"}, true, {"Later"}, "Later"},
        {"the save refused", {"Mine"}, true, {}, false, {"Later"}, "Mine"},
        {"set back while a refused save runs", {"Mine"}, true, {"Old"}, false, {"Later"}, "Later"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        Business store;
        store.tradingName = QStringLiteral("Old");
        EditedRecord<Business> form(store);
        for (const QString &value : test.typed)
            Records::edit(form, &Business::tradingName, value);
        if (test.save) {
            Records::submit(form);
            const EditedRecord<Business> job = form;
            for (const QString &value : test.typedMeanwhile)
                Records::edit(form, &Business::tradingName, value);
            if (test.stored)
                store = Records::rebased(store, job);
            Records::moveOnto(store, form);
            Records::saveEnded(form);
        }
        for (const QString &value : test.later) {
            store.tradingName = value;
            Records::moveOnto(store, form);
        }
        EXPECT_EQ(form.record.tradingName, test.expected);
        EXPECT_EQ(Records::rebased(store, form).tradingName, test.expected);
    }
}

TEST(EditedRecord, AccountsMergeOneByOne)
{
    const BankAccount a = account(QStringLiteral("A"));
    const BankAccount b = account(QStringLiteral("B"));
    const BankAccount c = account(QStringLiteral("C"));
    struct Case
    {
        const char *name;
        std::vector<BankAccount> opened; // the list as the form took it
        std::vector<BankAccount> mine;   // the form's list after the user's edit
        std::vector<BankAccount> stored; // what the store holds meanwhile
        QStringList expected;
    };
    BankAccount aMine = a;
    aMine.name = QStringLiteral("A mine");
    BankAccount bStored = b;
    bStored.name = QStringLiteral("B stored");
    BankAccount aStored = a;
    aStored.name = QStringLiteral("A stored");
    const BankAccount added = account(QStringLiteral("Added"));
    const BankAccount setup = account(QStringLiteral("Setup"));
    const std::vector<Case> cases{
        {"an account added on each side", {a, b}, {a, b, added}, {a, b, setup}, {"A", "B", "Setup", "Added"}},
        {"each side edits another account", {a, b}, {aMine, b}, {a, bStored}, {"A mine", "B stored"}},
        {"the user's edit wins over the store's", {a, b}, {aMine, b}, {aStored, b}, {"A mine", "B"}},
        {"an account the user removed stays removed", {a, b}, {b}, {aStored, b}, {"B"}},
        {"an untouched account the store removed goes", {a, b}, {aMine, b}, {a}, {"A mine"}},
        {"an account the user edited stays though the store removed it", {a, b}, {aMine, b}, {b}, {"B", "A mine"}},
        {"the store's order is kept", {a, b, c}, {aMine, b, c}, {c, b, a}, {"C", "B", "A mine"}},
        {"an account edited back as it was follows the store", {a, b}, {a, b}, {aStored, b}, {"A stored", "B"}},
        {"an account removed and added back follows the store", {a, b}, {b, a}, {aStored, b}, {"A stored", "B"}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        Business opened;
        opened.banks = test.opened;
        EditedRecord<Business> form(opened);
        Records::editEntries(form, &Business::banks, test.mine);
        Business stored = opened;
        stored.banks = test.stored;
        EXPECT_EQ(names(Records::rebased(stored, form).banks), test.expected);
    }
}

TEST(EditedRecord, ClientPricesMergeByClient)
{
    Service opened;
    opened.clientPrices = {{QStringLiteral("A"), Decimal(1)}, {QStringLiteral("B"), Decimal(2)}};
    EditedRecord<Service> form(opened);
    std::map<QString, Decimal> mine = opened.clientPrices;
    mine.erase(QStringLiteral("A"));
    mine[QStringLiteral("C")] = Decimal(3);
    Records::editEntries(form, &Service::clientPrices, mine);

    Service stored = opened;
    stored.clientPrices = {{QStringLiteral("A"), Decimal(10)}, {QStringLiteral("B"), Decimal(20)},
                           {QStringLiteral("D"), Decimal(4)}};
    const std::map<QString, Decimal> expected{
        {QStringLiteral("B"), Decimal(20)}, {QStringLiteral("C"), Decimal(3)}, {QStringLiteral("D"), Decimal(4)}};
    EXPECT_EQ(Records::rebased(stored, form).clientPrices, expected);
}

TEST(EditedRecord, SavedAccountsFollowTheStoreUnlessEditedAgain)
{
    const BankAccount saved = account(QStringLiteral("Saved"));
    BankAccount again = saved;
    again.name = QStringLiteral("Edited again");
    const BankAccount other = account(QStringLiteral("Other"));
    EditedRecord<Business> form;
    Records::editEntries(form, &Business::banks, std::vector<BankAccount>{saved, other});
    Records::submit(form);
    const EditedRecord<Business> job = form;
    // While the save runs the user edits one of the accounts again.
    Records::editEntries(form, &Business::banks, std::vector<BankAccount>{again, other});
    Business stored = Records::rebased(Business(), job);
    Records::moveOnto(stored, form);
    Records::saveEnded(form);
    EXPECT_EQ(names(form.record.banks), QStringList({"Edited again", "Other"}));

    // A later change of the store reaches what the save stored, not the
    // account edited since.
    stored.banks.clear();
    Records::moveOnto(stored, form);
    EXPECT_EQ(names(form.record.banks), QStringList({"Edited again"}));
}

// Sequences of everything that can happen to a form: the user types a field
// (away from what is stored, back, again, or the store's own value), the
// store changes that field or another, and the form's own save starts and
// ends, stored or refused. After every step what the form shows must be what
// its Save stores onto the record as stored, every place the user never
// touched shows the store's value, and what is shown changes only where the
// user typed, or where the store changed and only to the stored value; what
// the user typed while the form's save ran stays when that save lands.
namespace {

// One place of a record: a field, or one entry of a list inside it. Its
// values are numbered; the form opens on value 0.
template<class R>
struct Place
{
    const char *name;
    int values;
    std::function<void(EditedRecord<R> &, int)> type; // the user's edit, as the form makes it
    std::function<void(R &, int)> store;              // a change of the stored record
    std::function<int(const R &)> value;              // the value a record holds there
};

enum class Action { type, store, saveStart, saveStored, saveRefused };

struct Step
{
    Action action;
    std::size_t place = 0;
    int value = 0;
};

template<class R>
struct Run
{
    R stored;
    EditedRecord<R> form;
    std::optional<EditedRecord<R>> job; // the running save's copy of the form
    std::vector<bool> touched;          // by place: the user typed into it
    std::vector<bool> typedWhileSaving; // by place: typed since the running save started
};

template<class R>
QString describe(const std::vector<Place<R>> &places, const std::vector<Step> &steps)
{
    QStringList parts;
    for (const Step &step : steps) {
        const QString where = QString::fromLatin1(places[step.place].name) + u'=' + QString::number(step.value);
        switch (step.action) {
        case Action::type: parts.append(QStringLiteral("type ") + where); break;
        case Action::store: parts.append(QStringLiteral("store ") + where); break;
        case Action::saveStart: parts.append(QStringLiteral("Save")); break;
        case Action::saveStored: parts.append(QStringLiteral("save stored")); break;
        case Action::saveRefused: parts.append(QStringLiteral("save refused")); break;
        }
    }
    return parts.join(QStringLiteral(", "));
}

// Takes one step; false when it cannot happen now (a second save while one
// runs, the end of a save that is not running).
template<class R>
bool take(const std::vector<Place<R>> &places, Run<R> &run, const Step &step)
{
    switch (step.action) {
    case Action::type:
        places[step.place].type(run.form, step.value);
        run.touched[step.place] = true;
        if (run.job)
            run.typedWhileSaving[step.place] = true;
        return true;
    case Action::store:
        places[step.place].store(run.stored, step.value);
        Records::moveOnto(run.stored, run.form);
        return true;
    case Action::saveStart:
        if (run.job)
            return false;
        Records::submit(run.form);
        run.job = run.form;
        run.typedWhileSaving.assign(places.size(), false);
        return true;
    case Action::saveStored:
    case Action::saveRefused:
        if (!run.job)
            return false;
        // The outcome reaches the form as the app applies it: the reload
        // with the stored data first, then the save's end.
        if (step.action == Action::saveStored) {
            run.stored = Records::rebased(run.stored, *run.job);
            Records::moveOnto(run.stored, run.form);
        }
        Records::saveEnded(run.form);
        run.job.reset();
        return true;
    }
    return false;
}

// What is wrong after `step` took `before` to `after`; empty when nothing.
template<class R>
QString fault(const std::vector<Place<R>> &places, const Run<R> &before, const Run<R> &after, const Step &step)
{
    if (!(Records::rebased(after.stored, after.form) == after.form.record))
        return QStringLiteral("a Save stores another record than the form shows");
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Place<R> &place = places[i];
        const int shown = place.value(after.form.record);
        const int stored = place.value(after.stored);
        const QString name = QString::fromLatin1(place.name);
        if (!after.touched[i] && shown != stored)
            return name + QStringLiteral(" was never typed into and does not show the stored value");
        const bool here = step.place == i;
        bool mayChange = false;
        switch (step.action) {
        case Action::type:
            if (here && shown != step.value)
                return name + QStringLiteral(" does not show what the user typed");
            mayChange = here;
            break;
        case Action::store:
            mayChange = here && shown == stored;
            break;
        case Action::saveStored:
            mayChange = !before.typedWhileSaving[i] && shown == stored;
            break;
        case Action::saveStart:
        case Action::saveRefused:
            break;
        }
        if (!mayChange && shown != place.value(before.form.record))
            return name + QStringLiteral(" changed to what neither the user nor the store gave it");
    }
    return QString();
}

// Every sequence of up to `depth` steps, depth first so that sequences share
// their beginnings. Stops at the first fault.
template<class R>
void walk(const std::vector<Place<R>> &places, const std::vector<Step> &all, const Run<R> &run,
          std::vector<Step> &path, int depth, QString &found)
{
    if (depth == 0 || !found.isEmpty())
        return;
    for (const Step &step : all) {
        Run<R> next = run;
        if (!take(places, next, step))
            continue;
        path.push_back(step);
        if (const QString wrong = fault(places, run, next, step); !wrong.isEmpty()) {
            found = describe(places, path) + QStringLiteral(": ") + wrong;
            return;
        }
        walk(places, all, next, path, depth - 1, found);
        path.pop_back();
        if (!found.isEmpty())
            return;
    }
}

template<class R>
std::vector<Step> allSteps(const std::vector<Place<R>> &places)
{
    std::vector<Step> steps;
    for (std::size_t i = 0; i < places.size(); ++i)
        for (int value = 0; value < places[i].values; ++value) {
            steps.push_back({Action::type, i, value});
            steps.push_back({Action::store, i, value});
        }
    steps.push_back({Action::saveStart});
    steps.push_back({Action::saveStored});
    steps.push_back({Action::saveRefused});
    return steps;
}

template<class R>
Run<R> opened(const std::vector<Place<R>> &places)
{
    R record;
    for (const Place<R> &place : places)
        place.store(record, 0);
    const std::vector<bool> none(places.size(), false);
    return Run<R>{record, EditedRecord<R>(record), std::nullopt, none, none};
}

// Every sequence up to five steps, shortest first, then longer random ones
// from a fixed seed.
template<class R>
QString firstFault(const std::vector<Place<R>> &places)
{
    const std::vector<Step> all = allSteps(places);
    QString found;
    std::vector<Step> path;
    for (int depth = 1; depth <= 5 && found.isEmpty(); ++depth)
        walk(places, all, opened(places), path, depth, found);
    if (!found.isEmpty())
        return found;

    std::mt19937 random(45);
    std::uniform_int_distribution<std::size_t> pick(0, all.size() - 1);
    for (int sequence = 0; sequence < 3000; ++sequence) {
        Run<R> run = opened(places);
        path.clear();
        while (path.size() < 16) {
            const Step step = all[pick(random)];
            Run<R> next = run;
            if (!take(places, next, step))
                continue;
            path.push_back(step);
            if (const QString wrong = fault(places, run, next, step); !wrong.isEmpty())
                return describe(places, path) + QStringLiteral(": ") + wrong;
            run = std::move(next);
        }
    }
    return QString();
}

// A text field, a check box and the price of one client in a list keyed by
// client: absent (0) or one of two prices.
std::vector<Place<Service>> servicePlaces()
{
    const QStringList names{QStringLiteral("Opened"), QStringLiteral("Typed"), QStringLiteral("Other")};
    const QString client = QStringLiteral("A");
    const auto price = [client](const Service &service) {
        const auto found = service.clientPrices.find(client);
        return found == service.clientPrices.end() ? 0 : int(found->second.toInt64().value_or(-1));
    };
    const auto withPrice = [client](std::map<QString, Decimal> prices, int value) {
        if (value == 0)
            prices.erase(client);
        else
            prices[client] = Decimal(value);
        return prices;
    };
    return {
        {"name", 3, [names](EditedRecord<Service> &form, int v) { Records::edit(form, &Service::name, names[v]); },
         [names](Service &service, int v) { service.name = names[v]; },
         [names](const Service &service) { return int(names.indexOf(service.name)); }},
        {"archived", 2, [](EditedRecord<Service> &form, int v) { Records::edit(form, &Service::archived, v == 1); },
         [](Service &service, int v) { service.archived = v == 1; },
         [](const Service &service) { return service.archived ? 1 : 0; }},
        {"price of A", 3,
         [withPrice](EditedRecord<Service> &form, int v) {
             Records::editEntries(form, &Service::clientPrices, withPrice(form.record.clientPrices, v));
         },
         [withPrice](Service &service, int v) { service.clientPrices = withPrice(service.clientPrices, v); },
         price},
    };
}

// A text field and one bank account: absent (0) or held under one of two
// names, changed in its place while it is held.
std::vector<Place<Business>> businessPlaces()
{
    const QStringList names{QStringLiteral("Opened"), QStringLiteral("Typed"), QStringLiteral("Other")};
    const QUuid id = QUuid::createUuidV5(QUuid(), QStringLiteral("account"));
    const auto withAccount = [id, names](std::vector<BankAccount> banks, int value) {
        std::erase_if(banks, [id](const BankAccount &bank) { return bank.id == id; });
        if (value != 0) {
            BankAccount bank;
            bank.id = id;
            bank.name = names[value];
            banks.push_back(bank);
        }
        return banks;
    };
    const auto editAccount = [id, names, withAccount](std::vector<BankAccount> banks, int value) {
        for (BankAccount &bank : banks)
            if (bank.id == id && value != 0) {
                bank.name = names[value]; // changed in its place
                return banks;
            }
        return withAccount(std::move(banks), value);
    };
    const auto account = [id, names](const Business &business) {
        const BankAccount *bank = Records::find(business.banks, id);
        return bank ? int(names.indexOf(bank->name)) : 0;
    };
    return {
        {"legal name", 3,
         [names](EditedRecord<Business> &form, int v) { Records::edit(form, &Business::legalName, names[v]); },
         [names](Business &business, int v) { business.legalName = names[v]; },
         [names](const Business &business) { return int(names.indexOf(business.legalName)); }},
        {"account", 3,
         [editAccount](EditedRecord<Business> &form, int v) {
             Records::editEntries(form, &Business::banks, editAccount(form.record.banks, v));
         },
         [editAccount](Business &business, int v) { business.banks = editAccount(business.banks, v); },
         account},
    };
}

} // namespace

TEST(EditedRecord, EverySequenceShowsWhatASaveStores)
{
    EXPECT_EQ(firstFault(servicePlaces()).toStdString(), "");
    EXPECT_EQ(firstFault(businessPlaces()).toStdString(), "");
}
