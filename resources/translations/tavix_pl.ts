<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL" sourcelanguage="en_GB">
<context>
    <name>Tavix</name>
    <message>
        <source>Dashboard</source>
        <translation>Pulpit</translation>
    </message>
    <message>
        <source>Invoices</source>
        <translation>Faktury</translation>
    </message>
    <message>
        <source>Pro formas</source>
        <translation>Proformy</translation>
    </message>
    <message>
        <source>Clients</source>
        <translation>Klienci</translation>
    </message>
    <message>
        <source>Services</source>
        <translation>Usługi</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Raporty</translation>
    </message>
    <message>
        <source>Backups</source>
        <translation>Kopie zapasowe</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ustawienia</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Pomoc</translation>
    </message>
    <message>
        <source>YOUR BUSINESS, IN BALANCE</source>
        <translation>TWOJA FIRMA W RÓWNOWADZE</translation>
    </message>
    <message>
        <source>New Invoice</source>
        <translation>Nowa faktura</translation>
    </message>
    <message>
        <source>New pro forma</source>
        <translation>Nowa proforma</translation>
    </message>
    <message>
        <source>Private. Local. Yours.</source>
        <translation>Prywatnie. Lokalnie. Twoje.</translation>
    </message>
    <message>
        <source>Search clients, invoices and services</source>
        <translation>Szukaj klientów, faktur i usług</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>Sekcje</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Szukaj</translation>
    </message>
    <message>
        <source>Tavix Help</source>
        <translation>Pomoc Tavix</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Plik</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Zakończ</translation>
    </message>
    <message>
        <source>Something needs attention</source>
        <translation>Coś wymaga uwagi</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Automatic backup created</source>
        <translation>Utworzono automatyczną kopię zapasową</translation>
    </message>
    <message>
        <source>PDF saved</source>
        <translation>Zapisano PDF</translation>
    </message>
    <message>
        <source>Export complete</source>
        <translation>Eksport zakończony</translation>
    </message>
    <message>
        <source>Invoice issued</source>
        <translation>Faktura wystawiona</translation>
    </message>
    <message>
        <source>Pro forma issued</source>
        <translation>Proforma wystawiona</translation>
    </message>
    <message>
        <source>Email…</source>
        <translation>E-mail…</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>Pokaż w folderze</translation>
    </message>
    <message>
        <source>Copy File</source>
        <translation>Kopiuj plik</translation>
    </message>
    <message>
        <source>The mail program could not be started.</source>
        <translation>Nie udało się uruchomić programu pocztowego.</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Zapisz PDF</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>Eksportuj CSV</translation>
    </message>
    <message>
        <source>My Business</source>
        <translation>Moja firma</translation>
    </message>
    <message>
        <source>Good work starts with people</source>
        <translation>Dobra praca zaczyna się od ludzi</translation>
    </message>
    <message>
        <source>Save your client details once and use them on every invoice.</source>
        <translation>Zapisz dane klienta raz i używaj ich na każdej fakturze.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zamknij</translation>
    </message>
    <message>
        <source>Search results</source>
        <translation>Wyniki wyszukiwania</translation>
    </message>
    <message>
        <source>Invoice</source>
        <translation>Faktura</translation>
    </message>
    <message>
        <source>Pro forma</source>
        <translation>Proforma</translation>
    </message>
    <message>
        <source>Credit note</source>
        <translation>Faktura korygująca</translation>
    </message>
    <message>
        <source>draft</source>
        <translation>Wersja robocza</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>Anulowana</translation>
    </message>
    <message>
        <source>issued</source>
        <translation>Wystawiona</translation>
    </message>
    <message>
        <source>sent</source>
        <translation>Wysłana</translation>
    </message>
    <message>
        <source>credit</source>
        <translation>Faktura korygująca</translation>
    </message>
    <message>
        <source>corrected</source>
        <translation>Skorygowana</translation>
    </message>
    <message>
        <source>paid</source>
        <translation>Opłacona</translation>
    </message>
    <message>
        <source>overdue</source>
        <translation>Po terminie</translation>
    </message>
    <message>
        <source>partiallyPaid</source>
        <translation>Częściowo opłacona</translation>
    </message>
    <message>
        <source>noVAT</source>
        <translation>Bez naliczonego VAT</translation>
    </message>
    <message>
        <source>standard</source>
        <translation>Stawka podstawowa</translation>
    </message>
    <message>
        <source>zeroRated</source>
        <translation>Stawka zerowa</translation>
    </message>
    <message>
        <source>exempt</source>
        <translation>Zwolnienie z VAT</translation>
    </message>
    <message>
        <source>reverseCharge</source>
        <translation>Odwrotne obciążenie</translation>
    </message>
    <message>
        <source>plain</source>
        <translation>Zaokrąglanie standardowe</translation>
    </message>
    <message>
        <source>bankers</source>
        <translation>Zaokrąglanie bankowe</translation>
    </message>
    <message>
        <source>down</source>
        <translation>Zaokrąglanie w dół</translation>
    </message>
    <message>
        <source>business.updated</source>
        <translation>Zaktualizowano dane firmy</translation>
    </message>
    <message>
        <source>client.saved</source>
        <translation>Zapisano klienta</translation>
    </message>
    <message>
        <source>invoice.issued</source>
        <translation>Wystawiono fakturę</translation>
    </message>
    <message>
        <source>proforma.issued</source>
        <translation>Wystawiono proformę</translation>
    </message>
    <message>
        <source>payment.recorded</source>
        <translation>Zarejestrowano płatność</translation>
    </message>
    <message>
        <source>invoice.sent</source>
        <translation>Oznaczono jako wysłaną</translation>
    </message>
    <message>
        <source>note.added</source>
        <translation>Dodano notatkę</translation>
    </message>
    <message>
        <source>draft.duplicated</source>
        <translation>Zduplikowano jako nową wersję roboczą</translation>
    </message>
    <message>
        <source>proforma.converted</source>
        <translation>Utworzono wersję roboczą faktury</translation>
    </message>
    <message>
        <source>invoice.fromProforma</source>
        <translation>Utworzono z proformy</translation>
    </message>
    <message>
        <source>invoice.credited</source>
        <translation>Skorygowano w całości</translation>
    </message>
    <message>
        <source>credit.issued</source>
        <translation>Wystawiono fakturę korygującą</translation>
    </message>
    <message>
        <source>backup.restored</source>
        <translation>Przywrócono kopię zapasową</translation>
    </message>
    <message>
        <source>A client with this name and address or tax identifier already exists.</source>
        <translation>Klient o tej nazwie i adresie lub o tym numerze podatkowym już istnieje.</translation>
    </message>
    <message>
        <source>Add a description to every invoice item.</source>
        <translation>Dodaj opis do każdej pozycji faktury.</translation>
    </message>
    <message>
        <source>Add at least one named invoice item.</source>
        <translation>Dodaj co najmniej jedną pozycję faktury z nazwą.</translation>
    </message>
    <message>
        <source>Backup encryption failed.</source>
        <translation>Szyfrowanie kopii zapasowej nie powiodło się.</translation>
    </message>
    <message>
        <source>Backup key derivation failed.</source>
        <translation>Nie udało się wyprowadzić klucza kopii zapasowej.</translation>
    </message>
    <message>
        <source>Cannot begin database backup.</source>
        <translation>Nie można rozpocząć kopiowania bazy danych.</translation>
    </message>
    <message>
        <source>Cannot create database backup.</source>
        <translation>Nie można utworzyć kopii bazy danych.</translation>
    </message>
    <message>
        <source>Cannot open the local database.</source>
        <translation>Nie można otworzyć lokalnej bazy danych.</translation>
    </message>
    <message>
        <source>Cannot prepare database update.</source>
        <translation>Nie można przygotować aktualizacji bazy danych.</translation>
    </message>
    <message>
        <source>Cannot read database metadata.</source>
        <translation>Nie można odczytać metadanych bazy danych.</translation>
    </message>
    <message>
        <source>Cannot reserve invoice number.</source>
        <translation>Nie można zarezerwować numeru faktury.</translation>
    </message>
    <message>
        <source>Check the client&apos;s payment terms.</source>
        <translation>Sprawdź warunki płatności klienta.</translation>
    </message>
    <message>
        <source>Check the payment terms and invoice prefix.</source>
        <translation>Sprawdź warunki płatności i prefiks numeracji faktur.</translation>
    </message>
    <message>
        <source>Choose a backup interval from 1 to 8760 hours and retain between 1 and 365 automatic copies.</source>
        <translation>Wybierz odstęp między kopiami od 1 do 8760 godzin i zachowuj od 1 do 365 automatycznych kopii.</translation>
    </message>
    <message>
        <source>Choose an automatic backup folder.</source>
        <translation>Wybierz folder automatycznych kopii zapasowych.</translation>
    </message>
    <message>
        <source>Choose zero-rated treatment for a zero tax rate.</source>
        <translation>Dla stawki podatku 0% wybierz sposób opodatkowania „Stawka zerowa”.</translation>
    </message>
    <message>
        <source>Complete the external KSeF process and record its reference. A PDF is not a structured e-invoice.</source>
        <translation>Dokończ zewnętrzny proces KSeF i zapisz jego numer referencyjny. PDF nie jest ustrukturyzowaną e-fakturą.</translation>
    </message>
    <message>
        <source>Complete the required external KSeF process and enter its accepted reference before issuing this local record.</source>
        <translation>Przed wystawieniem tego lokalnego dokumentu dokończ wymagany zewnętrzny proces KSeF i wpisz przyjęty numer referencyjny.</translation>
    </message>
    <message>
        <source>Configure tax registration before charging tax.</source>
        <translation>Przed naliczeniem podatku skonfiguruj rejestrację podatkową.</translation>
    </message>
    <message>
        <source>Could not finalise the standalone backup database.</source>
        <translation>Nie udało się zakończyć samodzielnej bazy danych kopii.</translation>
    </message>
    <message>
        <source>Could not save business data.</source>
        <translation>Nie udało się zapisać danych firmy.</translation>
    </message>
    <message>
        <source>Create the correction through your external KSeF process.</source>
        <translation>Utwórz korektę w swoim zewnętrznym procesie KSeF.</translation>
    </message>
    <message>
        <source>Credit notes for paid invoices need a refund workflow, which is not available in this version.</source>
        <translation>Faktury korygujące do opłaconych faktur wymagają obsługi zwrotów, która nie jest dostępna w tej wersji.</translation>
    </message>
    <message>
        <source>Database is unavailable.</source>
        <translation>Baza danych jest niedostępna.</translation>
    </message>
    <message>
        <source>Enter a client name.</source>
        <translation>Wpisz nazwę klienta.</translation>
    </message>
    <message>
        <source>Enter a positive payment no greater than the remaining balance, using two decimal places.</source>
        <translation>Wpisz dodatnią kwotę płatności nie większą niż pozostałe saldo, z dwoma miejscami po przecinku.</translation>
    </message>
    <message>
        <source>Enter a service name and valid price and tax rate.</source>
        <translation>Wpisz nazwę usługi oraz poprawną cenę i stawkę podatku.</translation>
    </message>
    <message>
        <source>Enter the client&apos;s billing name and address.</source>
        <translation>Wpisz nazwę i adres klienta do faktury.</translation>
    </message>
    <message>
        <source>Enter the client&apos;s name and full billing address.</source>
        <translation>Wpisz nazwę klienta i pełny adres do faktury.</translation>
    </message>
    <message>
        <source>Enter the customer&apos;s tax identifier for reverse charge.</source>
        <translation>Przy odwrotnym obciążeniu wpisz numer podatkowy nabywcy.</translation>
    </message>
    <message>
        <source>Enter the issuer&apos;s email address or phone number.</source>
        <translation>Wpisz adres e-mail lub numer telefonu wystawcy.</translation>
    </message>
    <message>
        <source>Enter the issuer&apos;s legal name and full address in My Business.</source>
        <translation>Wpisz nazwę prawną i pełny adres wystawcy w sekcji Moja firma.</translation>
    </message>
    <message>
        <source>Enter the legal basis or required wording for exemption or reverse charge.</source>
        <translation>Wpisz podstawę prawną lub wymaganą adnotację dla zwolnienia albo odwrotnego obciążenia.</translation>
    </message>
    <message>
        <source>Enter the legal reference or reason for exemption or reverse charge.</source>
        <translation>Wpisz podstawę prawną lub przyczynę zwolnienia albo odwrotnego obciążenia.</translation>
    </message>
    <message>
        <source>Enter the registered business tax identifier.</source>
        <translation>Wpisz zarejestrowany numer podatkowy firmy.</translation>
    </message>
    <message>
        <source>Enter your legal business name and address before issuing.</source>
        <translation>Przed wystawieniem wpisz nazwę prawną i adres swojej firmy.</translation>
    </message>
    <message>
        <source>Foreign-currency domestic VAT requires a documented tax conversion. Use an external compliant process for this invoice.</source>
        <translation>Krajowy VAT w walucie obcej wymaga udokumentowanego przeliczenia podatku. Dla tej faktury użyj zewnętrznego procesu zgodnego z przepisami.</translation>
    </message>
    <message>
        <source>Invalid CSV quoting.</source>
        <translation>Nieprawidłowe cudzysłowy w pliku CSV.</translation>
    </message>
    <message>
        <source>Invalid pro forma reference.</source>
        <translation>Nieprawidłowe odwołanie do proformy.</translation>
    </message>
    <message>
        <source>Invalid quantity, price, discount or tax rate.</source>
        <translation>Nieprawidłowa ilość, cena, rabat lub stawka podatku.</translation>
    </message>
    <message>
        <source>Invoice not found or cannot be duplicated.</source>
        <translation>Nie znaleziono faktury lub nie można jej zduplikować.</translation>
    </message>
    <message>
        <source>Invoice not found.</source>
        <translation>Nie znaleziono faktury.</translation>
    </message>
    <message>
        <source>Issued invoices cannot be edited. Use a credit document.</source>
        <translation>Wystawionych faktur nie można edytować. Użyj faktury korygującej.</translation>
    </message>
    <message>
        <source>Only draft invoices can be deleted.</source>
        <translation>Usuwać można tylko wersje robocze faktur.</translation>
    </message>
    <message>
        <source>Only issued invoices can be marked as sent.</source>
        <translation>Jako wysłane można oznaczyć tylko wystawione faktury.</translation>
    </message>
    <message>
        <source>Payments can only be recorded against issued invoices.</source>
        <translation>Płatności można rejestrować tylko dla wystawionych faktur.</translation>
    </message>
    <message>
        <source>Record why KSeF does not apply to this invoice.</source>
        <translation>Zapisz, dlaczego KSeF nie dotyczy tej faktury.</translation>
    </message>
    <message>
        <source>Review KSeF applicability before issuing a Polish business invoice.</source>
        <translation>Przed wystawieniem faktury polskiej firmy sprawdź, czy dotyczy jej KSeF.</translation>
    </message>
    <message>
        <source>Secure random generation failed.</source>
        <translation>Nie udało się wygenerować bezpiecznych danych losowych.</translation>
    </message>
    <message>
        <source>Select a saved draft to issue.</source>
        <translation>Wybierz zapisaną wersję roboczą do wystawienia.</translation>
    </message>
    <message>
        <source>Select an active client.</source>
        <translation>Wybierz aktywnego klienta.</translation>
    </message>
    <message>
        <source>Select an issued invoice that has not already been credited.</source>
        <translation>Wybierz wystawioną fakturę, która nie została jeszcze skorygowana.</translation>
    </message>
    <message>
        <source>Select an issued pro forma to create an invoice.</source>
        <translation>Aby utworzyć fakturę, wybierz wystawioną proformę.</translation>
    </message>
    <message>
        <source>The CSV has an unfinished quoted field.</source>
        <translation>Plik CSV zawiera niezamknięte pole w cudzysłowie.</translation>
    </message>
    <message>
        <source>The business data holds more than 10,000 number series, more than Tavix can keep.</source>
        <translation>Dane firmy zawierają ponad 10 000 serii numeracji, więcej niż Tavix może przechować.</translation>
    </message>
    <message>
        <source>The business data holds more than 100,000 client prices, more than Tavix can keep.</source>
        <translation>Dane firmy zawierają ponad 100 000 cen dla klientów, więcej niż Tavix może przechować.</translation>
    </message>
    <message>
        <source>The client CSV requires a unique name column.</source>
        <translation>Plik CSV klientów wymaga dokładnie jednej kolumny z nazwą.</translation>
    </message>
    <message>
        <source>The credit PDF could not be generated.</source>
        <translation>Nie udało się utworzyć pliku PDF faktury korygującej.</translation>
    </message>
    <message>
        <source>The database is busy. Try the backup again.</source>
        <translation>Baza danych jest zajęta. Spróbuj ponownie utworzyć kopię.</translation>
    </message>
    <message>
        <source>The due date cannot be before the issue date.</source>
        <translation>Termin płatności nie może być wcześniejszy niż data wystawienia.</translation>
    </message>
    <message>
        <source>The invoice PDF could not be generated.</source>
        <translation>Nie udało się utworzyć pliku PDF faktury.</translation>
    </message>
    <message>
        <source>The linked pro forma cannot be changed.</source>
        <translation>Nie można zmienić powiązanej proformy.</translation>
    </message>
    <message>
        <source>The local database could not be read.</source>
        <translation>Nie udało się odczytać lokalnej bazy danych.</translation>
    </message>
    <message>
        <source>The logo must be smaller than 10 MB.</source>
        <translation>Logo musi mieć mniej niż 10 MB.</translation>
    </message>
    <message>
        <source>The service end date cannot be before its start date.</source>
        <translation>Data zakończenia usługi nie może być wcześniejsza niż data jej rozpoczęcia.</translation>
    </message>
    <message>
        <source>The service end date cannot be before the start date.</source>
        <translation>Data zakończenia usługi nie może być wcześniejsza niż data rozpoczęcia.</translation>
    </message>
    <message>
        <source>This change was not saved: the business data has outgrown the 1 GB that the database can store as one document.</source>
        <translation>Tej zmiany nie zapisano: dane firmy przekroczyły limit 1 GB, jaki baza danych może przechować jako jeden dokument.</translation>
    </message>
    <message>
        <source>This database requires a newer version of Tavix.</source>
        <translation>Ta baza danych wymaga nowszej wersji Tavix.</translation>
    </message>
    <message>
        <source>This invoice has already been issued.</source>
        <translation>Ta faktura została już wystawiona.</translation>
    </message>
    <message>
        <source>This invoice number already exists. Change the numbering prefix.</source>
        <translation>Ten numer faktury już istnieje. Zmień prefiks numeracji.</translation>
    </message>
    <message>
        <source>This payment has already been recorded.</source>
        <translation>Ta płatność została już zarejestrowana.</translation>
    </message>
    <message>
        <source>This pro forma already has a linked invoice or its reference is invalid.</source>
        <translation>Ta proforma ma już powiązaną fakturę lub jej odwołanie jest nieprawidłowe.</translation>
    </message>
    <message>
        <source>Unable to create PDF.</source>
        <translation>Nie można utworzyć pliku PDF.</translation>
    </message>
    <message>
        <source>Unexpected text after CSV quote.</source>
        <translation>Nieoczekiwany tekst po cudzysłowie w pliku CSV.</translation>
    </message>
    <message>
        <source>Unsupported business data version.</source>
        <translation>Nieobsługiwana wersja danych firmy.</translation>
    </message>
    <message>
        <source>Use a two-letter country code, such as GB, PL or US.</source>
        <translation>Użyj dwuliterowego kodu kraju, np. GB, PL lub US.</translation>
    </message>
    <message>
        <source>VAT invoices require VAT registration and the issuer&apos;s tax identifier.</source>
        <translation>Faktury VAT wymagają rejestracji VAT i numeru podatkowego wystawcy.</translation>
    </message>
    <message>
        <source>A credit document is missing its original invoice.</source>
        <translation>W dokumencie korygującym brakuje faktury pierwotnej.</translation>
    </message>
    <message>
        <source>Choose a separate file for the backup.</source>
        <translation>Wybierz dla kopii zapasowej osobny plik.</translation>
    </message>
    <message>
        <source>Enter the password for this encrypted backup.</source>
        <translation>Wpisz hasło do tej zaszyfrowanej kopii zapasowej.</translation>
    </message>
    <message>
        <source>Invalid backup manifest.</source>
        <translation>Nieprawidłowy manifest kopii zapasowej.</translation>
    </message>
    <message>
        <source>The automatic backup folder is unavailable. Connect the drive or choose another folder.</source>
        <translation>Folder automatycznych kopii zapasowych jest niedostępny. Podłącz dysk lub wybierz inny folder.</translation>
    </message>
    <message>
        <source>The backup contains an invalid payment.</source>
        <translation>Kopia zapasowa zawiera nieprawidłową płatność.</translation>
    </message>
    <message>
        <source>The backup contains an invoice without its client.</source>
        <translation>Kopia zapasowa zawiera fakturę bez jej klienta.</translation>
    </message>
    <message>
        <source>The backup contains duplicate records or invalid numbering.</source>
        <translation>Kopia zapasowa zawiera powtórzone rekordy lub nieprawidłową numerację.</translation>
    </message>
    <message>
        <source>The backup contains no business data.</source>
        <translation>Kopia zapasowa nie zawiera danych firmy.</translation>
    </message>
    <message>
        <source>The backup database could not be opened.</source>
        <translation>Nie można otworzyć bazy danych z kopii zapasowej.</translation>
    </message>
    <message>
        <source>The backup database failed its integrity check.</source>
        <translation>Baza danych z kopii zapasowej nie przeszła kontroli integralności.</translation>
    </message>
    <message>
        <source>The backup failed its integrity or version check.</source>
        <translation>Kopia zapasowa nie przeszła kontroli integralności lub wersji.</translation>
    </message>
    <message>
        <source>The backup is empty or exceeds the supported 2 GB size.</source>
        <translation>Kopia zapasowa jest pusta lub przekracza obsługiwany rozmiar 2 GB.</translation>
    </message>
    <message>
        <source>The backup is missing an issued invoice snapshot or PDF.</source>
        <translation>W kopii zapasowej brakuje danych lub pliku PDF wystawionej faktury.</translation>
    </message>
    <message>
        <source>The backup manifest is damaged.</source>
        <translation>Manifest kopii zapasowej jest uszkodzony.</translation>
    </message>
    <message>
        <source>The backup record counts do not match the manifest.</source>
        <translation>Liczby rekordów w kopii zapasowej nie zgadzają się z manifestem.</translation>
    </message>
    <message>
        <source>The password is incorrect or the encrypted backup is damaged.</source>
        <translation>Hasło jest nieprawidłowe lub zaszyfrowana kopia zapasowa jest uszkodzona.</translation>
    </message>
    <message>
        <source>This backup is too large for this version of Tavix.</source>
        <translation>Ta kopia zapasowa jest za duża dla tej wersji Tavix.</translation>
    </message>
    <message>
        <source>This backup requires a different version of Tavix.</source>
        <translation>Ta kopia zapasowa wymaga innej wersji Tavix.</translation>
    </message>
    <message>
        <source>This file is not a valid Tavix backup.</source>
        <translation>Ten plik nie jest prawidłową kopią zapasową Tavix.</translation>
    </message>
    <message>
        <source>Unsupported backup database version.</source>
        <translation>Nieobsługiwana wersja bazy danych kopii zapasowej.</translation>
    </message>
    <message>
        <source>Unsupported backup encryption settings.</source>
        <translation>Nieobsługiwane ustawienia szyfrowania kopii zapasowej.</translation>
    </message>
    <message>
        <source>Use at least 12 characters for the backup password.</source>
        <translation>Hasło kopii zapasowej musi mieć co najmniej 12 znaków.</translation>
    </message>
    <message>
        <source>The backup was restored, but the copies of its PDFs in the PDFs folder could not be written. Tavix writes them the next time it starts.</source>
        <translation>Kopia zapasowa została przywrócona, ale nie udało się zapisać kopii jej plików PDF w folderze PDFs. Tavix zapisze je przy następnym uruchomieniu.</translation>
    </message>
    <message>
        <source>Could not compute the backup digest.</source>
        <translation>Nie udało się obliczyć skrótu kopii zapasowej.</translation>
    </message>
    <message>
        <source>Database operation failed: database is locked</source>
        <translation>Nie udało się wykonać operacji w bazie danych: baza danych jest zablokowana przez inny program.</translation>
    </message>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>Wystąpił nieoczekiwany błąd.</translation>
    </message>
    <message>
        <source>This numbering series has no numbers left. Change the numbering prefix.</source>
        <translation>W tej serii numeracji nie ma już wolnych numerów. Zmień prefiks numeracji.</translation>
    </message>
    <message>
        <source>Open Pro formas or choose New pro forma. Issue and share its PDF, then use Create invoice to prepare a linked invoice draft. Pro formas have a separate number series and do not enter financial totals.</source>
        <translation>Otwórz sekcję Proformy lub wybierz Nowa proforma. Wystaw ją i udostępnij jej PDF, a potem użyj polecenia Utwórz fakturę, aby przygotować powiązaną wersję roboczą faktury. Proformy mają osobną serię numeracji i nie wchodzą do sum finansowych.</translation>
    </message>
    <message>
        <source>Getting started</source>
        <translation>Pierwsze kroki</translation>
    </message>
    <message>
        <source>Enter your legal company details in Settings. Add your logo and bank account, then save your first client.</source>
        <translation>Wpisz dane prawne swojej firmy w Ustawieniach. Dodaj logo i rachunek bankowy, a potem zapisz pierwszego klienta.</translation>
    </message>
    <message>
        <source>Add a client</source>
        <translation>Dodaj klienta</translation>
    </message>
    <message>
        <source>Open Clients and choose New client. Enter the billing address, currency and invoice language. These details will populate new invoices.</source>
        <translation>Otwórz sekcję Klienci i wybierz Nowy klient. Wpisz adres do faktury, walutę i język faktury. Te dane wypełnią nowe faktury.</translation>
    </message>
    <message>
        <source>Create an invoice</source>
        <translation>Utwórz fakturę</translation>
    </message>
    <message>
        <source>Choose New Invoice, select a client and add services. Check dates, currency, tax and payment details. Drafts save automatically. Issue the invoice when ready.</source>
        <translation>Wybierz Nowa faktura, wskaż klienta i dodaj usługi. Sprawdź daty, walutę, podatek i dane do płatności. Wersje robocze zapisują się automatycznie. Wystaw fakturę, gdy będzie gotowa.</translation>
    </message>
    <message>
        <source>Reusable services</source>
        <translation>Usługi wielokrotnego użytku</translation>
    </message>
    <message>
        <source>Save your usual services in Services. Set the description, unit, currency and price. You can also save a special price for a client.</source>
        <translation>Zapisz swoje typowe usługi w sekcji Usługi. Ustaw opis, jednostkę, walutę i cenę. Możesz też zapisać specjalną cenę dla klienta.</translation>
    </message>
    <message>
        <source>PDF documents</source>
        <translation>Dokumenty PDF</translation>
    </message>
    <message>
        <source>Open an issued invoice to save, open or print its original PDF. The issued PDF stays unchanged when your company details are edited.</source>
        <translation>Otwórz wystawioną fakturę, aby zapisać, otworzyć lub wydrukować jej oryginalny PDF. Wystawiony PDF pozostaje bez zmian, gdy edytujesz dane firmy.</translation>
    </message>
    <message>
        <source>Record a payment</source>
        <translation>Zarejestruj płatność</translation>
    </message>
    <message>
        <source>Open an invoice and choose Record payment. Enter the amount and date. Partial payments reduce the balance. PDF export never marks an invoice paid.</source>
        <translation>Otwórz fakturę i wybierz Zarejestruj płatność. Wpisz kwotę i datę. Płatności częściowe zmniejszają saldo. Eksport do PDF nigdy nie oznacza faktury jako opłaconej.</translation>
    </message>
    <message>
        <source>Company details and bank accounts</source>
        <translation>Dane firmy i rachunki bankowe</translation>
    </message>
    <message>
        <source>Use Settings → My Business and Payment Details. Save your changes. Choose a default bank account for each currency.</source>
        <translation>Użyj Ustawień → Moja firma i Dane do płatności. Zapisz zmiany. Wybierz domyślny rachunek bankowy dla każdej waluty.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Język</translation>
    </message>
    <message>
        <source>Change the interface in Settings → General. Invoice language is separate and can be set on each client or invoice.</source>
        <translation>Zmień język interfejsu w Ustawieniach → Ogólne. Język faktury jest osobny i można go ustawić dla każdego klienta lub faktury.</translation>
    </message>
    <message>
        <source>Backup and restore</source>
        <translation>Kopia zapasowa i przywracanie</translation>
    </message>
    <message>
        <source>Corrections and credit notes</source>
        <translation>Korekty i faktury korygujące</translation>
    </message>
    <message>
        <source>Issued invoices cannot be edited. Use the invoice context menu to create a full credit note for an unpaid invoice. Part-paid corrections require external review.</source>
        <translation>Wystawionych faktur nie można edytować. Użyj menu kontekstowego faktury, aby utworzyć pełną fakturę korygującą do nieopłaconej faktury. Korekty częściowo opłaconych faktur wymagają zewnętrznej weryfikacji.</translation>
    </message>
    <message>
        <source>Poland and KSeF</source>
        <translation>Polska i KSeF</translation>
    </message>
    <message>
        <source>Tavix does not submit invoices to KSeF. Where required, use a compliant external service and record the accepted reference. A PDF alone does not replace a structured KSeF invoice.</source>
        <translation>Tavix nie wysyła faktur do KSeF. Tam, gdzie jest to wymagane, użyj zgodnej z przepisami usługi zewnętrznej i zapisz przyjęty numer referencyjny. Sam PDF nie zastępuje ustrukturyzowanej faktury KSeF.</translation>
    </message>
    <message>
        <source>All business data stays on this Mac. No account or internet connection is required.</source>
        <translation>Wszystkie dane firmy pozostają na tym komputerze. Nie jest potrzebne konto ani połączenie z internetem.</translation>
    </message>
    <message>
        <source>Your data stays on this Mac. You can move it with a full backup at any time.</source>
        <translation>Twoje dane pozostają na tym komputerze. W każdej chwili możesz je przenieść za pomocą pełnej kopii zapasowej.</translation>
    </message>
    <message>
        <source>clients</source>
        <translation>klientów</translation>
    </message>
    <message>
        <source>Show archived</source>
        <translation>Pokaż zarchiwizowane</translation>
    </message>
    <message>
        <source>Import clients CSV</source>
        <translation>Importuj klientów z CSV</translation>
    </message>
    <message>
        <source>New client</source>
        <translation>Nowy klient</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edytuj</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archiwizuj</translation>
    </message>
    <message>
        <source>Unarchive</source>
        <translation>Przywróć z archiwum</translation>
    </message>
    <message>
        <source>Clients imported</source>
        <translation>Zaimportowano klientów</translation>
    </message>
    <message>
        <source>The file could not be read.</source>
        <translation>Nie udało się odczytać pliku.</translation>
    </message>
    <message>
        <source>The file is not UTF-8 text. Save it as UTF-8 and import it again.</source>
        <translation>Plik nie jest tekstem w kodowaniu UTF-8. Zapisz go jako UTF-8 i zaimportuj ponownie.</translation>
    </message>
    <message>
        <source>Client details</source>
        <translation>Dane klienta</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Zapisz</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Kontakt</translation>
    </message>
    <message>
        <source>Billing</source>
        <translation>Rozliczenia</translation>
    </message>
    <message>
        <source>Internal</source>
        <translation>Informacje wewnętrzne</translation>
    </message>
    <message>
        <source>Business or individual name</source>
        <translation>Nazwa firmy lub imię i nazwisko</translation>
    </message>
    <message>
        <source>Contact name</source>
        <translation>Osoba kontaktowa</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Strona internetowa</translation>
    </message>
    <message>
        <source>Full address</source>
        <translation>Pełny adres</translation>
    </message>
    <message>
        <source>Country code</source>
        <translation>Kod kraju</translation>
    </message>
    <message>
        <source>Tax ID</source>
        <translation>Numer podatkowy</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Waluta</translation>
    </message>
    <message>
        <source>Invoice language</source>
        <translation>Język faktury</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Tagi</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notatki</translation>
    </message>
    <message>
        <source>Archived</source>
        <translation>W archiwum</translation>
    </message>
    <message>
        <source>Payment terms</source>
        <translation>Warunki płatności</translation>
    </message>
    <message>
        <source>days</source>
        <translation>dni</translation>
    </message>
    <message>
        <source>A client with this name or email already exists. Check before saving.</source>
        <translation>Klient o tej nazwie lub adresie e-mail już istnieje. Sprawdź przed zapisaniem.</translation>
    </message>
    <message>
        <source>New service</source>
        <translation>Nowa usługa</translation>
    </message>
    <message>
        <source>Your expertise, ready to invoice</source>
        <translation>Twoje usługi, gotowe do fakturowania</translation>
    </message>
    <message>
        <source>Save services, descriptions and prices to make your next invoice faster.</source>
        <translation>Zapisz usługi, opisy i ceny, aby szybciej wystawić kolejną fakturę.</translation>
    </message>
    <message>
        <source>per</source>
        <translation>za</translation>
    </message>
    <message>
        <source>Service details</source>
        <translation>Szczegóły usługi</translation>
    </message>
    <message>
        <source>Service</source>
        <translation>Usługa</translation>
    </message>
    <message>
        <source>Service name</source>
        <translation>Nazwa usługi</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Opis</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategoria</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Jednostka</translation>
    </message>
    <message>
        <source>Unit price</source>
        <translation>Cena netto</translation>
    </message>
    <message>
        <source>Tax treatment</source>
        <translation>Sposób opodatkowania</translation>
    </message>
    <message>
        <source>Tax %</source>
        <translation>Stawka podatku %</translation>
    </message>
    <message>
        <source>Client-specific prices</source>
        <translation>Ceny dla klientów</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Klient</translation>
    </message>
    <message>
        <source>Select a client</source>
        <translation>Wybierz klienta</translation>
    </message>
    <message>
        <source>Save client price</source>
        <translation>Zapisz cenę klienta</translation>
    </message>
    <message>
        <source>Remove client price</source>
        <translation>Usuń cenę klienta</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filtry</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortowanie</translation>
    </message>
    <message>
        <source>all</source>
        <translation>Wszystkie</translation>
    </message>
    <message>
        <source>Minimum amount</source>
        <translation>Kwota minimalna</translation>
    </message>
    <message>
        <source>Maximum amount</source>
        <translation>Kwota maksymalna</translation>
    </message>
    <message>
        <source>Filter by issue date</source>
        <translation>Filtruj według daty wystawienia</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Od</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Do</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>Termin płatności</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Razem</translation>
    </message>
    <message>
        <source>newest</source>
        <translation>Najnowsze</translation>
    </message>
    <message>
        <source>oldest</source>
        <translation>Najstarsze</translation>
    </message>
    <message>
        <source>client</source>
        <translation>Klient</translation>
    </message>
    <message>
        <source>amount</source>
        <translation>Kwota</translation>
    </message>
    <message>
        <source>due</source>
        <translation>Termin płatności</translation>
    </message>
    <message>
        <source>status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>A fresh page for your business</source>
        <translation>Czysta karta dla Twojej firmy</translation>
    </message>
    <message>
        <source>Create your first pro forma, or adjust the current filters.</source>
        <translation>Utwórz pierwszą proformę albo zmień bieżące filtry.</translation>
    </message>
    <message>
        <source>Create your first invoice, or adjust the current filters.</source>
        <translation>Utwórz pierwszą fakturę albo zmień bieżące filtry.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Otwórz</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplikuj</translation>
    </message>
    <message>
        <source>Mark as sent</source>
        <translation>Oznacz jako wysłaną</translation>
    </message>
    <message>
        <source>Create or open linked invoice</source>
        <translation>Utwórz lub otwórz powiązaną fakturę</translation>
    </message>
    <message>
        <source>Record payment</source>
        <translation>Zarejestruj płatność</translation>
    </message>
    <message>
        <source>Create credit note</source>
        <translation>Utwórz fakturę korygującą</translation>
    </message>
    <message>
        <source>Delete draft</source>
        <translation>Usuń wersję roboczą</translation>
    </message>
    <message>
        <source>Create a full credit note?</source>
        <translation>Utworzyć pełną fakturę korygującą?</translation>
    </message>
    <message>
        <source>The original invoice will be retained. A linked credit document will reverse its value. This action cannot be undone.</source>
        <translation>Oryginalna faktura zostanie zachowana. Powiązana faktura korygująca odwróci jej wartość. Tej operacji nie można cofnąć.</translation>
    </message>
    <message>
        <source>Credit note created</source>
        <translation>Utworzono fakturę korygującą</translation>
    </message>
    <message>
        <source>Draft</source>
        <translation>Wersja robocza</translation>
    </message>
    <message>
        <source>Outstanding</source>
        <translation>Do zapłaty</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Kwota</translation>
    </message>
    <message>
        <source>Payment date</source>
        <translation>Data płatności</translation>
    </message>
    <message>
        <source>Payment reference</source>
        <translation>Tytuł przelewu</translation>
    </message>
    <message>
        <source>Payment method: Bank transfer</source>
        <translation>Forma płatności: Przelew bankowy</translation>
    </message>
    <message>
        <source>Payment recorded</source>
        <translation>Zarejestrowano płatność</translation>
    </message>
    <message>
        <source>Invoice not found</source>
        <translation>Nie znaleziono faktury</translation>
    </message>
    <message>
        <source>Open PDF</source>
        <translation>Otwórz PDF</translation>
    </message>
    <message>
        <source>Share PDF</source>
        <translation>Udostępnij PDF</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drukuj</translation>
    </message>
    <message>
        <source>No printer found</source>
        <translation>Nie znaleziono drukarki</translation>
    </message>
    <message>
        <source>Check that the printer is switched on and connected, and that the print service is running. You can still print to a PDF file.</source>
        <translation>Sprawdź, czy drukarka jest włączona i podłączona oraz czy działa usługa drukowania. Nadal możesz drukować do pliku PDF.</translation>
    </message>
    <message>
        <source>Print to File…</source>
        <translation>Drukuj do pliku…</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Drukarka</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Przyczyna</translation>
    </message>
    <message>
        <source>A pro forma is a payment request, not a tax invoice. It is excluded from financial reports.</source>
        <translation>Proforma jest wezwaniem do zapłaty, a nie fakturą VAT. Nie jest uwzględniana w raportach finansowych.</translation>
    </message>
    <message>
        <source>Linked invoice</source>
        <translation>Powiązana faktura</translation>
    </message>
    <message>
        <source>Open linked invoice</source>
        <translation>Otwórz powiązaną fakturę</translation>
    </message>
    <message>
        <source>Create invoice</source>
        <translation>Utwórz fakturę</translation>
    </message>
    <message>
        <source>Record any payment against the issued invoice, not the pro forma.</source>
        <translation>Płatności rejestruj na wystawionej fakturze, nie na proformie.</translation>
    </message>
    <message>
        <source>Based on pro forma</source>
        <translation>Na podstawie proformy</translation>
    </message>
    <message>
        <source>Pro forma total</source>
        <translation>Razem (proforma)</translation>
    </message>
    <message>
        <source>Copy payment reference</source>
        <translation>Kopiuj tytuł przelewu</translation>
    </message>
    <message>
        <source>Payment history</source>
        <translation>Historia płatności</translation>
    </message>
    <message>
        <source>Internal notes</source>
        <translation>Notatki wewnętrzne</translation>
    </message>
    <message>
        <source>Add a note</source>
        <translation>Dodaj notatkę</translation>
    </message>
    <message>
        <source>Save note</source>
        <translation>Zapisz notatkę</translation>
    </message>
    <message>
        <source>Activity</source>
        <translation>Aktywność</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Skopiowano</translation>
    </message>
    <message>
        <source>PDF preview</source>
        <translation>Podgląd PDF</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Szczegóły</translation>
    </message>
    <message>
        <source>Saving…</source>
        <translation>Zapisywanie…</translation>
    </message>
    <message>
        <source>Draft saved</source>
        <translation>Wersja robocza zapisana</translation>
    </message>
    <message>
        <source>Check invoice values</source>
        <translation>Sprawdź wartości faktury</translation>
    </message>
    <message>
        <source>Not saved</source>
        <translation>Nie zapisano</translation>
    </message>
    <message>
        <source>This draft is no longer stored: it was removed while the editor was open. Saving adds it again as shown here.</source>
        <translation>Tej wersji roboczej nie ma już w danych: usunięto ją, gdy edytor był otwarty. Zapisanie doda ją ponownie w postaci widocznej tutaj.</translation>
    </message>
    <message>
        <source>This draft was removed while the editor was open, so it was not saved. Save again to add it back.</source>
        <translation>Ta wersja robocza została usunięta, gdy edytor był otwarty, więc jej nie zapisano. Zapisz ponownie, aby ją przywrócić.</translation>
    </message>
    <message>
        <source>This draft was changed while the editor was open, for example by a restored backup. It shows the stored draft with your own edits kept.</source>
        <translation>Ta wersja robocza została zmieniona, gdy edytor był otwarty, na przykład przez przywróconą kopię zapasową. Widać tu zapisaną wersję roboczą z zachowanymi Twoimi zmianami.</translation>
    </message>
    <message>
        <source>Save draft</source>
        <translation>Zapisz wersję roboczą</translation>
    </message>
    <message>
        <source>Issue invoice</source>
        <translation>Wystaw fakturę</translation>
    </message>
    <message>
        <source>Issue pro forma</source>
        <translation>Wystaw proformę</translation>
    </message>
    <message>
        <source>Issue this invoice?</source>
        <translation>Wystawić tę fakturę?</translation>
    </message>
    <message>
        <source>Issue this pro forma?</source>
        <translation>Wystawić tę proformę?</translation>
    </message>
    <message>
        <source>Check the client, tax treatment and payment details. Issuing assigns a permanent number and locks the invoice and its PDF.</source>
        <translation>Sprawdź klienta, sposób opodatkowania i dane do płatności. Wystawienie nadaje stały numer i blokuje fakturę oraz jej PDF.</translation>
    </message>
    <message>
        <source>Issuing assigns a separate pro forma number and preserves its PDF. Create a linked invoice when ready to invoice the sale.</source>
        <translation>Wystawienie nadaje proformie osobny numer i zachowuje jej PDF. Gdy sprzedaż będzie gotowa do zafakturowania, utwórz powiązaną fakturę.</translation>
    </message>
    <message>
        <source>LIVE PREVIEW</source>
        <translation>PODGLĄD NA ŻYWO</translation>
    </message>
    <message>
        <source>Who is this for?</source>
        <translation>Dla kogo?</translation>
    </message>
    <message>
        <source>Issue date</source>
        <translation>Data wystawienia</translation>
    </message>
    <message>
        <source>Service date</source>
        <translation>Data wykonania usługi</translation>
    </message>
    <message>
        <source>Service date range</source>
        <translation>Okres wykonania usługi</translation>
    </message>
    <message>
        <source>Service end date</source>
        <translation>Data zakończenia usługi</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Purchase order reference</source>
        <translation>Numer zamówienia</translation>
    </message>
    <message>
        <source>The work</source>
        <translation>Zakres prac</translation>
    </message>
    <message>
        <source>Add a saved service or create a custom item.</source>
        <translation>Dodaj zapisaną usługę lub utwórz własną pozycję.</translation>
    </message>
    <message>
        <source>Find a service</source>
        <translation>Znajdź usługę</translation>
    </message>
    <message>
        <source>Add service</source>
        <translation>Dodaj usługę</translation>
    </message>
    <message>
        <source>Custom item</source>
        <translation>Własna pozycja</translation>
    </message>
    <message>
        <source>Previously invoiced items</source>
        <translation>Wcześniej fakturowane pozycje</translation>
    </message>
    <message>
        <source>Your services will appear here.</source>
        <translation>Tutaj pojawią się Twoje usługi.</translation>
    </message>
    <message>
        <source>Remove item</source>
        <translation>Usuń pozycję</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>Ilość</translation>
    </message>
    <message>
        <source>Discount %</source>
        <translation>Rabat %</translation>
    </message>
    <message>
        <source>Payment &amp; notes</source>
        <translation>Płatność i uwagi</translation>
    </message>
    <message>
        <source>Bank account</source>
        <translation>Rachunek bankowy</translation>
    </message>
    <message>
        <source>No bank selected</source>
        <translation>Nie wybrano rachunku</translation>
    </message>
    <message>
        <source>Notes on invoice</source>
        <translation>Uwagi na fakturze</translation>
    </message>
    <message>
        <source>Tax exemption or reverse charge explanation</source>
        <translation>Podstawa zwolnienia z VAT lub odwrotnego obciążenia</translation>
    </message>
    <message>
        <source>Polish invoices may require KSeF. Submit through your compliant external system and retain its acceptance reference. This app does not submit to KSeF.</source>
        <translation>Polskie faktury mogą wymagać KSeF. Prześlij fakturę przez swój zgodny system zewnętrzny i zachowaj numer jej przyjęcia. Ta aplikacja nie wysyła faktur do KSeF.</translation>
    </message>
    <message>
        <source>KSeF applicability reviewed</source>
        <translation>Sprawdzono, czy KSeF ma zastosowanie</translation>
    </message>
    <message>
        <source>KSeF required for this invoice</source>
        <translation>Ta faktura wymaga KSeF</translation>
    </message>
    <message>
        <source>Reason KSeF does not apply</source>
        <translation>Powód, dla którego KSeF nie ma zastosowania</translation>
    </message>
    <message>
        <source>KSeF acceptance reference</source>
        <translation>Numer KSeF przyjęcia faktury</translation>
    </message>
    <message>
        <source>KSeF verification URL</source>
        <translation>Adres weryfikacji KSeF</translation>
    </message>
    <message>
        <source>Subtotal</source>
        <translation>Suma netto przed rabatem</translation>
    </message>
    <message>
        <source>Discount</source>
        <translation>Rabat</translation>
    </message>
    <message>
        <source>Tax</source>
        <translation>Podatek</translation>
    </message>
    <message>
        <source>Invoice details</source>
        <translation>Szczegóły faktury</translation>
    </message>
    <message>
        <source>Invoice preview</source>
        <translation>Podgląd faktury</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Wyczyść wyszukiwanie</translation>
    </message>
    <message>
        <source>No results found</source>
        <translation>Nie znaleziono wyników</translation>
    </message>
    <message>
        <source>Create invoice for this client</source>
        <translation>Utwórz fakturę dla tego klienta</translation>
    </message>
    <message>
        <source>Search invoice history</source>
        <translation>Szukaj w historii faktur</translation>
    </message>
    <message>
        <source>Invoice history</source>
        <translation>Historia faktur</translation>
    </message>
    <message>
        <source>unpaid</source>
        <translation>Nieopłacone</translation>
    </message>
    <message>
        <source>This month</source>
        <translation>Ten miesiąc</translation>
    </message>
    <message>
        <source>Previous month</source>
        <translation>Poprzedni miesiąc</translation>
    </message>
    <message>
        <source>This year</source>
        <translation>Ten rok</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Własny zakres</translation>
    </message>
    <message>
        <source>A clear view of your business</source>
        <translation>Przejrzysty obraz Twojej firmy</translation>
    </message>
    <message>
        <source>Everything in perspective</source>
        <translation>Wszystko jak na dłoni</translation>
    </message>
    <message>
        <source>Invoiced amounts and money received, shown separately.</source>
        <translation>Kwoty zafakturowane i otrzymane płatności, pokazane osobno.</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Okres</translation>
    </message>
    <message>
        <source>Invoiced</source>
        <translation>Zafakturowano</translation>
    </message>
    <message>
        <source>Payments received</source>
        <translation>Otrzymane płatności</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>Po terminie</translation>
    </message>
    <message>
        <source>unpaid invoices</source>
        <translation>nieopłaconych faktur</translation>
    </message>
    <message>
        <source>active clients</source>
        <translation>aktywnych klientów</translation>
    </message>
    <message>
        <source>Export report CSV</source>
        <translation>Eksportuj raport CSV</translation>
    </message>
    <message>
        <source>View invoices</source>
        <translation>Pokaż faktury</translation>
    </message>
    <message>
        <source>Outstanding and overdue show current balances of invoices issued in the selected period. Totals include tax; currencies are never combined.</source>
        <translation>Kwoty do zapłaty i po terminie to bieżące salda faktur wystawionych w wybranym okresie. Sumy zawierają podatek; różne waluty nigdy nie są sumowane.</translation>
    </message>
    <message>
        <source>By month</source>
        <translation>Według miesięcy</translation>
    </message>
    <message>
        <source>Your business story starts here</source>
        <translation>Tu zaczyna się historia Twojej firmy</translation>
    </message>
    <message>
        <source>Issue an invoice or record a payment to see your figures take shape.</source>
        <translation>Wystaw fakturę lub zarejestruj płatność, a Twoje liczby zaczną nabierać kształtu.</translation>
    </message>
    <message>
        <source>By client</source>
        <translation>Według klientów</translation>
    </message>
    <message>
        <source>By service category</source>
        <translation>Według kategorii usług</translation>
    </message>
    <message>
        <source>Uncategorised</source>
        <translation>Bez kategorii</translation>
    </message>
    <message>
        <source>No activity in this period</source>
        <translation>Brak aktywności w tym okresie</translation>
    </message>
    <message>
        <source>Recent invoices</source>
        <translation>Ostatnie faktury</translation>
    </message>
    <message>
        <source>Keep your business safe</source>
        <translation>Zadbaj o bezpieczeństwo swojej firmy</translation>
    </message>
    <message>
        <source>One portable backup contains your clients, invoices, payments, PDFs and settings.</source>
        <translation>Jedna przenośna kopia zapasowa zawiera Twoich klientów, faktury, płatności, pliki PDF i ustawienia.</translation>
    </message>
    <message>
        <source>Full backup</source>
        <translation>Pełna kopia zapasowa</translation>
    </message>
    <message>
        <source>Encrypt with a password</source>
        <translation>Zaszyfruj hasłem</translation>
    </message>
    <message>
        <source>Backup password</source>
        <translation>Hasło kopii zapasowej</translation>
    </message>
    <message>
        <source>Enter a password when creating or restoring an encrypted backup. Use at least 12 characters. Keep it safe; it cannot be recovered.</source>
        <translation>Wpisz hasło, gdy tworzysz lub przywracasz zaszyfrowaną kopię zapasową. Użyj co najmniej 12 znaków. Przechowuj je bezpiecznie – nie da się go odzyskać.</translation>
    </message>
    <message>
        <source>Create Full Backup</source>
        <translation>Utwórz pełną kopię zapasową</translation>
    </message>
    <message>
        <source>Choose Backup Location</source>
        <translation>Wybierz miejsce kopii</translation>
    </message>
    <message>
        <source>Restore from Backup</source>
        <translation>Przywróć z kopii zapasowej</translation>
    </message>
    <message>
        <source>Tavix backups</source>
        <translation>Kopie zapasowe Tavix</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Wszystkie pliki</translation>
    </message>
    <message>
        <source>Working…</source>
        <translation>Trwa przetwarzanie…</translation>
    </message>
    <message>
        <source>Last successful backup</source>
        <translation>Ostatnia udana kopia zapasowa</translation>
    </message>
    <message>
        <source>Review this backup</source>
        <translation>Sprawdź tę kopię zapasową</translation>
    </message>
    <message>
        <source>invoices</source>
        <translation>faktur</translation>
    </message>
    <message>
        <source>payments</source>
        <translation>płatności</translation>
    </message>
    <message>
        <source>Restoring replaces current data. A safety backup will be created first.</source>
        <translation>Przywrócenie zastąpi bieżące dane. Najpierw zostanie utworzona kopia bezpieczeństwa.</translation>
    </message>
    <message>
        <source>Restore this backup</source>
        <translation>Przywróć tę kopię</translation>
    </message>
    <message>
        <source>Replace current data?</source>
        <translation>Zastąpić bieżące dane?</translation>
    </message>
    <message>
        <source>A safety backup will preserve the current database before restoration.</source>
        <translation>Przed przywróceniem kopia bezpieczeństwa zachowa bieżącą bazę danych.</translation>
    </message>
    <message>
        <source>Backup created</source>
        <translation>Utworzono kopię zapasową</translation>
    </message>
    <message>
        <source>Backup restored</source>
        <translation>Przywrócono kopię zapasową</translation>
    </message>
    <message>
        <source>Automatic backups</source>
        <translation>Automatyczne kopie zapasowe</translation>
    </message>
    <message>
        <source>Enable automatic local backups</source>
        <translation>Włącz automatyczne kopie lokalne</translation>
    </message>
    <message>
        <source>Automatic copies are unencrypted and run while Tavix is open. Use a protected local or external drive. Manual backups can be encrypted.</source>
        <translation>Kopie automatyczne nie są szyfrowane i powstają, gdy Tavix jest otwarty. Używaj chronionego dysku lokalnego lub zewnętrznego. Kopie tworzone ręcznie można zaszyfrować.</translation>
    </message>
    <message>
        <source>Every</source>
        <translation>Co</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>godz.</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Zachowuj</translation>
    </message>
    <message>
        <source>copies</source>
        <translation>kopii</translation>
    </message>
    <message>
        <source>Choose automatic backup folder</source>
        <translation>Wybierz folder kopii automatycznych</translation>
    </message>
    <message>
        <source>Save schedule</source>
        <translation>Zapisz harmonogram</translation>
    </message>
    <message>
        <source>Automatic backup folder</source>
        <translation>Folder kopii automatycznych</translation>
    </message>
    <message>
        <source>Last automatic backup</source>
        <translation>Ostatnia kopia automatyczna</translation>
    </message>
    <message>
        <source>Settings saved</source>
        <translation>Zapisano ustawienia</translation>
    </message>
    <message>
        <source>Take your data with you</source>
        <translation>Zabierz swoje dane ze sobą</translation>
    </message>
    <message>
        <source>Export all PDFs</source>
        <translation>Eksportuj wszystkie pliki PDF</translation>
    </message>
    <message>
        <source>Export payments CSV</source>
        <translation>Eksportuj płatności do CSV</translation>
    </message>
    <message>
        <source>Open Data Folder</source>
        <translation>Otwórz folder danych</translation>
    </message>
    <message>
        <source>To move to another computer, install Tavix, choose Restore from Backup, review the contents and restore. Use the same password for encrypted backups.</source>
        <translation>Aby przenieść dane na inny komputer, zainstaluj Tavix, wybierz Przywróć z kopii zapasowej, przejrzyj zawartość i przywróć dane. Do zaszyfrowanych kopii użyj tego samego hasła.</translation>
    </message>
    <message>
        <source>A little guidance, when you need it</source>
        <translation>Trochę wskazówek, kiedy ich potrzebujesz</translation>
    </message>
    <message>
        <source>Simple steps for everyday invoicing.</source>
        <translation>Proste kroki na co dzień przy wystawianiu faktur.</translation>
    </message>
    <message>
        <source>Create a Full Backup in Backups. To restore on another computer, open the backup, enter its password if encrypted, review the contents and confirm. A safety backup protects the existing database.</source>
        <translation>Utwórz pełną kopię zapasową w sekcji Kopie zapasowe. Aby przywrócić dane na innym komputerze, otwórz kopię, wpisz jej hasło, jeśli jest zaszyfrowana, przejrzyj zawartość i potwierdź. Kopia bezpieczeństwa chroni istniejącą bazę danych.</translation>
    </message>
    <message>
        <source>The matching currency account is suggested on new invoices. You can choose another account before issuing.</source>
        <translation>Na nowych fakturach proponowany jest rachunek w pasującej walucie. Przed wystawieniem możesz wybrać inny.</translation>
    </message>
    <message>
        <source>Add bank account</source>
        <translation>Dodaj rachunek bankowy</translation>
    </message>
    <message>
        <source>Default for</source>
        <translation>Domyślny dla</translation>
    </message>
    <message>
        <source>Bank name</source>
        <translation>Nazwa banku</translation>
    </message>
    <message>
        <source>Account holder</source>
        <translation>Właściciel rachunku</translation>
    </message>
    <message>
        <source>Account number</source>
        <translation>Numer rachunku</translation>
    </message>
    <message>
        <source>Sort code</source>
        <translation>Sort code</translation>
    </message>
    <message>
        <source>Default account for this currency</source>
        <translation>Domyślny rachunek dla tej waluty</translation>
    </message>
    <message>
        <source>Payment instructions</source>
        <translation>Instrukcje płatności</translation>
    </message>
    <message>
        <source>Payment Details</source>
        <translation>Dane do płatności</translation>
    </message>
    <message>
        <source>Branding</source>
        <translation>Identyfikacja wizualna</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Ogólne</translation>
    </message>
    <message>
        <source>About</source>
        <translation>O programie</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>Zapisz zmiany</translation>
    </message>
    <message>
        <source>Company details</source>
        <translation>Dane firmy</translation>
    </message>
    <message>
        <source>Legal business name</source>
        <translation>Pełna nazwa firmy</translation>
    </message>
    <message>
        <source>Trading name</source>
        <translation>Nazwa handlowa</translation>
    </message>
    <message>
        <source>Company registration number</source>
        <translation>Numer rejestracyjny</translation>
    </message>
    <message>
        <source>VAT / Tax ID</source>
        <translation>Numer podatkowy</translation>
    </message>
    <message>
        <source>VAT registered</source>
        <translation>Czynny podatnik VAT</translation>
    </message>
    <message>
        <source>Additional legal information</source>
        <translation>Dodatkowe informacje prawne</translation>
    </message>
    <message>
        <source>Invoice defaults</source>
        <translation>Domyślne ustawienia faktur</translation>
    </message>
    <message>
        <source>Restart numbering each year</source>
        <translation>Numeruj od nowa co roku</translation>
    </message>
    <message>
        <source>Rounding</source>
        <translation>Zaokrąglanie</translation>
    </message>
    <message>
        <source>Company logo</source>
        <translation>Logo firmy</translation>
    </message>
    <message>
        <source>Remove logo</source>
        <translation>Usuń logo</translation>
    </message>
    <message>
        <source>Replace logo</source>
        <translation>Zmień logo</translation>
    </message>
    <message>
        <source>Upload logo</source>
        <translation>Dodaj logo</translation>
    </message>
    <message>
        <source>PNG, JPEG or PDF. The original proportions are preserved.</source>
        <translation>PNG, JPEG lub PDF. Oryginalne proporcje zostaną zachowane.</translation>
    </message>
    <message>
        <source>Logo width</source>
        <translation>Szerokość logo</translation>
    </message>
    <message>
        <source>Logo placement</source>
        <translation>Położenie logo</translation>
    </message>
    <message>
        <source>left</source>
        <translation>po lewej</translation>
    </message>
    <message>
        <source>right</source>
        <translation>po prawej</translation>
    </message>
    <message>
        <source>Invoice appearance</source>
        <translation>Wygląd faktury</translation>
    </message>
    <message>
        <source>Accent colour (hex)</source>
        <translation>Kolor akcentu (hex)</translation>
    </message>
    <message>
        <source>Paper size</source>
        <translation>Rozmiar papieru</translation>
    </message>
    <message>
        <source>US Letter</source>
        <translation>US Letter</translation>
    </message>
    <message>
        <source>Invoice footer</source>
        <translation>Stopka faktury</translation>
    </message>
    <message>
        <source>Interface language</source>
        <translation>Język interfejsu</translation>
    </message>
    <message>
        <source>Invoice language is set separately for each client or invoice.</source>
        <translation>Język faktury ustawia się osobno dla każdego klienta lub faktury.</translation>
    </message>
    <message>
        <source>Your data</source>
        <translation>Twoje dane</translation>
    </message>
    <message>
        <source>Data folder</source>
        <translation>Folder danych</translation>
    </message>
    <message>
        <source>Export Full Backup</source>
        <translation>Eksportuj pełną kopię zapasową</translation>
    </message>
    <message>
        <source>Simple invoicing for people who create.</source>
        <translation>Proste fakturowanie dla ludzi, którzy tworzą.</translation>
    </message>
    <message>
        <source>Version 0.9.1 • Preview</source>
        <translation>Wersja 0.9.1 • Wersja zapoznawcza</translation>
    </message>
    <message>
        <source>Developed by Halvaren</source>
        <translation>Tworzone przez Halvaren</translation>
    </message>
    <message>
        <source>Regional validation supports selected invoice fields. Tax treatment must be reviewed for your business and supply. KSeF submission is performed externally.</source>
        <translation>Walidacja regionalna obejmuje wybrane pola faktury. Sposób opodatkowania trzeba sprawdzić dla własnej firmy i danej dostawy. Wysyłka do KSeF odbywa się poza programem.</translation>
    </message>
    <message>
        <source>Choose a valid logo smaller than 10 MB.</source>
        <translation>Wybierz prawidłowy plik logo mniejszy niż 10 MB.</translation>
    </message>
    <message>
        <source>Logo images</source>
        <translation>Pliki logo</translation>
    </message>
    <message>
        <source>Setup progress</source>
        <translation>Postęp konfiguracji</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Wstecz</translation>
    </message>
    <message>
        <source>Set up Tavix</source>
        <translation>Konfiguracja Tavix</translation>
    </message>
    <message>
        <source>Welcome to Tavix</source>
        <translation>Witaj w Tavix</translation>
    </message>
    <message>
        <source>A calm place for your clients, invoices and payments. Let’s make it yours.</source>
        <translation>Spokojne miejsce na klientów, faktury i płatności. Dopasujmy je do Ciebie.</translation>
    </message>
    <message>
        <source>Your business</source>
        <translation>Twoja firma</translation>
    </message>
    <message>
        <source>Make it your own</source>
        <translation>Dopasuj do siebie</translation>
    </message>
    <message>
        <source>Add a company logo. You can also do this later in Settings.</source>
        <translation>Dodaj logo firmy. Możesz to zrobić także później w Ustawieniach.</translation>
    </message>
    <message>
        <source>Default currency</source>
        <translation>Domyślna waluta</translation>
    </message>
    <message>
        <source>Default invoice language</source>
        <translation>Domyślny język faktur</translation>
    </message>
    <message>
        <source>Get paid by bank transfer</source>
        <translation>Otrzymuj płatności przelewem</translation>
    </message>
    <message>
        <source>Optional. Add more currencies and account details in Settings.</source>
        <translation>Opcjonalnie. Kolejne waluty i dane rachunków dodasz w Ustawieniach.</translation>
    </message>
    <message>
        <source>Ready for your first invoice</source>
        <translation>Wszystko gotowe do pierwszej faktury</translation>
    </message>
    <message>
        <source>Please check these details. You can edit them later in Settings.</source>
        <translation>Sprawdź te dane. Możesz je później zmienić w Ustawieniach.</translation>
    </message>
    <message>
        <source>Start using Tavix</source>
        <translation>Zacznij korzystać z Tavix</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Dalej</translation>
    </message>
    <message>
        <source>Remove account</source>
        <translation>Usuń rachunek</translation>
    </message>
    <message>
        <source>Bank transfer accounts</source>
        <translation>Rachunki do przelewów</translation>
    </message>
    <message>
        <source>Account display name</source>
        <translation>Nazwa wyświetlana rachunku</translation>
    </message>
    <message>
        <source>Tax &amp; registration</source>
        <translation>Podatki i rejestracja</translation>
    </message>
    <message>
        <source>Invoice prefix</source>
        <translation>Prefiks numeru faktury</translation>
    </message>
    <message>
        <source>The PDF could not be sent to the printer.</source>
        <translation>Nie udało się wysłać pliku PDF do drukarki.</translation>
    </message>
    <message>
        <source>Not a date. Type it as DD/MM/YYYY.</source>
        <translation>To nie jest data. Wpisz ją jako DD.MM.RRRR.</translation>
    </message>
    <message>
        <source>This client is no longer stored: it was removed while this form was open. Save adds it again as shown here.</source>
        <translation>Tego klienta nie ma już w danych: usunięto go, gdy ten formularz był otwarty. „Zapisz” doda go ponownie w postaci widocznej tutaj.</translation>
    </message>
    <message>
        <source>This client was removed while its form was open, so it was not saved. Save again to add it back.</source>
        <translation>Ten klient został usunięty, gdy jego formularz był otwarty, więc go nie zapisano. Zapisz ponownie, aby go przywrócić.</translation>
    </message>
    <message>
        <source>This service is no longer stored: it was removed while this form was open. Save adds it again as shown here.</source>
        <translation>Tej usługi nie ma już w danych: usunięto ją, gdy ten formularz był otwarty. „Zapisz” doda ją ponownie w postaci widocznej tutaj.</translation>
    </message>
    <message>
        <source>This service was removed while its form was open, so it was not saved. Save again to add it back.</source>
        <translation>Ta usługa została usunięta, gdy jej formularz był otwarty, więc jej nie zapisano. Zapisz ponownie, aby ją przywrócić.</translation>
    </message>
    <message>
        <source>This client is no longer stored, so nothing was changed.</source>
        <translation>Tego klienta nie ma już w danych, więc niczego nie zmieniono.</translation>
    </message>
    <message>
        <source>The same change is still being saved. Try again once it is through.</source>
        <translation>Ta sama zmiana jest jeszcze zapisywana. Spróbuj ponownie, gdy się zakończy.</translation>
    </message>
    <message>
        <source>This form holds changes that are not saved. Save or cancel them, then quit.</source>
        <translation>Ten formularz zawiera niezapisane zmiany. Zapisz je lub anuluj, a potem zakończ program.</translation>
    </message>
</context>
</TS>
