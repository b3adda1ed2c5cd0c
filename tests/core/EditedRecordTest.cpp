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
    EditedRecord<Business> form{opened, {}};
    Records::edit(form, &Business::legalName, QStringLiteral("Mine Ltd"));
    // Typed away and back again: still the user's, though it equals the old value.
    Records::edit(form, &Business::tradingName, QStringLiteral("Other"));
    Records::edit(form, &Business::tradingName, QStringLiteral("Old"));
    // Showing the value a field holds is no edit.
    Records::edit(form, &Business::email, QString());

    Business stored = opened;
    stored.legalName = QStringLiteral("Stored Ltd");
    stored.tradingName = QStringLiteral("Stored trading");
    stored.email = QStringLiteral("stored@example.com");
    stored.paymentDays = 14;
    const Business shown = Records::rebased(stored, form);
    EXPECT_EQ(shown.legalName, QStringLiteral("Mine Ltd"));
    EXPECT_EQ(shown.tradingName, QStringLiteral("Old"));
    EXPECT_EQ(shown.email, QStringLiteral("stored@example.com"));
    EXPECT_EQ(shown.paymentDays, 14);
    EXPECT_EQ(shown.id, stored.id);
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
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        Business opened;
        opened.banks = test.opened;
        EditedRecord<Business> form{opened, {}};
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
    EditedRecord<Service> form{opened, {}};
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

TEST(EditedRecord, ASavedEditFollowsTheStoreUnlessMadeAgain)
{
    EditedRecord<Business> form{Business(), {}};
    Records::edit(form, &Business::legalName, QStringLiteral("Saved Ltd"));
    Records::edit(form, &Business::tradingName, QStringLiteral("Other Name"));
    Records::editEntries(form, &Business::banks, std::vector<BankAccount>{account(QStringLiteral("Saved"))});
    const Touched saving = form.touched;
    // While the save runs the user empties the trading name again.
    Records::edit(form, &Business::tradingName, QString());
    Business stored;
    stored.legalName = QStringLiteral("Saved Ltd");
    stored.tradingName = QStringLiteral("Other Name");
    stored.banks = {form.record.banks};

    Records::forgetSaved(form.touched, saving);
    EXPECT_EQ(form.touched.fields.size(), std::size_t(1));
    EXPECT_TRUE(form.touched.entries.empty());
    const Business shown = Records::rebased(stored, form);
    EXPECT_EQ(shown.tradingName, QString());
    EXPECT_EQ(shown.legalName, QStringLiteral("Saved Ltd"));

    // A later change of the store reaches what the save stored.
    stored.legalName = QStringLiteral("Later Ltd");
    stored.banks.clear();
    EXPECT_EQ(Records::rebased(stored, form).legalName, QStringLiteral("Later Ltd"));
    EXPECT_TRUE(Records::rebased(stored, form).banks.empty());
}
