#include "BankAccount.h"
#include "Business.h"
#include "EditedRecord.h"
#include "Service.h"

#include <gtest/gtest.h>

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
        {"typed back to the stored value", {"Stored"}, false, {}, false, {"Stored", "Later"}, "Stored"},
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
            Records::saveEnded(form, test.stored);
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
    Records::saveEnded(form, true);
    EXPECT_EQ(names(form.record.banks), QStringList({"Edited again", "Other"}));

    // A later change of the store reaches what the save stored, not the
    // account edited since.
    stored.banks.clear();
    Records::moveOnto(stored, form);
    EXPECT_EQ(names(form.record.banks), QStringList({"Edited again"}));
}
