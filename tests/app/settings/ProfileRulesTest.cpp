/*
 * Checks the settings rules for the tax label, the invoice number preview, the setup steps,
 * default accounts and the finished business, as table-driven Qt tests. Qt Test calls a function
 * ending in _data before the test of the same name, then runs that test once for each row added,
 * and QFETCH reads the row's columns by name. Most tests call the rule in their body, but
 * defaultPerCurrency applies the rules while its table is built and later compares only text. The
 * tests share no fields, so none depends on another having run.
 */
#include "TestSupport.h"

#include "settings/ProfileRules.h"

using namespace tavix;

namespace {

// Sets just the three values that the default-account rows look at. The id is left to BankAccount,
// and the rows that edit or remove one account among several need those ids to differ.
BankAccount account(const char *name, Currency currency, bool isDefault)
{
    BankAccount result;
    result.name = QString::fromLatin1(name);
    result.currency = currency;
    result.isDefault = isDefault;
    return result;
}

// The accounts as "name:currency:default" for a readable comparison.
QStringList summary(const std::vector<BankAccount> &accounts)
{
    QStringList lines;
    // A GBP account named A gives "A:GBP", or "A:GBP:default" when its flag is set. Lines follow
    // the vector's order, so the comparison also catches an account that changed place.
    for (const BankAccount &a : accounts)
        lines.append(a.name + u':' + rawValue(a.currency) + (a.isDefault ? QStringLiteral(":default") : QString()));
    return lines;
}

} // namespace

class ProfileRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void taxIdentifierLabel_data()
    {
        // The country must be exactly the two letters PL in either case. Blanks are not trimmed,
        // so "PL " gets the other label.
        QTest::addColumn<QString>("country");
        QTest::addColumn<bool>("nip");
        QTest::newRow("PL") << "PL" << true;
        QTest::newRow("lower case") << "pl" << true;
        QTest::newRow("mixed case") << "pL" << true;
        QTest::newRow("trailing space") << "PL " << false;
        QTest::newRow("leading space") << " PL" << false;
        QTest::newRow("GB") << "GB" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("POL") << "POL" << false;
    }

    void taxIdentifierLabel()
    {
        QFETCH(QString, country);
        QFETCH(bool, nip);
        QCOMPARE(ProfileRules::usesNipLabel(country), nip);
    }

    void numberPreview_data()
    {
        // The year appears only with the yearly reset: "INV" gives "INV-2031-001" with it and
        // "INV-001" without. The prefix goes in as typed, so an empty one still leaves the leading
        // dash.
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("yearly");
        QTest::addColumn<QString>("preview");
        QTest::newRow("default profile") << "INV" << true << "INV-2031-001";
        QTest::newRow("no yearly reset") << "INV" << false << "INV-001";
        QTest::newRow("empty prefix") << "" << true << "-2031-001";
        QTest::newRow("spaces kept") << "  FV/" << false << "  FV/-001";
    }

    void numberPreview()
    {
        QFETCH(QString, prefix);
        QFETCH(bool, yearly);
        QFETCH(QString, preview);
        // The year is passed in rather than read from the clock, so the expected texts stay valid
        // in any year.
        QCOMPARE(ProfileRules::numberPreview(prefix, yearly, 2031), preview);
    }

    void businessStep_data()
    {
        QTest::addColumn<QString>("legalName");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("country");
        QTest::addColumn<bool>("complete");
        QTest::newRow("filled") << "Studio Ltd" << "1 High St" << "GB" << true;
        QTest::newRow("blanks around") << "  Studio  " << "\t1 High St " << "GB" << true;
        QTest::newRow("lower-case country") << "Studio" << "1 High St" << "gb" << true;
        // The address only has to be non-empty, so two line breaks pass, while a legal name made
        // of blanks is refused further down.
        QTest::newRow("address of line breaks") << "Studio" << "\n\n" << "GB" << true;
        // The country is measured in visible characters, not UTF-16 units: e, a combining accent
        // and s are three units but two characters, so the length of two is met.
        QTest::newRow("combining accent is one character") << "Studio" << "x" << QString::fromUtf8("e\u0301s") << true;
        QTest::newRow("name of blanks") << "   " << "1 High St" << "GB" << false;
        QTest::newRow("name of tabs and no-break spaces") << QString::fromUtf8("\t\u00a0") << "1 High St" << "GB"
                                                          << false;
        QTest::newRow("empty address") << "Studio" << "" << "GB" << false;
        QTest::newRow("one letter") << "Studio" << "1 High St" << "G" << false;
        QTest::newRow("three letters") << "Studio" << "1 High St" << "GBR" << false;
        QTest::newRow("blank before code") << "Studio" << "1 High St" << " GB" << false;
        // The opposite case: a flag is two code points and four UTF-16 units, yet counts as one
        // character and is refused.
        QTest::newRow("flag is one character") << "Studio" << "1 High St" << QString::fromUtf8("🇬🇧") << false;
    }

    void businessStep()
    {
        QFETCH(QString, legalName);
        QFETCH(QString, address);
        QFETCH(QString, country);
        QFETCH(bool, complete);
        Business business;
        business.legalName = legalName;
        business.address = address;
        business.country = country;
        QCOMPARE(ProfileRules::businessStepComplete(business), complete);
        // Step 1 is the business step and must agree with the check above. The loop below runs for
        // the incomplete rows too, so the other steps must let those pass.
        QCOMPARE(ProfileRules::canContinue(1, business), complete);
        // Only the business step has a condition.
        for (const int step : {0, 2, 3, 4})
            QVERIFY(ProfileRules::canContinue(step, business));
    }

    void displayName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        // The name needs at least one character that is not blank; blanks around it do no harm.
        QTest::newRow("name") << "Main GBP" << true;
        QTest::newRow("blanks around") << "  Main  " << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks and tabs") << " \t " << false;
    }

    void displayName()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        BankAccount bank;
        bank.name = name;
        QCOMPARE(ProfileRules::hasDisplayName(bank), accepted);
    }

    // The one default per currency, with what the list looked like before,
    // the account saved and what it looks like after.
    void defaultPerCurrency_data()
    {
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("expected");

        // One vector is reused for the whole table. Each row stores its summary before the next
        // assignment, so later changes cannot reach it.
        std::vector<BankAccount> accounts{account("A", Currency::GBP, true)};
        ProfileRules::saveAccount(accounts, account("B", Currency::GBP, true));
        QTest::newRow("second new GBP default takes over") << summary(accounts) << QStringList{"A:GBP", "B:GBP:default"};

        accounts = {account("A", Currency::GBP, true), account("E", Currency::EUR, true)};
        ProfileRules::saveAccount(accounts, account("B", Currency::GBP, false));
        QTest::newRow("saving a non-default changes nothing else") << summary(accounts) << QStringList{"A:GBP:default", "E:EUR:default", "B:GBP"};

        accounts = {account("A", Currency::GBP, true), account("G", Currency::GBP, false),
                    account("E", Currency::EUR, true)};
        // The copy keeps its id, so saving replaces A in place instead of adding an account. A
        // stays default in its new currency, which takes the flag from E, and G is not promoted
        // although GBP now has no default.
        BankAccount moved = accounts[0];
        moved.currency = Currency::EUR;
        ProfileRules::saveAccount(accounts, moved);
        QTest::newRow("moving the GBP default to EUR") << summary(accounts) << QStringList{"A:EUR:default", "G:GBP", "E:EUR"};

        // Starts with three defaults in one currency, a state the rule forbids, to show that
        // saving B unchanged still clears A and C.
        accounts = {account("A", Currency::PLN, true), account("B", Currency::PLN, true),
                    account("C", Currency::PLN, true)};
        ProfileRules::saveAccount(accounts, accounts[1]);
        QTest::newRow("unchanged default clears the others") << summary(accounts) << QStringList{"A:PLN", "B:PLN:default", "C:PLN"};

        accounts = {account("A", Currency::USD, false), account("B", Currency::USD, false)};
        // The account is matched by id, not name: "A" becomes "A2" at the same position and no
        // second entry appears.
        BankAccount renamed = accounts[0];
        renamed.name = QStringLiteral("A2");
        ProfileRules::saveAccount(accounts, renamed);
        QTest::newRow("edit keeps its place") << summary(accounts) << QStringList{"A2:USD", "B:USD"};

        accounts = {account("A", Currency::GBP, true), account("B", Currency::EUR, true)};
        ProfileRules::removeAccount(accounts, accounts[0].id);
        QTest::newRow("removing the default leaves none") << summary(accounts) << QStringList{"B:EUR:default"};
    }

    void defaultPerCurrency()
    {
        QFETCH(QStringList, after);
        QFETCH(QStringList, expected);
        QCOMPARE(after, expected);
    }

    void accountLine_data()
    {
        QTest::addColumn<QString>("iban");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("line");
        // A non-empty IBAN wins over the account number. The test is for emptiness without
        // trimming, so a single blank still hides the number.
        QTest::newRow("IBAN first") << "GB29NWBK60161331926819" << "31926819" << "GB29NWBK60161331926819";
        QTest::newRow("number without IBAN") << "" << "31926819" << "31926819";
        QTest::newRow("a blank IBAN is not empty") << " " << "31926819" << " ";
        QTest::newRow("neither") << "" << "" << "";
    }

    void accountLine()
    {
        QFETCH(QString, iban);
        QFETCH(QString, number);
        QFETCH(QString, line);
        BankAccount bank;
        bank.iban = iban;
        bank.accountNumber = number;
        QCOMPARE(ProfileRules::accountLine(bank), line);
    }

    void finishedSetup_data()
    {
        QTest::addColumn<QString>("bankName");
        QTest::addColumn<QString>("sortCode");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("iban");
        QTest::addColumn<QString>("storedName"); // empty: no account stored, the old list stays
        QTest::newRow("nothing typed") << "" << "" << "" << "" << "";
        // A bank name and sort code do not identify an account, so nothing is stored until a
        // number or an IBAN is given.
        QTest::newRow("bank name and sort code only") << "Barclays" << "20-00-00" << "" << "" << "";
        // Without a bank name the account is named after the business currency, which the test
        // body sets to EUR.
        QTest::newRow("IBAN only") << "" << "" << "" << "PL61109010140000071219812874" << "EUR";
        QTest::newRow("bank and number") << "Barclays" << "" << "31926819" << "" << "Barclays";
    }

    void finishedSetup()
    {
        QFETCH(QString, bankName);
        QFETCH(QString, sortCode);
        QFETCH(QString, number);
        QFETCH(QString, iban);
        QFETCH(QString, storedName);

        Business business;
        business.currency = Currency::EUR;
        business.country = QStringLiteral("pl");
        // Differs from the typed account in name and currency, so the checks can tell whether the
        // old list was kept or replaced.
        const BankAccount earlier = account("Earlier", Currency::GBP, true);
        business.banks = {earlier};
        // Currency, country and the default flag are not set here; the checks at the end expect
        // the first two to come from the business and the flag to be on.
        BankAccount bank;
        bank.bankName = bankName;
        bank.sortCode = sortCode;
        bank.accountNumber = number;
        bank.iban = iban;

        const Business stored = ProfileRules::finishedSetup(business, bank);
        // Setup counts as finished even when no bank details were typed.
        QVERIFY(stored.setupComplete);
        // Holds in both outcomes: a stored account replaces the earlier list and is not appended
        // to it.
        QCOMPARE(stored.banks.size(), std::size_t(1));
        if (storedName.isEmpty()) {
            QCOMPARE(stored.banks.front(), earlier);
            return;
        }
        const BankAccount &kept = stored.banks.front();
        QCOMPARE(kept.id, bank.id);
        QCOMPARE(kept.name, storedName);
        QCOMPARE(kept.currency, Currency::EUR);
        // The country is carried over as written, so lower-case "pl" is not changed to capitals.
        QCOMPARE(kept.country, QStringLiteral("pl"));
        QVERIFY(kept.isDefault);
        QCOMPARE(kept.iban, iban);
        QCOMPARE(kept.accountNumber, number);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the code moc generates for it has to be
// included after the class; without it the program does not link.
TAVIX_APP_TEST_MAIN(ProfileRulesTest)
#include "ProfileRulesTest.moc"
