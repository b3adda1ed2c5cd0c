<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en_GB">
<context>
    <name>Tavix</name>
    <message>
        <source>Dashboard</source>
        <translation>Dashboard</translation>
    </message>
    <message>
        <source>Invoices</source>
        <translation>Invoices</translation>
    </message>
    <message>
        <source>Pro formas</source>
        <translation>Pro formas</translation>
    </message>
    <message>
        <source>Clients</source>
        <translation>Clients</translation>
    </message>
    <message>
        <source>Services</source>
        <translation>Services</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Reports</translation>
    </message>
    <message>
        <source>Backups</source>
        <translation>Backups</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>YOUR BUSINESS, IN BALANCE</source>
        <translation>YOUR BUSINESS, IN BALANCE</translation>
    </message>
    <message>
        <source>New Invoice</source>
        <translation>New Invoice</translation>
    </message>
    <message>
        <source>New pro forma</source>
        <translation>New pro forma</translation>
    </message>
    <message>
        <source>Private. Local. Yours.</source>
        <translation>Private. Local. Yours.</translation>
    </message>
    <message>
        <source>Search clients, invoices and services</source>
        <translation>Search clients, invoices and services</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>Sections</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Tavix Help</source>
        <translation>Tavix Help</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Something needs attention</source>
        <translation>Something needs attention</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Automatic backup created</source>
        <translation>Automatic backup created</translation>
    </message>
    <message>
        <source>PDF saved</source>
        <translation>PDF saved</translation>
    </message>
    <message>
        <source>Export complete</source>
        <translation>Export complete</translation>
    </message>
    <message>
        <source>Invoice issued</source>
        <translation>Invoice issued</translation>
    </message>
    <message>
        <source>Pro forma issued</source>
        <translation>Pro forma issued</translation>
    </message>
    <message>
        <source>Email…</source>
        <translation>Email…</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>Show in Folder</translation>
    </message>
    <message>
        <source>Copy File</source>
        <translation>Copy File</translation>
    </message>
    <message>
        <source>The mail program could not be started.</source>
        <translation>The mail program could not be started.</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Save PDF</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>My Business</source>
        <translation>My Business</translation>
    </message>
    <message>
        <source>Good work starts with people</source>
        <translation>Good work starts with people</translation>
    </message>
    <message>
        <source>Save your client details once and use them on every invoice.</source>
        <translation>Save your client details once and use them on every invoice.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Search results</source>
        <translation>Search results</translation>
    </message>
    <message>
        <source>Invoice</source>
        <translation>Invoice</translation>
    </message>
    <message>
        <source>Pro forma</source>
        <translation>Pro forma</translation>
    </message>
    <message>
        <source>Credit note</source>
        <translation>Credit note</translation>
    </message>
    <message>
        <source>draft</source>
        <translation>Draft</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>issued</source>
        <translation>Issued</translation>
    </message>
    <message>
        <source>sent</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>credit</source>
        <translation>Credit note</translation>
    </message>
    <message>
        <source>corrected</source>
        <translation>Corrected</translation>
    </message>
    <message>
        <source>paid</source>
        <translation>Paid</translation>
    </message>
    <message>
        <source>overdue</source>
        <translation>Overdue</translation>
    </message>
    <message>
        <source>partiallyPaid</source>
        <translation>Partially paid</translation>
    </message>
    <message>
        <source>noVAT</source>
        <translation>No VAT</translation>
    </message>
    <message>
        <source>standard</source>
        <translation>Standard rate</translation>
    </message>
    <message>
        <source>zeroRated</source>
        <translation>Zero-rated</translation>
    </message>
    <message>
        <source>exempt</source>
        <translation>Exempt</translation>
    </message>
    <message>
        <source>reverseCharge</source>
        <translation>Reverse charge</translation>
    </message>
    <message>
        <source>plain</source>
        <translation>Round half up</translation>
    </message>
    <message>
        <source>bankers</source>
        <translation>Banker&apos;s rounding</translation>
    </message>
    <message>
        <source>down</source>
        <translation>Round down</translation>
    </message>
    <message>
        <source>business.updated</source>
        <translation>Business details updated</translation>
    </message>
    <message>
        <source>client.saved</source>
        <translation>Client saved</translation>
    </message>
    <message>
        <source>invoice.issued</source>
        <translation>Invoice issued</translation>
    </message>
    <message>
        <source>proforma.issued</source>
        <translation>Pro forma issued</translation>
    </message>
    <message>
        <source>payment.recorded</source>
        <translation>Payment recorded</translation>
    </message>
    <message>
        <source>invoice.sent</source>
        <translation>Marked as sent</translation>
    </message>
    <message>
        <source>note.added</source>
        <translation>Note added</translation>
    </message>
    <message>
        <source>draft.duplicated</source>
        <translation>Duplicated into a new draft</translation>
    </message>
    <message>
        <source>proforma.converted</source>
        <translation>Invoice draft created</translation>
    </message>
    <message>
        <source>invoice.fromProforma</source>
        <translation>Created from pro forma</translation>
    </message>
    <message>
        <source>invoice.credited</source>
        <translation>Credited in full</translation>
    </message>
    <message>
        <source>credit.issued</source>
        <translation>Credit note issued</translation>
    </message>
    <message>
        <source>backup.restored</source>
        <translation>Backup restored</translation>
    </message>
    <message>
        <source>A client with this name and address or tax identifier already exists.</source>
        <translation>A client with this name and address or tax identifier already exists.</translation>
    </message>
    <message>
        <source>Add a description to every invoice item.</source>
        <translation>Add a description to every invoice item.</translation>
    </message>
    <message>
        <source>Add at least one named invoice item.</source>
        <translation>Add at least one named invoice item.</translation>
    </message>
    <message>
        <source>Backup encryption failed.</source>
        <translation>Backup encryption failed.</translation>
    </message>
    <message>
        <source>Backup key derivation failed.</source>
        <translation>Backup key derivation failed.</translation>
    </message>
    <message>
        <source>Cannot begin database backup.</source>
        <translation>Cannot begin database backup.</translation>
    </message>
    <message>
        <source>Cannot create database backup.</source>
        <translation>Cannot create database backup.</translation>
    </message>
    <message>
        <source>Cannot open the local database.</source>
        <translation>Cannot open the local database.</translation>
    </message>
    <message>
        <source>Cannot prepare database update.</source>
        <translation>Cannot prepare database update.</translation>
    </message>
    <message>
        <source>Cannot read database metadata.</source>
        <translation>Cannot read database metadata.</translation>
    </message>
    <message>
        <source>Cannot reserve invoice number.</source>
        <translation>Cannot reserve invoice number.</translation>
    </message>
    <message>
        <source>Check the client&apos;s payment terms.</source>
        <translation>Check the client&apos;s payment terms.</translation>
    </message>
    <message>
        <source>Check the payment terms and invoice prefix.</source>
        <translation>Check the payment terms and invoice prefix.</translation>
    </message>
    <message>
        <source>Choose a backup interval from 1 to 8760 hours and retain between 1 and 365 automatic copies.</source>
        <translation>Choose a backup interval from 1 to 8760 hours and retain between 1 and 365 automatic copies.</translation>
    </message>
    <message>
        <source>Choose an automatic backup folder.</source>
        <translation>Choose an automatic backup folder.</translation>
    </message>
    <message>
        <source>Choose zero-rated treatment for a zero tax rate.</source>
        <translation>Choose zero-rated treatment for a zero tax rate.</translation>
    </message>
    <message>
        <source>Complete the external KSeF process and record its reference. A PDF is not a structured e-invoice.</source>
        <translation>Complete the external KSeF process and record its reference. A PDF is not a structured e-invoice.</translation>
    </message>
    <message>
        <source>Complete the required external KSeF process and enter its accepted reference before issuing this local record.</source>
        <translation>Complete the required external KSeF process and enter its accepted reference before issuing this local record.</translation>
    </message>
    <message>
        <source>Configure tax registration before charging tax.</source>
        <translation>Configure tax registration before charging tax.</translation>
    </message>
    <message>
        <source>Could not finalise the standalone backup database.</source>
        <translation>Could not finalise the standalone backup database.</translation>
    </message>
    <message>
        <source>Could not save business data.</source>
        <translation>Could not save business data.</translation>
    </message>
    <message>
        <source>Create the correction through your external KSeF process.</source>
        <translation>Create the correction through your external KSeF process.</translation>
    </message>
    <message>
        <source>Credit notes for paid invoices need a refund workflow, which is not available in this version.</source>
        <translation>Credit notes for paid invoices need a refund workflow, which is not available in this version.</translation>
    </message>
    <message>
        <source>Database is unavailable.</source>
        <translation>Database is unavailable.</translation>
    </message>
    <message>
        <source>Enter a client name.</source>
        <translation>Enter a client name.</translation>
    </message>
    <message>
        <source>Enter a positive payment no greater than the remaining balance, using two decimal places.</source>
        <translation>Enter a positive payment no greater than the remaining balance, using two decimal places.</translation>
    </message>
    <message>
        <source>Enter a service name and valid price and tax rate.</source>
        <translation>Enter a service name and valid price and tax rate.</translation>
    </message>
    <message>
        <source>Enter the client&apos;s billing name and address.</source>
        <translation>Enter the client&apos;s billing name and address.</translation>
    </message>
    <message>
        <source>Enter the client&apos;s name and full billing address.</source>
        <translation>Enter the client&apos;s name and full billing address.</translation>
    </message>
    <message>
        <source>Enter the customer&apos;s tax identifier for reverse charge.</source>
        <translation>Enter the customer&apos;s tax identifier for reverse charge.</translation>
    </message>
    <message>
        <source>Enter the issuer&apos;s email address or phone number.</source>
        <translation>Enter the issuer&apos;s email address or phone number.</translation>
    </message>
    <message>
        <source>Enter the issuer&apos;s legal name and full address in My Business.</source>
        <translation>Enter the issuer&apos;s legal name and full address in My Business.</translation>
    </message>
    <message>
        <source>Enter the legal basis or required wording for exemption or reverse charge.</source>
        <translation>Enter the legal basis or required wording for exemption or reverse charge.</translation>
    </message>
    <message>
        <source>Enter the legal reference or reason for exemption or reverse charge.</source>
        <translation>Enter the legal reference or reason for exemption or reverse charge.</translation>
    </message>
    <message>
        <source>Enter the registered business tax identifier.</source>
        <translation>Enter the registered business tax identifier.</translation>
    </message>
    <message>
        <source>Enter your legal business name and address before issuing.</source>
        <translation>Enter your legal business name and address before issuing.</translation>
    </message>
    <message>
        <source>Foreign-currency domestic VAT requires a documented tax conversion. Use an external compliant process for this invoice.</source>
        <translation>Foreign-currency domestic VAT requires a documented tax conversion. Use an external compliant process for this invoice.</translation>
    </message>
    <message>
        <source>Invalid CSV quoting.</source>
        <translation>Invalid CSV quoting.</translation>
    </message>
    <message>
        <source>Invalid pro forma reference.</source>
        <translation>Invalid pro forma reference.</translation>
    </message>
    <message>
        <source>Invalid quantity, price, discount or tax rate.</source>
        <translation>Invalid quantity, price, discount or tax rate.</translation>
    </message>
    <message>
        <source>Invoice not found or cannot be duplicated.</source>
        <translation>Invoice not found or cannot be duplicated.</translation>
    </message>
    <message>
        <source>Invoice not found.</source>
        <translation>Invoice not found.</translation>
    </message>
    <message>
        <source>Issued invoices cannot be edited. Use a credit document.</source>
        <translation>Issued invoices cannot be edited. Use a credit document.</translation>
    </message>
    <message>
        <source>Only draft invoices can be deleted.</source>
        <translation>Only draft invoices can be deleted.</translation>
    </message>
    <message>
        <source>Only issued invoices can be marked as sent.</source>
        <translation>Only issued invoices can be marked as sent.</translation>
    </message>
    <message>
        <source>Payments can only be recorded against issued invoices.</source>
        <translation>Payments can only be recorded against issued invoices.</translation>
    </message>
    <message>
        <source>Record why KSeF does not apply to this invoice.</source>
        <translation>Record why KSeF does not apply to this invoice.</translation>
    </message>
    <message>
        <source>Review KSeF applicability before issuing a Polish business invoice.</source>
        <translation>Review KSeF applicability before issuing a Polish business invoice.</translation>
    </message>
    <message>
        <source>Secure random generation failed.</source>
        <translation>Secure random generation failed.</translation>
    </message>
    <message>
        <source>Select a saved draft to issue.</source>
        <translation>Select a saved draft to issue.</translation>
    </message>
    <message>
        <source>Select an active client.</source>
        <translation>Select an active client.</translation>
    </message>
    <message>
        <source>Select an issued invoice that has not already been credited.</source>
        <translation>Select an issued invoice that has not already been credited.</translation>
    </message>
    <message>
        <source>Select an issued pro forma to create an invoice.</source>
        <translation>Select an issued pro forma to create an invoice.</translation>
    </message>
    <message>
        <source>The CSV has an unfinished quoted field.</source>
        <translation>The CSV has an unfinished quoted field.</translation>
    </message>
    <message>
        <source>The business data holds more than 10,000 number series, more than Tavix can keep.</source>
        <translation>The business data holds more than 10,000 number series, more than Tavix can keep.</translation>
    </message>
    <message>
        <source>The business data holds more than 100,000 client prices, more than Tavix can keep.</source>
        <translation>The business data holds more than 100,000 client prices, more than Tavix can keep.</translation>
    </message>
    <message>
        <source>The client CSV requires a unique name column.</source>
        <translation>The client CSV requires a unique name column.</translation>
    </message>
    <message>
        <source>The credit PDF could not be generated.</source>
        <translation>The credit PDF could not be generated.</translation>
    </message>
    <message>
        <source>The database is busy. Try the backup again.</source>
        <translation>The database is busy. Try the backup again.</translation>
    </message>
    <message>
        <source>The due date cannot be before the issue date.</source>
        <translation>The due date cannot be before the issue date.</translation>
    </message>
    <message>
        <source>The invoice PDF could not be generated.</source>
        <translation>The invoice PDF could not be generated.</translation>
    </message>
    <message>
        <source>The linked pro forma cannot be changed.</source>
        <translation>The linked pro forma cannot be changed.</translation>
    </message>
    <message>
        <source>The local database could not be read.</source>
        <translation>The local database could not be read.</translation>
    </message>
    <message>
        <source>The logo must be smaller than 10 MB.</source>
        <translation>The logo must be smaller than 10 MB.</translation>
    </message>
    <message>
        <source>The service end date cannot be before its start date.</source>
        <translation>The service end date cannot be before its start date.</translation>
    </message>
    <message>
        <source>The service end date cannot be before the start date.</source>
        <translation>The service end date cannot be before the start date.</translation>
    </message>
    <message>
        <source>This change was not saved: the business data has outgrown the 1 GB that the database can store as one document.</source>
        <translation>This change was not saved: the business data has outgrown the 1 GB that the database can store as one document.</translation>
    </message>
    <message>
        <source>This database requires a newer version of Tavix.</source>
        <translation>This database requires a newer version of Tavix.</translation>
    </message>
    <message>
        <source>This invoice has already been issued.</source>
        <translation>This invoice has already been issued.</translation>
    </message>
    <message>
        <source>This invoice number already exists. Change the numbering prefix.</source>
        <translation>This invoice number already exists. Change the numbering prefix.</translation>
    </message>
    <message>
        <source>This payment has already been recorded.</source>
        <translation>This payment has already been recorded.</translation>
    </message>
    <message>
        <source>This pro forma already has a linked invoice or its reference is invalid.</source>
        <translation>This pro forma already has a linked invoice or its reference is invalid.</translation>
    </message>
    <message>
        <source>Unable to create PDF.</source>
        <translation>Unable to create PDF.</translation>
    </message>
    <message>
        <source>Unexpected text after CSV quote.</source>
        <translation>Unexpected text after CSV quote.</translation>
    </message>
    <message>
        <source>Unsupported business data version.</source>
        <translation>Unsupported business data version.</translation>
    </message>
    <message>
        <source>Use a two-letter country code, such as GB, PL or US.</source>
        <translation>Use a two-letter country code, such as GB, PL or US.</translation>
    </message>
    <message>
        <source>VAT invoices require VAT registration and the issuer&apos;s tax identifier.</source>
        <translation>VAT invoices require VAT registration and the issuer&apos;s tax identifier.</translation>
    </message>
    <message>
        <source>A credit document is missing its original invoice.</source>
        <translation>A credit document is missing its original invoice.</translation>
    </message>
    <message>
        <source>Choose a separate file for the backup.</source>
        <translation>Choose a separate file for the backup.</translation>
    </message>
    <message>
        <source>Enter the password for this encrypted backup.</source>
        <translation>Enter the password for this encrypted backup.</translation>
    </message>
    <message>
        <source>Invalid backup manifest.</source>
        <translation>Invalid backup manifest.</translation>
    </message>
    <message>
        <source>The automatic backup folder is unavailable. Connect the drive or choose another folder.</source>
        <translation>The automatic backup folder is unavailable. Connect the drive or choose another folder.</translation>
    </message>
    <message>
        <source>The backup contains an invalid payment.</source>
        <translation>The backup contains an invalid payment.</translation>
    </message>
    <message>
        <source>The backup contains an invoice without its client.</source>
        <translation>The backup contains an invoice without its client.</translation>
    </message>
    <message>
        <source>The backup contains duplicate records or invalid numbering.</source>
        <translation>The backup contains duplicate records or invalid numbering.</translation>
    </message>
    <message>
        <source>The backup contains no business data.</source>
        <translation>The backup contains no business data.</translation>
    </message>
    <message>
        <source>The backup database could not be opened.</source>
        <translation>The backup database could not be opened.</translation>
    </message>
    <message>
        <source>The backup database failed its integrity check.</source>
        <translation>The backup database failed its integrity check.</translation>
    </message>
    <message>
        <source>The backup failed its integrity or version check.</source>
        <translation>The backup failed its integrity or version check.</translation>
    </message>
    <message>
        <source>The backup is empty or exceeds the supported 2 GB size.</source>
        <translation>The backup is empty or exceeds the supported 2 GB size.</translation>
    </message>
    <message>
        <source>The backup is missing an issued invoice snapshot or PDF.</source>
        <translation>The backup is missing an issued invoice snapshot or PDF.</translation>
    </message>
    <message>
        <source>The backup manifest is damaged.</source>
        <translation>The backup manifest is damaged.</translation>
    </message>
    <message>
        <source>The backup record counts do not match the manifest.</source>
        <translation>The backup record counts do not match the manifest.</translation>
    </message>
    <message>
        <source>The password is incorrect or the encrypted backup is damaged.</source>
        <translation>The password is incorrect or the encrypted backup is damaged.</translation>
    </message>
    <message>
        <source>This backup is too large for this version of Tavix.</source>
        <translation>This backup is too large for this version of Tavix.</translation>
    </message>
    <message>
        <source>This backup requires a different version of Tavix.</source>
        <translation>This backup requires a different version of Tavix.</translation>
    </message>
    <message>
        <source>This file is not a valid Tavix backup.</source>
        <translation>This file is not a valid Tavix backup.</translation>
    </message>
    <message>
        <source>Unsupported backup database version.</source>
        <translation>Unsupported backup database version.</translation>
    </message>
    <message>
        <source>Unsupported backup encryption settings.</source>
        <translation>Unsupported backup encryption settings.</translation>
    </message>
    <message>
        <source>Use at least 12 characters for the backup password.</source>
        <translation>Use at least 12 characters for the backup password.</translation>
    </message>
    <message>
        <source>The backup was restored, but the copies of its PDFs in the PDFs folder could not be written. Tavix writes them the next time it starts.</source>
        <translation>The backup was restored, but the copies of its PDFs in the PDFs folder could not be written. Tavix writes them the next time it starts.</translation>
    </message>
    <message>
        <source>Could not compute the backup digest.</source>
        <translation>Could not compute the backup digest.</translation>
    </message>
    <message>
        <source>Database operation failed: database is locked</source>
        <translation>Database operation failed: database is locked</translation>
    </message>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>An unexpected error occurred.</translation>
    </message>
    <message>
        <source>This numbering series has no numbers left. Change the numbering prefix.</source>
        <translation>This numbering series has no numbers left. Change the numbering prefix.</translation>
    </message>
    <message>
        <source>Open Pro formas or choose New pro forma. Issue and share its PDF, then use Create invoice to prepare a linked invoice draft. Pro formas have a separate number series and do not enter financial totals.</source>
        <translation>Open Pro formas or choose New pro forma. Issue and share its PDF, then use Create invoice to prepare a linked invoice draft. Pro formas have a separate number series and do not enter financial totals.</translation>
    </message>
    <message>
        <source>Getting started</source>
        <translation>Getting started</translation>
    </message>
    <message>
        <source>Enter your legal company details in Settings. Add your logo and bank account, then save your first client.</source>
        <translation>Enter your legal company details in Settings. Add your logo and bank account, then save your first client.</translation>
    </message>
    <message>
        <source>Add a client</source>
        <translation>Add a client</translation>
    </message>
    <message>
        <source>Open Clients and choose New client. Enter the billing address, currency and invoice language. These details will populate new invoices.</source>
        <translation>Open Clients and choose New client. Enter the billing address, currency and invoice language. These details will populate new invoices.</translation>
    </message>
    <message>
        <source>Create an invoice</source>
        <translation>Create an invoice</translation>
    </message>
    <message>
        <source>Choose New Invoice, select a client and add services. Check dates, currency, tax and payment details. Drafts save automatically. Issue the invoice when ready.</source>
        <translation>Choose New Invoice, select a client and add services. Check dates, currency, tax and payment details. Drafts save automatically. Issue the invoice when ready.</translation>
    </message>
    <message>
        <source>Reusable services</source>
        <translation>Reusable services</translation>
    </message>
    <message>
        <source>Save your usual services in Services. Set the description, unit, currency and price. You can also save a special price for a client.</source>
        <translation>Save your usual services in Services. Set the description, unit, currency and price. You can also save a special price for a client.</translation>
    </message>
    <message>
        <source>PDF documents</source>
        <translation>PDF documents</translation>
    </message>
    <message>
        <source>Open an issued invoice to save, open or print its original PDF. The issued PDF stays unchanged when your company details are edited.</source>
        <translation>Open an issued invoice to save, open or print its original PDF. The issued PDF stays unchanged when your company details are edited.</translation>
    </message>
    <message>
        <source>Record a payment</source>
        <translation>Record a payment</translation>
    </message>
    <message>
        <source>Open an invoice and choose Record payment. Enter the amount and date. Partial payments reduce the balance. PDF export never marks an invoice paid.</source>
        <translation>Open an invoice and choose Record payment. Enter the amount and date. Partial payments reduce the balance. PDF export never marks an invoice paid.</translation>
    </message>
    <message>
        <source>Company details and bank accounts</source>
        <translation>Company details and bank accounts</translation>
    </message>
    <message>
        <source>Use Settings → My Business and Payment Details. Save your changes. Choose a default bank account for each currency.</source>
        <translation>Use Settings → My Business and Payment Details. Save your changes. Choose a default bank account for each currency.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Change the interface in Settings → General. Invoice language is separate and can be set on each client or invoice.</source>
        <translation>Change the interface in Settings → General. Invoice language is separate and can be set on each client or invoice.</translation>
    </message>
    <message>
        <source>Backup and restore</source>
        <translation>Backup and restore</translation>
    </message>
    <message>
        <source>Corrections and credit notes</source>
        <translation>Corrections and credit notes</translation>
    </message>
    <message>
        <source>Issued invoices cannot be edited. Use the invoice context menu to create a full credit note for an unpaid invoice. Part-paid corrections require external review.</source>
        <translation>Issued invoices cannot be edited. Use the invoice context menu to create a full credit note for an unpaid invoice. Part-paid corrections require external review.</translation>
    </message>
    <message>
        <source>Poland and KSeF</source>
        <translation>Poland and KSeF</translation>
    </message>
    <message>
        <source>Tavix does not submit invoices to KSeF. Where required, use a compliant external service and record the accepted reference. A PDF alone does not replace a structured KSeF invoice.</source>
        <translation>Tavix does not submit invoices to KSeF. Where required, use a compliant external service and record the accepted reference. A PDF alone does not replace a structured KSeF invoice.</translation>
    </message>
    <message>
        <source>All business data stays on this Mac. No account or internet connection is required.</source>
        <translation>All business data stays on this computer. No account or internet connection is required.</translation>
    </message>
    <message>
        <source>Your data stays on this Mac. You can move it with a full backup at any time.</source>
        <translation>Your data stays on this computer. You can move it with a full backup at any time.</translation>
    </message>
    <message>
        <source>clients</source>
        <translation>clients</translation>
    </message>
    <message>
        <source>Show archived</source>
        <translation>Show archived</translation>
    </message>
    <message>
        <source>Import clients CSV</source>
        <translation>Import clients CSV</translation>
    </message>
    <message>
        <source>New client</source>
        <translation>New client</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archive</translation>
    </message>
    <message>
        <source>Unarchive</source>
        <translation>Unarchive</translation>
    </message>
    <message>
        <source>Clients imported</source>
        <translation>Clients imported</translation>
    </message>
    <message>
        <source>The file could not be read.</source>
        <translation>The file could not be read.</translation>
    </message>
    <message>
        <source>The file is not UTF-8 text. Save it as UTF-8 and import it again.</source>
        <translation>The file is not UTF-8 text. Save it as UTF-8 and import it again.</translation>
    </message>
    <message>
        <source>Client details</source>
        <translation>Client details</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>Billing</source>
        <translation>Billing</translation>
    </message>
    <message>
        <source>Internal</source>
        <translation>Internal</translation>
    </message>
    <message>
        <source>Business or individual name</source>
        <translation>Business or individual name</translation>
    </message>
    <message>
        <source>Contact name</source>
        <translation>Contact name</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>Full address</source>
        <translation>Full address</translation>
    </message>
    <message>
        <source>Country code</source>
        <translation>Country code</translation>
    </message>
    <message>
        <source>Tax ID</source>
        <translation>Tax ID</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Currency</translation>
    </message>
    <message>
        <source>Invoice language</source>
        <translation>Invoice language</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Archived</source>
        <translation>Archived</translation>
    </message>
    <message>
        <source>Payment terms</source>
        <translation>Payment terms</translation>
    </message>
    <message>
        <source>days</source>
        <translation>days</translation>
    </message>
    <message>
        <source>A client with this name or email already exists. Check before saving.</source>
        <translation>A client with this name or email already exists. Check before saving.</translation>
    </message>
    <message>
        <source>New service</source>
        <translation>New service</translation>
    </message>
    <message>
        <source>Your expertise, ready to invoice</source>
        <translation>Your expertise, ready to invoice</translation>
    </message>
    <message>
        <source>Save services, descriptions and prices to make your next invoice faster.</source>
        <translation>Save services, descriptions and prices to make your next invoice faster.</translation>
    </message>
    <message>
        <source>per</source>
        <translation>per</translation>
    </message>
    <message>
        <source>Service details</source>
        <translation>Service details</translation>
    </message>
    <message>
        <source>Service</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>Service name</source>
        <translation>Service name</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Unit price</source>
        <translation>Unit price</translation>
    </message>
    <message>
        <source>Tax treatment</source>
        <translation>Tax treatment</translation>
    </message>
    <message>
        <source>Tax %</source>
        <translation>Tax %</translation>
    </message>
    <message>
        <source>Client-specific prices</source>
        <translation>Client-specific prices</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Select a client</source>
        <translation>Select a client</translation>
    </message>
    <message>
        <source>Save client price</source>
        <translation>Save client price</translation>
    </message>
    <message>
        <source>Remove client price</source>
        <translation>Remove client price</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filters</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sort</translation>
    </message>
    <message>
        <source>all</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Minimum amount</source>
        <translation>Minimum amount</translation>
    </message>
    <message>
        <source>Maximum amount</source>
        <translation>Maximum amount</translation>
    </message>
    <message>
        <source>Filter by issue date</source>
        <translation>Filter by issue date</translation>
    </message>
    <message>
        <source>From</source>
        <translation>From</translation>
    </message>
    <message>
        <source>To</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>Due date</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>newest</source>
        <translation>Newest</translation>
    </message>
    <message>
        <source>oldest</source>
        <translation>Oldest</translation>
    </message>
    <message>
        <source>client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>amount</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>due</source>
        <translation>Due date</translation>
    </message>
    <message>
        <source>status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>A fresh page for your business</source>
        <translation>A fresh page for your business</translation>
    </message>
    <message>
        <source>Create your first pro forma, or adjust the current filters.</source>
        <translation>Create your first pro forma, or adjust the current filters.</translation>
    </message>
    <message>
        <source>Create your first invoice, or adjust the current filters.</source>
        <translation>Create your first invoice, or adjust the current filters.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>Mark as sent</source>
        <translation>Mark as sent</translation>
    </message>
    <message>
        <source>Create or open linked invoice</source>
        <translation>Create or open linked invoice</translation>
    </message>
    <message>
        <source>Record payment</source>
        <translation>Record payment</translation>
    </message>
    <message>
        <source>Create credit note</source>
        <translation>Create credit note</translation>
    </message>
    <message>
        <source>Delete draft</source>
        <translation>Delete draft</translation>
    </message>
    <message>
        <source>Create a full credit note?</source>
        <translation>Create a full credit note?</translation>
    </message>
    <message>
        <source>The original invoice will be retained. A linked credit document will reverse its value. This action cannot be undone.</source>
        <translation>The original invoice will be retained. A linked credit document will reverse its value. This action cannot be undone.</translation>
    </message>
    <message>
        <source>Credit note created</source>
        <translation>Credit note created</translation>
    </message>
    <message>
        <source>Draft</source>
        <translation>Draft</translation>
    </message>
    <message>
        <source>Outstanding</source>
        <translation>Outstanding</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Payment date</source>
        <translation>Payment date</translation>
    </message>
    <message>
        <source>Payment reference</source>
        <translation>Payment reference</translation>
    </message>
    <message>
        <source>Payment method: Bank transfer</source>
        <translation>Payment method: Bank transfer</translation>
    </message>
    <message>
        <source>Payment recorded</source>
        <translation>Payment recorded</translation>
    </message>
    <message>
        <source>Invoice not found</source>
        <translation>Invoice not found</translation>
    </message>
    <message>
        <source>Open PDF</source>
        <translation>Open PDF</translation>
    </message>
    <message>
        <source>Share PDF</source>
        <translation>Share PDF</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>No printer found</source>
        <translation>No printer found</translation>
    </message>
    <message>
        <source>Check that the printer is switched on and connected, and that the print service is running. You can still print to a PDF file.</source>
        <translation>Check that the printer is switched on and connected, and that the print service is running. You can still print to a PDF file.</translation>
    </message>
    <message>
        <source>Print to File…</source>
        <translation>Print to File…</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Printer</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>A pro forma is a payment request, not a tax invoice. It is excluded from financial reports.</source>
        <translation>A pro forma is a payment request, not a tax invoice. It is excluded from financial reports.</translation>
    </message>
    <message>
        <source>Linked invoice</source>
        <translation>Linked invoice</translation>
    </message>
    <message>
        <source>Open linked invoice</source>
        <translation>Open linked invoice</translation>
    </message>
    <message>
        <source>Create invoice</source>
        <translation>Create invoice</translation>
    </message>
    <message>
        <source>Record any payment against the issued invoice, not the pro forma.</source>
        <translation>Record any payment against the issued invoice, not the pro forma.</translation>
    </message>
    <message>
        <source>Based on pro forma</source>
        <translation>Based on pro forma</translation>
    </message>
    <message>
        <source>Pro forma total</source>
        <translation>Pro forma total</translation>
    </message>
    <message>
        <source>Copy payment reference</source>
        <translation>Copy payment reference</translation>
    </message>
    <message>
        <source>Payment history</source>
        <translation>Payment history</translation>
    </message>
    <message>
        <source>Internal notes</source>
        <translation>Internal notes</translation>
    </message>
    <message>
        <source>Add a note</source>
        <translation>Add a note</translation>
    </message>
    <message>
        <source>Save note</source>
        <translation>Save note</translation>
    </message>
    <message>
        <source>Activity</source>
        <translation>Activity</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copied</translation>
    </message>
    <message>
        <source>PDF preview</source>
        <translation>PDF preview</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Saving…</source>
        <translation>Saving…</translation>
    </message>
    <message>
        <source>Draft saved</source>
        <translation>Draft saved</translation>
    </message>
    <message>
        <source>Check invoice values</source>
        <translation>Check invoice values</translation>
    </message>
    <message>
        <source>Not saved</source>
        <translation>Not saved</translation>
    </message>
    <message>
        <source>This draft is no longer stored: it was removed while the editor was open. Saving adds it again as shown here.</source>
        <translation>This draft is no longer stored: it was removed while the editor was open. Saving adds it again as shown here.</translation>
    </message>
    <message>
        <source>This draft was removed while the editor was open, so it was not saved. Save again to add it back.</source>
        <translation>This draft was removed while the editor was open, so it was not saved. Save again to add it back.</translation>
    </message>
    <message>
        <source>This draft was changed while the editor was open, for example by a restored backup. It shows the stored draft with your own edits kept.</source>
        <translation>This draft was changed while the editor was open, for example by a restored backup. It shows the stored draft with your own edits kept.</translation>
    </message>
    <message>
        <source>Save draft</source>
        <translation>Save draft</translation>
    </message>
    <message>
        <source>Issue invoice</source>
        <translation>Issue invoice</translation>
    </message>
    <message>
        <source>Issue pro forma</source>
        <translation>Issue pro forma</translation>
    </message>
    <message>
        <source>Issue this invoice?</source>
        <translation>Issue this invoice?</translation>
    </message>
    <message>
        <source>Issue this pro forma?</source>
        <translation>Issue this pro forma?</translation>
    </message>
    <message>
        <source>Check the client, tax treatment and payment details. Issuing assigns a permanent number and locks the invoice and its PDF.</source>
        <translation>Check the client, tax treatment and payment details. Issuing assigns a permanent number and locks the invoice and its PDF.</translation>
    </message>
    <message>
        <source>Issuing assigns a separate pro forma number and preserves its PDF. Create a linked invoice when ready to invoice the sale.</source>
        <translation>Issuing assigns a separate pro forma number and preserves its PDF. Create a linked invoice when ready to invoice the sale.</translation>
    </message>
    <message>
        <source>LIVE PREVIEW</source>
        <translation>LIVE PREVIEW</translation>
    </message>
    <message>
        <source>Who is this for?</source>
        <translation>Who is this for?</translation>
    </message>
    <message>
        <source>Issue date</source>
        <translation>Issue date</translation>
    </message>
    <message>
        <source>Service date</source>
        <translation>Service date</translation>
    </message>
    <message>
        <source>Service date range</source>
        <translation>Service date range</translation>
    </message>
    <message>
        <source>Service end date</source>
        <translation>Service end date</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Purchase order reference</source>
        <translation>Purchase order reference</translation>
    </message>
    <message>
        <source>The work</source>
        <translation>The work</translation>
    </message>
    <message>
        <source>Add a saved service or create a custom item.</source>
        <translation>Add a saved service or create a custom item.</translation>
    </message>
    <message>
        <source>Find a service</source>
        <translation>Find a service</translation>
    </message>
    <message>
        <source>Add service</source>
        <translation>Add service</translation>
    </message>
    <message>
        <source>Custom item</source>
        <translation>Custom item</translation>
    </message>
    <message>
        <source>Previously invoiced items</source>
        <translation>Previously invoiced items</translation>
    </message>
    <message>
        <source>Your services will appear here.</source>
        <translation>Your services will appear here.</translation>
    </message>
    <message>
        <source>Remove item</source>
        <translation>Remove item</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Discount %</source>
        <translation>Discount %</translation>
    </message>
    <message>
        <source>Payment &amp; notes</source>
        <translation>Payment &amp; notes</translation>
    </message>
    <message>
        <source>Bank account</source>
        <translation>Bank account</translation>
    </message>
    <message>
        <source>No bank selected</source>
        <translation>No bank selected</translation>
    </message>
    <message>
        <source>Notes on invoice</source>
        <translation>Notes on invoice</translation>
    </message>
    <message>
        <source>Tax exemption or reverse charge explanation</source>
        <translation>Tax exemption or reverse charge explanation</translation>
    </message>
    <message>
        <source>Polish invoices may require KSeF. Submit through your compliant external system and retain its acceptance reference. This app does not submit to KSeF.</source>
        <translation>Polish invoices may require KSeF. Submit through your compliant external system and retain its acceptance reference. This app does not submit to KSeF.</translation>
    </message>
    <message>
        <source>KSeF applicability reviewed</source>
        <translation>KSeF applicability reviewed</translation>
    </message>
    <message>
        <source>KSeF required for this invoice</source>
        <translation>KSeF required for this invoice</translation>
    </message>
    <message>
        <source>Reason KSeF does not apply</source>
        <translation>Reason KSeF does not apply</translation>
    </message>
    <message>
        <source>KSeF acceptance reference</source>
        <translation>KSeF acceptance reference</translation>
    </message>
    <message>
        <source>KSeF verification URL</source>
        <translation>KSeF verification URL</translation>
    </message>
    <message>
        <source>Subtotal</source>
        <translation>Subtotal</translation>
    </message>
    <message>
        <source>Discount</source>
        <translation>Discount</translation>
    </message>
    <message>
        <source>Tax</source>
        <translation>Tax</translation>
    </message>
    <message>
        <source>Invoice details</source>
        <translation>Invoice details</translation>
    </message>
    <message>
        <source>Invoice preview</source>
        <translation>Invoice preview</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Clear search</translation>
    </message>
    <message>
        <source>No results found</source>
        <translation>No results found</translation>
    </message>
    <message>
        <source>Create invoice for this client</source>
        <translation>Create invoice for this client</translation>
    </message>
    <message>
        <source>Search invoice history</source>
        <translation>Search invoice history</translation>
    </message>
    <message>
        <source>Invoice history</source>
        <translation>Invoice history</translation>
    </message>
    <message>
        <source>unpaid</source>
        <translation>Unpaid</translation>
    </message>
    <message>
        <source>This month</source>
        <translation>This month</translation>
    </message>
    <message>
        <source>Previous month</source>
        <translation>Previous month</translation>
    </message>
    <message>
        <source>This year</source>
        <translation>This year</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>A clear view of your business</source>
        <translation>A clear view of your business</translation>
    </message>
    <message>
        <source>Everything in perspective</source>
        <translation>Everything in perspective</translation>
    </message>
    <message>
        <source>Invoiced amounts and money received, shown separately.</source>
        <translation>Invoiced amounts and money received, shown separately.</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Invoiced</source>
        <translation>Invoiced</translation>
    </message>
    <message>
        <source>Payments received</source>
        <translation>Payments received</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>Overdue</translation>
    </message>
    <message>
        <source>unpaid invoices</source>
        <translation>unpaid invoices</translation>
    </message>
    <message>
        <source>active clients</source>
        <translation>active clients</translation>
    </message>
    <message>
        <source>Export report CSV</source>
        <translation>Export report CSV</translation>
    </message>
    <message>
        <source>View invoices</source>
        <translation>View invoices</translation>
    </message>
    <message>
        <source>Outstanding and overdue show current balances of invoices issued in the selected period. Totals include tax; currencies are never combined.</source>
        <translation>Outstanding and overdue show current balances of invoices issued in the selected period. Totals include tax; currencies are never combined.</translation>
    </message>
    <message>
        <source>By month</source>
        <translation>By month</translation>
    </message>
    <message>
        <source>Your business story starts here</source>
        <translation>Your business story starts here</translation>
    </message>
    <message>
        <source>Issue an invoice or record a payment to see your figures take shape.</source>
        <translation>Issue an invoice or record a payment to see your figures take shape.</translation>
    </message>
    <message>
        <source>By client</source>
        <translation>By client</translation>
    </message>
    <message>
        <source>By service category</source>
        <translation>By service category</translation>
    </message>
    <message>
        <source>Uncategorised</source>
        <translation>Uncategorised</translation>
    </message>
    <message>
        <source>No activity in this period</source>
        <translation>No activity in this period</translation>
    </message>
    <message>
        <source>Recent invoices</source>
        <translation>Recent invoices</translation>
    </message>
    <message>
        <source>Keep your business safe</source>
        <translation>Keep your business safe</translation>
    </message>
    <message>
        <source>One portable backup contains your clients, invoices, payments, PDFs and settings.</source>
        <translation>One portable backup contains your clients, invoices, payments, PDFs and settings.</translation>
    </message>
    <message>
        <source>Full backup</source>
        <translation>Full backup</translation>
    </message>
    <message>
        <source>Encrypt with a password</source>
        <translation>Encrypt with a password</translation>
    </message>
    <message>
        <source>Backup password</source>
        <translation>Backup password</translation>
    </message>
    <message>
        <source>Enter a password when creating or restoring an encrypted backup. Use at least 12 characters. Keep it safe; it cannot be recovered.</source>
        <translation>Enter a password when creating or restoring an encrypted backup. Use at least 12 characters. Keep it safe; it cannot be recovered.</translation>
    </message>
    <message>
        <source>Create Full Backup</source>
        <translation>Create Full Backup</translation>
    </message>
    <message>
        <source>Choose Backup Location</source>
        <translation>Choose Backup Location</translation>
    </message>
    <message>
        <source>Restore from Backup</source>
        <translation>Restore from Backup</translation>
    </message>
    <message>
        <source>Tavix backups</source>
        <translation>Tavix backups</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>Working…</source>
        <translation>Working…</translation>
    </message>
    <message>
        <source>Last successful backup</source>
        <translation>Last successful backup</translation>
    </message>
    <message>
        <source>Review this backup</source>
        <translation>Review this backup</translation>
    </message>
    <message>
        <source>invoices</source>
        <translation>invoices</translation>
    </message>
    <message>
        <source>payments</source>
        <translation>payments</translation>
    </message>
    <message>
        <source>Restoring replaces current data. A safety backup will be created first.</source>
        <translation>Restoring replaces current data. A safety backup will be created first.</translation>
    </message>
    <message>
        <source>Restore this backup</source>
        <translation>Restore this backup</translation>
    </message>
    <message>
        <source>Replace current data?</source>
        <translation>Replace current data?</translation>
    </message>
    <message>
        <source>A safety backup will preserve the current database before restoration.</source>
        <translation>A safety backup will preserve the current database before restoration.</translation>
    </message>
    <message>
        <source>Backup created</source>
        <translation>Backup created</translation>
    </message>
    <message>
        <source>Backup restored</source>
        <translation>Backup restored</translation>
    </message>
    <message>
        <source>Automatic backups</source>
        <translation>Automatic backups</translation>
    </message>
    <message>
        <source>Enable automatic local backups</source>
        <translation>Enable automatic local backups</translation>
    </message>
    <message>
        <source>Automatic copies are unencrypted and run while Tavix is open. Use a protected local or external drive. Manual backups can be encrypted.</source>
        <translation>Automatic copies are unencrypted and run while Tavix is open. Use a protected local or external drive. Manual backups can be encrypted.</translation>
    </message>
    <message>
        <source>Every</source>
        <translation>Every</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>hours</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Keep</translation>
    </message>
    <message>
        <source>copies</source>
        <translation>copies</translation>
    </message>
    <message>
        <source>Choose automatic backup folder</source>
        <translation>Choose automatic backup folder</translation>
    </message>
    <message>
        <source>Save schedule</source>
        <translation>Save schedule</translation>
    </message>
    <message>
        <source>Automatic backup folder</source>
        <translation>Automatic backup folder</translation>
    </message>
    <message>
        <source>Last automatic backup</source>
        <translation>Last automatic backup</translation>
    </message>
    <message>
        <source>Settings saved</source>
        <translation>Settings saved</translation>
    </message>
    <message>
        <source>Take your data with you</source>
        <translation>Take your data with you</translation>
    </message>
    <message>
        <source>Export all PDFs</source>
        <translation>Export all PDFs</translation>
    </message>
    <message>
        <source>Export payments CSV</source>
        <translation>Export payments CSV</translation>
    </message>
    <message>
        <source>Open Data Folder</source>
        <translation>Open Data Folder</translation>
    </message>
    <message>
        <source>To move to another computer, install Tavix, choose Restore from Backup, review the contents and restore. Use the same password for encrypted backups.</source>
        <translation>To move to another computer, install Tavix, choose Restore from Backup, review the contents and restore. Use the same password for encrypted backups.</translation>
    </message>
    <message>
        <source>A little guidance, when you need it</source>
        <translation>A little guidance, when you need it</translation>
    </message>
    <message>
        <source>Simple steps for everyday invoicing.</source>
        <translation>Simple steps for everyday invoicing.</translation>
    </message>
    <message>
        <source>Create a Full Backup in Backups. To restore on another computer, open the backup, enter its password if encrypted, review the contents and confirm. A safety backup protects the existing database.</source>
        <translation>Create a Full Backup in Backups. To restore on another computer, open the backup, enter its password if encrypted, review the contents and confirm. A safety backup protects the existing database.</translation>
    </message>
    <message>
        <source>The matching currency account is suggested on new invoices. You can choose another account before issuing.</source>
        <translation>The matching currency account is suggested on new invoices. You can choose another account before issuing.</translation>
    </message>
    <message>
        <source>Add bank account</source>
        <translation>Add bank account</translation>
    </message>
    <message>
        <source>Default for</source>
        <translation>Default for</translation>
    </message>
    <message>
        <source>Bank name</source>
        <translation>Bank name</translation>
    </message>
    <message>
        <source>Account holder</source>
        <translation>Account holder</translation>
    </message>
    <message>
        <source>Account number</source>
        <translation>Account number</translation>
    </message>
    <message>
        <source>Sort code</source>
        <translation>Sort code</translation>
    </message>
    <message>
        <source>Default account for this currency</source>
        <translation>Default account for this currency</translation>
    </message>
    <message>
        <source>Payment instructions</source>
        <translation>Payment instructions</translation>
    </message>
    <message>
        <source>Payment Details</source>
        <translation>Payment Details</translation>
    </message>
    <message>
        <source>Branding</source>
        <translation>Branding</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>Save changes</translation>
    </message>
    <message>
        <source>Company details</source>
        <translation>Company details</translation>
    </message>
    <message>
        <source>Legal business name</source>
        <translation>Legal business name</translation>
    </message>
    <message>
        <source>Trading name</source>
        <translation>Trading name</translation>
    </message>
    <message>
        <source>Company registration number</source>
        <translation>Company registration number</translation>
    </message>
    <message>
        <source>VAT / Tax ID</source>
        <translation>VAT / Tax ID</translation>
    </message>
    <message>
        <source>VAT registered</source>
        <translation>VAT registered</translation>
    </message>
    <message>
        <source>Additional legal information</source>
        <translation>Additional legal information</translation>
    </message>
    <message>
        <source>Invoice defaults</source>
        <translation>Invoice defaults</translation>
    </message>
    <message>
        <source>Restart numbering each year</source>
        <translation>Restart numbering each year</translation>
    </message>
    <message>
        <source>Rounding</source>
        <translation>Rounding</translation>
    </message>
    <message>
        <source>Company logo</source>
        <translation>Company logo</translation>
    </message>
    <message>
        <source>Remove logo</source>
        <translation>Remove logo</translation>
    </message>
    <message>
        <source>Replace logo</source>
        <translation>Replace logo</translation>
    </message>
    <message>
        <source>Upload logo</source>
        <translation>Upload logo</translation>
    </message>
    <message>
        <source>PNG, JPEG or PDF. The original proportions are preserved.</source>
        <translation>PNG, JPEG or PDF. The original proportions are preserved.</translation>
    </message>
    <message>
        <source>Logo width</source>
        <translation>Logo width</translation>
    </message>
    <message>
        <source>Logo placement</source>
        <translation>Logo placement</translation>
    </message>
    <message>
        <source>left</source>
        <translation>left</translation>
    </message>
    <message>
        <source>right</source>
        <translation>right</translation>
    </message>
    <message>
        <source>Invoice appearance</source>
        <translation>Invoice appearance</translation>
    </message>
    <message>
        <source>Accent colour (hex)</source>
        <translation>Accent colour (hex)</translation>
    </message>
    <message>
        <source>Paper size</source>
        <translation>Paper size</translation>
    </message>
    <message>
        <source>US Letter</source>
        <translation>US Letter</translation>
    </message>
    <message>
        <source>Invoice footer</source>
        <translation>Invoice footer</translation>
    </message>
    <message>
        <source>Interface language</source>
        <translation>Interface language</translation>
    </message>
    <message>
        <source>Invoice language is set separately for each client or invoice.</source>
        <translation>Invoice language is set separately for each client or invoice.</translation>
    </message>
    <message>
        <source>Your data</source>
        <translation>Your data</translation>
    </message>
    <message>
        <source>Data folder</source>
        <translation>Data folder</translation>
    </message>
    <message>
        <source>Export Full Backup</source>
        <translation>Export Full Backup</translation>
    </message>
    <message>
        <source>Simple invoicing for people who create.</source>
        <translation>Simple invoicing for people who create.</translation>
    </message>
    <message>
        <source>Version 0.9.1 • Preview</source>
        <translation>Version 0.9.1 • Preview</translation>
    </message>
    <message>
        <source>Developed by Halvaren</source>
        <translation>Developed by Halvaren</translation>
    </message>
    <message>
        <source>Regional validation supports selected invoice fields. Tax treatment must be reviewed for your business and supply. KSeF submission is performed externally.</source>
        <translation>Regional validation supports selected invoice fields. Tax treatment must be reviewed for your business and supply. KSeF submission is performed externally.</translation>
    </message>
    <message>
        <source>Choose a valid logo smaller than 10 MB.</source>
        <translation>Choose a valid logo smaller than 10 MB.</translation>
    </message>
    <message>
        <source>Logo images</source>
        <translation>Logo images</translation>
    </message>
    <message>
        <source>Setup progress</source>
        <translation>Setup progress</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Set up Tavix</source>
        <translation>Set up Tavix</translation>
    </message>
    <message>
        <source>Welcome to Tavix</source>
        <translation>Welcome to Tavix</translation>
    </message>
    <message>
        <source>A calm place for your clients, invoices and payments. Let’s make it yours.</source>
        <translation>A calm place for your clients, invoices and payments. Let’s make it yours.</translation>
    </message>
    <message>
        <source>Your business</source>
        <translation>Your business</translation>
    </message>
    <message>
        <source>Make it your own</source>
        <translation>Make it your own</translation>
    </message>
    <message>
        <source>Add a company logo. You can also do this later in Settings.</source>
        <translation>Add a company logo. You can also do this later in Settings.</translation>
    </message>
    <message>
        <source>Default currency</source>
        <translation>Default currency</translation>
    </message>
    <message>
        <source>Default invoice language</source>
        <translation>Default invoice language</translation>
    </message>
    <message>
        <source>Get paid by bank transfer</source>
        <translation>Get paid by bank transfer</translation>
    </message>
    <message>
        <source>Optional. Add more currencies and account details in Settings.</source>
        <translation>Optional. Add more currencies and account details in Settings.</translation>
    </message>
    <message>
        <source>Ready for your first invoice</source>
        <translation>Ready for your first invoice</translation>
    </message>
    <message>
        <source>Please check these details. You can edit them later in Settings.</source>
        <translation>Please check these details. You can edit them later in Settings.</translation>
    </message>
    <message>
        <source>Start using Tavix</source>
        <translation>Start using Tavix</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Remove account</source>
        <translation>Remove account</translation>
    </message>
    <message>
        <source>Bank transfer accounts</source>
        <translation>Bank transfer accounts</translation>
    </message>
    <message>
        <source>Account display name</source>
        <translation>Account display name</translation>
    </message>
    <message>
        <source>Tax &amp; registration</source>
        <translation>Tax &amp; registration</translation>
    </message>
    <message>
        <source>Invoice prefix</source>
        <translation>Invoice prefix</translation>
    </message>
    <message>
        <source>The PDF could not be sent to the printer.</source>
        <translation>The PDF could not be sent to the printer.</translation>
    </message>
    <message>
        <source>Not a date. Type it as DD/MM/YYYY.</source>
        <translation>Not a date. Type it as DD/MM/YYYY.</translation>
    </message>
    <message>
        <source>This client is no longer stored: it was removed while this form was open. Save adds it again as shown here.</source>
        <translation>This client is no longer stored: it was removed while this form was open. Save adds it again as shown here.</translation>
    </message>
    <message>
        <source>This client was removed while its form was open, so it was not saved. Save again to add it back.</source>
        <translation>This client was removed while its form was open, so it was not saved. Save again to add it back.</translation>
    </message>
    <message>
        <source>This service is no longer stored: it was removed while this form was open. Save adds it again as shown here.</source>
        <translation>This service is no longer stored: it was removed while this form was open. Save adds it again as shown here.</translation>
    </message>
    <message>
        <source>This service was removed while its form was open, so it was not saved. Save again to add it back.</source>
        <translation>This service was removed while its form was open, so it was not saved. Save again to add it back.</translation>
    </message>
    <message>
        <source>This client is no longer stored, so nothing was changed.</source>
        <translation>This client is no longer stored, so nothing was changed.</translation>
    </message>
    <message>
        <source>The same change is still being saved. Try again once it is through.</source>
        <translation>The same change is still being saved. Try again once it is through.</translation>
    </message>
    <message>
        <source>This form holds changes that are not saved. Save or cancel them, then quit.</source>
        <translation>This form holds changes that are not saved. Save or cancel them, then quit.</translation>
    </message>
</context>
</TS>
