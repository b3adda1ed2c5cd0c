/*
 * Shows the screen for manual backups, restoring, the automatic schedule and data exports, and
 * hands the work to the model. A restore takes three steps: inspect() reads a chosen file and
 * shows a review, confirmRestore() asks, and restore() reads the file again and replaces the data.
 * Schedule edits collect in a copy, m_schedule, which reaches the store just through
 * saveSchedule(); changes stored elsewhere are merged into that copy as the model reports them.
 * The constructor builds the widgets without text, and retranslate() fills them in, then and at
 * each language change.
 */
#include "BackupsView.h"

#include "widgets/Alerts.h"
#include "model/AppModel.h"
#include "widgets/Buttons.h"
#include "CSV.h"
#include "widgets/Card.h"
#include "desktop/Desktop.h"
#include "desktop/FileExport.h"
#include "access/Focus.h"
#include "style/Icons.h"
#include "LocaleFormat.h"
#include "PdfExport.h"
#include "widgets/SectionHeading.h"
#include "widgets/Stepper.h"
#include "Store.h"
#include "TextRules.h"
#include "widgets/ScreenParts.h"
#include "style/Theme.h"

#include <QCheckBox>
#include <QDir>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace tavix {

namespace {

// Applies to creating an encrypted backup: with 11 characters Create stays disabled, with 12 it is
// enabled. Inspecting and restoring are not held to it here.
constexpr int minimumPasswordLength = 12;

QLabel *captionLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFont(Theme::font(Theme::Size::caption));
    label->setWordWrap(true);
    ScreenParts::secondary(label);
    return label;
}

// A path or time the user may want to copy: shown as stored, selectable.
QLabel *valueLabel(QWidget *parent)
{
    QLabel *label = captionLabel(parent);
    // Keeps characters such as < or & in a path from being taken for rich text, so what is copied
    // is the path itself.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QHBoxLayout *buttonRow()
{
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    return row;
}

// The proposed name of a manual backup: the date of now in UTC.
QString proposedBackupName()
{
    // The UTC day can differ from the user's: at 01:00 in a zone two hours ahead, the name still
    // carries the day before. Two backups on one UTC day are proposed under the same name.
    return QStringLiteral("Tavix-") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd"))
           + QStringLiteral(".tavixbackup");
}

// The locale the system writes dates in: LC_ALL, else LC_TIME, else LANG,
// read as the C library reads them. None for the C or POSIX locale (or one
// unknown here), which has no date style of its own.
std::optional<QString> systemDateLocale()
{
    // The first variable that is not empty decides, and later ones are not consulted. With LC_ALL
    // empty, LC_TIME=de_DE.UTF-8 and LANG=en_US.UTF-8, the result is de_DE; with LC_ALL=C there is
    // none, whatever LANG says.
    for (const char *variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (value.isEmpty())
            continue;
        const QLocale locale(value);
        // QLocale turns a name it does not know into the C locale, so this one test covers both
        // cases.
        if (locale.language() == QLocale::C)
            return std::nullopt;
        return locale.name();
    }
    return std::nullopt;
}

// The times of this screen are the user's own business, written in the
// system's conventions rather than the interface language's; where the
// system has none, in the interface language's form.
QString shownTime(Timestamp t, Language language)
{
    const std::optional<QString> locale = systemDateLocale();
    return locale ? LocaleFormat::abbreviatedDateShortTime(t, *locale) : LocaleFormat::mediumDateTime(t, language);
}

// The stored time of the last manual backup, shown anew each time; the
// display text an earlier version stored is shown as it is.
QString shownManualBackup(const QString &stored, Language language)
{
    // Text that is not an ISO date gives an invalid time and is returned untouched. That includes
    // the empty string, for which showSettings() hides the label.
    const QDateTime time = QDateTime::fromString(stored, Qt::ISODate);
    return time.isValid() ? shownTime(Calendar::fromDateTime(time), language) : stored;
}

} // namespace

// The schedule copy starts from the stored schedule with nothing edited. The cards are built
// before any of the show functions run, because those reach into widgets of several cards.
BackupsView::BackupsView(AppModel &model, QWidget *parent)
    : QWidget(parent), m_model(model), m_schedule(model.data().backupSchedule)
{
    setObjectName(QStringLiteral("BackupsView"));
    const ScreenParts::ScrollColumn scroll = ScreenParts::scrollColumn(this, 28, 30);
    m_scroll = scroll.area;
    QVBoxLayout *column = scroll.column;

    m_heading = new SectionHeading(QString());
    column->addWidget(m_heading);
    column->addWidget(buildFullBackupCard());
    column->addWidget(buildReviewCard(), 0, Qt::AlignLeft);
    column->addWidget(buildAutomaticCard());
    m_exportHeading = new SectionHeading(QString());
    column->addWidget(m_exportHeading);
    column->addWidget(buildExportRow());
    m_moveCaption = new QLabel;
    m_moveCaption->setWordWrap(true);
    m_moveCaption->setMaximumWidth(700);
    ScreenParts::secondary(m_moveCaption);
    // In a row of its own, so that its height is measured at the width it gets.
    auto *captionRow = new QHBoxLayout;
    captionRow->addWidget(m_moveCaption, 1);
    captionRow->addStretch(0);
    column->addLayout(captionRow);
    column->addStretch(1);

    // Sets the starting state: no review, nothing running, and the stored schedule and settings
    // shown. setBusy() also runs updateButtons(), which needs the Restore button of the review
    // card to exist.
    showReview(std::nullopt);
    setBusy(false);
    showSchedule();
    showSettings();
    showLastAutomatic();
    retranslate();

    connect(&m_model, &AppModel::languageChanged, this, &BackupsView::retranslate);
    // Any change of the data may have touched the schedule or the time of the last automatic
    // backup. That time is refreshed separately, as it is read from the model and not from the
    // edited copy.
    connect(&m_model, &AppModel::dataChanged, this, [this] {
        followStoredSchedule();
        showLastAutomatic();
    });
    connect(&m_model, &AppModel::manualBackupSettingsChanged, this, &BackupsView::showSettings);
    // Saving the schedule and exporting PDFs run as the model's changes, outside m_busy, so their
    // buttons follow this signal.
    connect(&m_model, &AppModel::changesRunningChanged, this, &BackupsView::updateButtons);
}

QWidget *BackupsView::buildFullBackupCard()
{
    auto *card = new Card(0.04, 12);
    card->setObjectName(QStringLiteral("FullBackupCard"));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(18);

    auto *title = new QHBoxLayout;
    title->setSpacing(8);
    auto *icon = new QLabel(card);
    // The size is in logical pixels; on a screen with a ratio of 2 the bitmap is made for 40 by 40
    // device pixels, so the icon stays sharp.
    icon->setPixmap(Icons::symbol(QStringLiteral("externaldrive.badge.checkmark"))
                        .pixmap(QSize(20, 20), devicePixelRatioF()));
    m_fullTitle = new QLabel(card);
    m_fullTitle->setFont(Theme::font(Theme::Size::title3, QFont::Medium));
    title->addWidget(icon);
    title->addWidget(m_fullTitle);
    title->addStretch(1);
    layout->addLayout(title);

    m_encrypt = new QCheckBox(card);
    m_encrypt->setObjectName(QStringLiteral("EncryptBackup"));
    layout->addWidget(m_encrypt);

    m_password = new QLineEdit(card);
    m_password->setObjectName(QStringLiteral("BackupPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaximumWidth(380);
    layout->addWidget(m_password);

    m_passwordCaption = captionLabel(card);
    layout->addWidget(m_passwordCaption);

    QHBoxLayout *buttons = buttonRow();
    m_create = new QPushButton(card);
    m_create->setObjectName(QStringLiteral("CreateFullBackup"));
    Buttons::prominent(m_create);
    m_location = new QPushButton(card);
    m_location->setObjectName(QStringLiteral("ChooseBackupLocation"));
    m_inspect = new QPushButton(card);
    m_inspect->setObjectName(QStringLiteral("RestoreFromBackup"));
    buttons->addWidget(m_create);
    buttons->addWidget(m_location);
    buttons->addWidget(m_inspect);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    m_folder = valueLabel(card);
    m_folder->setObjectName(QStringLiteral("BackupFolder"));
    layout->addWidget(m_folder);
    m_lastBackup = captionLabel(card);
    m_lastBackup->setTextFormat(Qt::PlainText);
    layout->addWidget(m_lastBackup);

    m_working = new QWidget(card);
    auto *working = new QHBoxLayout(m_working);
    working->setContentsMargins(0, 0, 0, 0);
    working->setSpacing(8);
    auto *spinner = new QProgressBar(m_working);
    spinner->setRange(0, 0); // indeterminate
    spinner->setTextVisible(false);
    spinner->setFixedSize(60, 6);
    m_workingLabel = captionLabel(m_working);
    working->addWidget(spinner);
    working->addWidget(m_workingLabel);
    working->addStretch(1);
    layout->addWidget(m_working);

    // updateButtons() also uses the Restore button, which buildReviewCard() makes later. Neither
    // the check box nor the password field may therefore be changed by code before the constructor
    // has built that card.
    connect(m_encrypt, &QCheckBox::toggled, this, &BackupsView::updateButtons);
    connect(m_password, &QLineEdit::textChanged, this, &BackupsView::updateButtons);
    connect(m_create, &QPushButton::clicked, this, &BackupsView::create);
    connect(m_location, &QPushButton::clicked, this, &BackupsView::chooseFolder);
    connect(m_inspect, &QPushButton::clicked, this, &BackupsView::inspect);
    return card;
}

QWidget *BackupsView::buildReviewCard()
{
    m_reviewCard = new Card(0.04, 12);
    m_reviewCard->setObjectName(QStringLiteral("ReviewCard"));
    auto *layout = new QVBoxLayout(m_reviewCard);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);

    m_reviewTitle = new QLabel(m_reviewCard);
    m_reviewTitle->setFont(Theme::font(Theme::Size::title2, QFont::Medium));
    m_reviewName = new QLabel(m_reviewCard);
    // The name comes out of the chosen backup file, so it is shown literally and never read as
    // markup.
    m_reviewName->setTextFormat(Qt::PlainText);
    m_reviewCounts = new QLabel(m_reviewCard);
    m_reviewNote = new QLabel(m_reviewCard);
    ScreenParts::secondary(m_reviewNote);
    layout->addWidget(m_reviewTitle);
    layout->addWidget(m_reviewName);
    layout->addWidget(m_reviewCounts);
    layout->addWidget(m_reviewNote);

    QHBoxLayout *buttons = buttonRow();
    m_reviewCancel = new QPushButton(m_reviewCard);
    m_reviewCancel->setObjectName(QStringLiteral("ReviewCancel"));
    m_reviewRestore = new QPushButton(m_reviewCard);
    m_reviewRestore->setObjectName(QStringLiteral("ReviewRestore"));
    Buttons::destructive(m_reviewRestore);
    buttons->addWidget(m_reviewCancel);
    buttons->addWidget(m_reviewRestore);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // Cancelling forgets the inspected file and hides the card. No data was changed by the
    // inspection, so there is nothing to undo.
    connect(m_reviewCancel, &QPushButton::clicked, this, [this] { showReview(std::nullopt); });
    connect(m_reviewRestore, &QPushButton::clicked, this, &BackupsView::confirmRestore);
    return m_reviewCard;
}

// The controls here change just the edited copy of the schedule; nothing is stored until Save
// schedule is pressed, and leaving the screen before that drops the edits.
QWidget *BackupsView::buildAutomaticCard()
{
    auto *card = new Card(0.04, 12);
    card->setObjectName(QStringLiteral("AutomaticBackupsCard"));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);

    m_automaticHeading = new SectionHeading(QString(), QString(), card);
    layout->addWidget(m_automaticHeading);

    m_automatic = new QCheckBox(card);
    m_automatic->setObjectName(QStringLiteral("EnableAutomaticBackups"));
    layout->addWidget(m_automatic);
    m_automaticCaption = captionLabel(card);
    layout->addWidget(m_automaticCaption);

    auto *steppers = buttonRow();
    // The interval runs from 1 hour to 8760, which is 365 days of 24 hours; the retention from 1
    // to 365 copies, so at least one copy is always asked for.
    m_interval = new Stepper(1, 8760, card);
    m_interval->setObjectName(QStringLiteral("BackupInterval"));
    m_retention = new Stepper(1, 365, card);
    m_retention->setObjectName(QStringLiteral("BackupRetention"));
    for (Stepper *stepper : {m_interval, m_retention}) {
        stepper->setFixedWidth(220);
        steppers->addWidget(stepper);
    }
    steppers->addStretch(1);
    layout->addLayout(steppers);

    auto *buttons = buttonRow();
    m_automaticFolder = new QPushButton(card);
    m_automaticFolder->setObjectName(QStringLiteral("ChooseAutomaticFolder"));
    Buttons::plain(m_automaticFolder);
    m_saveSchedule = new QPushButton(card);
    m_saveSchedule->setObjectName(QStringLiteral("SaveSchedule"));
    Buttons::prominent(m_saveSchedule);
    buttons->addWidget(m_automaticFolder);
    buttons->addWidget(m_saveSchedule);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    m_automaticFolderPath = valueLabel(card);
    m_automaticFolderPath->setObjectName(QStringLiteral("AutomaticFolder"));
    m_automaticFolderPath->setFont(Theme::font(Theme::Size::caption));
    m_automaticFolderPath->setForegroundRole(QPalette::WindowText);
    layout->addWidget(m_automaticFolderPath);
    m_lastAutomatic = captionLabel(card);
    m_lastAutomatic->setTextFormat(Qt::PlainText);
    layout->addWidget(m_lastAutomatic);

    // Each control edits its own field through a member pointer, so that a later merge can tell
    // the fields the user touched from those that may follow the store.
    connect(m_automatic, &QCheckBox::toggled, this,
            [this](bool on) { Records::edit(m_schedule, &BackupSchedule::enabled, on); });
    connect(m_interval, &Stepper::valueChanged, this,
            [this](int hours) { Records::edit(m_schedule, &BackupSchedule::intervalHours, hours); });
    connect(m_retention, &Stepper::valueChanged, this,
            [this](int copies) { Records::edit(m_schedule, &BackupSchedule::retentionCount, copies); });
    connect(m_automaticFolder, &QPushButton::clicked, this, &BackupsView::chooseAutomaticFolder);
    connect(m_saveSchedule, &QPushButton::clicked, this, &BackupsView::saveSchedule);
    return card;
}

QWidget *BackupsView::buildExportRow()
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("ExportRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    m_exportPDFs = new QPushButton(row);
    m_exportPDFs->setObjectName(QStringLiteral("ExportAllPDFs"));
    m_exportPayments = new QPushButton(row);
    m_exportPayments->setObjectName(QStringLiteral("ExportPayments"));
    m_openData = new QPushButton(row);
    m_openData->setObjectName(QStringLiteral("OpenDataFolder"));
    for (QPushButton *button : {m_exportPDFs, m_exportPayments, m_openData}) {
        Buttons::plain(button);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    connect(m_exportPDFs, &QPushButton::clicked, this, &BackupsView::exportPDFs);
    connect(m_exportPayments, &QPushButton::clicked, this, &BackupsView::exportPayments);
    connect(m_openData, &QPushButton::clicked, this, &BackupsView::openDataFolder);
    return row;
}

// Manual backup, inspection and restore ---------------------------------------

std::optional<QString> BackupsView::typedPassword() const
{
    // The text is taken as typed, spaces included. An empty field means no password at all, not an
    // empty password.
    const QString password = m_password->text();
    if (password.isEmpty())
        return std::nullopt;
    return password;
}

void BackupsView::create()
{
    if (!m_model.store())
        return;
    const QString folder = AppModel::manualBackupFolder();
    // With a folder of /srv/copies the dialog is offered the full path inside it; with no folder
    // chosen yet it gets the bare file name and picks the place itself.
    const QString proposed = folder.isEmpty() ? proposedBackupName() : QDir(folder).filePath(proposedBackupName());
    const std::optional<QString> destination =
        desktop().chooseSaveFile(Desktop::FileKind::Backup, m_model.text(QStringLiteral("Create Full Backup")),
                                 proposed, {});
    // No path or an empty one means the user cancelled. This is checked before setBusy(), so a
    // cancelled dialog leaves the screen untouched.
    if (!destination || destination->isEmpty())
        return;
    // Text in the field is ignored unless the backup is to be encrypted.
    const std::optional<QString> password = m_encrypt->isChecked() ? typedPassword() : std::nullopt;
    // Set before the call, so that the callback's reset comes after it however soon the work ends;
    // the other way round, the screen could stay busy.
    setBusy(true);
    m_model.createBackup(*destination, password, this, [this] { setBusy(false); });
}

QString BackupsView::backupsFolder() const
{
    // Tried in order: the stored automatic folder, the folder last saved to, then the manual one.
    // A folder that no longer exists, such as one on an unplugged drive, is passed over; an empty
    // result leaves the starting place to the dialog. Unsaved edits of the schedule do not count.
    for (const QString &folder : {m_model.data().backupSchedule.folder, lastSaveFolder(Desktop::FileKind::Backup),
                                  AppModel::manualBackupFolder()})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return QString();
}

void BackupsView::chooseFolder()
{
    const std::optional<QString> folder = desktop().chooseFolder(
        m_model.text(QStringLiteral("Choose Backup Location")), AppModel::manualBackupFolder());
    // Takes effect at once, unlike the automatic folder, which waits for Save schedule. The label
    // is not set here: showSettings() does it when the model signals the change.
    if (folder && !folder->isEmpty())
        m_model.setManualBackupFolder(*folder);
}

void BackupsView::inspect()
{
    // Backup files first; any other file can still be chosen.
    const std::optional<QString> path = desktop().chooseOpenFile(
        m_model.text(QStringLiteral("Restore from Backup")),
        {m_model.text(QStringLiteral("Tavix backups")) + QStringLiteral(" (*.tavixbackup)"),
         m_model.text(QStringLiteral("All files")) + QStringLiteral(" (*)")},
        backupsFolder());
    if (!path || path->isEmpty())
        return;
    setBusy(true);
    // The typed password is passed whether or not the encrypt box is ticked, since that box
    // concerns new backups. The path is copied into the callback, as the local variable is gone by
    // then. The review keeps just the path, the business name and three counts, not the inspected
    // data.
    m_model.inspectBackup(*path, typedPassword(), this, [this, file = *path](const std::optional<AppData> &inspected) {
        if (inspected)
            showReview(Review{file, inspected->business.legalName, qsizetype(inspected->clients.size()),
                              qsizetype(inspected->invoices.size()), qsizetype(inspected->payments.size())});
        // Comes before the focus check for two reasons: it enables the Restore button, which could
        // not take the focus while disabled, and it lets the Inspect button get back the focus it
        // lost while the work ran.
        setBusy(false);
        // The next step is the review's: the keyboard goes on from there.
        if (inspected && window()->focusWidget() == m_inspect)
            m_reviewRestore->setFocus(Qt::OtherFocusReason);
    });
}

void BackupsView::confirmRestore()
{
    // One confirmation at a time: a second click while the box is up does nothing.
    if (m_confirmation)
        return;
    QMessageBox *box = Alerts::confirmation(
        this, m_model.text(QStringLiteral("Replace current data?")),
        m_model.text(QStringLiteral("A safety backup will preserve the current database before restoration.")),
        m_model.text(QStringLiteral("Restore this backup")), m_model.text(QStringLiteral("Cancel")), true);
    box->setObjectName(QStringLiteral("RestoreConfirmation"));
    QPushButton *restore = Alerts::actionButton(box);
    restore->setObjectName(QStringLiteral("ConfirmRestore"));
    // Just the action button starts the restore; Cancel falls through and leaves the review in
    // place.
    connect(box, &QMessageBox::buttonClicked, this, [this, restore](QAbstractButton *clicked) {
        if (clicked == restore)
            this->restore();
    });
    m_confirmation = box;
    // open() returns at once and the answer arrives through the signal above, so nothing after
    // this line may count on a choice having been made.
    box->open();
}

void BackupsView::restore()
{
    // The review supplies the path of the file, so without one there is nothing to restore.
    if (!m_model.store() || !m_review)
        return;
    // Read anew: the password need not be the one the backup was inspected with.
    const std::optional<QString> password = typedPassword();
    // Noted before setBusy(), which disables this button and so moves the focus away from it.
    const bool focused = window()->focusWidget() == m_reviewRestore;
    setBusy(true);
    m_model.restoreBackup(m_review->path, password, this, [this, focused](bool restored) {
        // On failure the review, the typed password and the unsaved schedule edits all stay, so
        // the user can correct the password and try again.
        if (restored) {
            // A restore replaces everything: the schedule shown is the restored one.
            m_schedule = EditedRecord<BackupSchedule>(m_model.data().backupSchedule);
            showSchedule();
            showReview(std::nullopt);
        }
        setBusy(false);
        // The review went with its button: the keyboard goes back to where it began.
        if (restored && focused)
            m_inspect->setFocus(Qt::OtherFocusReason);
    });
}

// Covers creating, inspecting and restoring, which disable one another's buttons while one of them
// runs. Choosing a folder, saving the schedule and the exports are not held up by it.
void BackupsView::setBusy(bool busy)
{
    m_busy = busy;
    m_working->setVisible(busy);
    updateButtons();
}

void BackupsView::showReview(std::optional<Review> review)
{
    // The review is taken by value, so retranslate() can pass m_review itself: the move is from a
    // copy, not from the member onto itself. Passing none both hides the card and forgets the
    // file, after which restore() does nothing.
    m_review = std::move(review);
    m_reviewCard->setVisible(m_review.has_value());
    if (m_review) {
        m_reviewName->setText(m_review->legalName);
        // Each count is put before its translated noun, giving for example "3 clients · 12
        // invoices · 9 payments" in English.
        const auto count = [this](qsizetype number, const char *noun) {
            return QString::number(number) + u' ' + m_model.text(QString::fromLatin1(noun));
        };
        m_reviewCounts->setText(count(m_review->clients, "clients") + QStringLiteral(" · ")
                                + count(m_review->invoices, "invoices") + QStringLiteral(" · ")
                                + count(m_review->payments, "payments"));
    }
}

// Brings the buttons in line with the present state and can be called at any time, as it works
// everything out anew.
void BackupsView::updateButtons()
{
    const bool longEnough = Text::characterCount(m_password->text()) >= minimumPasswordLength;
    // A button that started the work gets the focus back when it is done.
    Focus::setEnabled(m_create, !m_busy && (!m_encrypt->isChecked() || longEnough));
    // The password plays no part here: an unencrypted backup needs none, and whether a file needs
    // one is not known until it is read.
    Focus::setEnabled(m_inspect, !m_busy);
    Focus::setEnabled(m_reviewRestore, !m_busy);
    if (m_saveSchedule && m_exportPDFs) { // built after the backup card
        Focus::setEnabled(m_saveSchedule, !m_model.changeRunning(ChangeKey{ChangeAction::saveBackupSchedule}));
        Focus::setEnabled(m_exportPDFs, !m_model.changeRunning(ChangeKey{ChangeAction::exportAllPDFs}));
    }
}

// Reads the saved folder and time afresh, so it serves both for a changed setting and for a
// changed language. Each line is hidden while it has nothing to show.
void BackupsView::showSettings()
{
    const QString folder = AppModel::manualBackupFolder();
    m_folder->setText(folder);
    m_folder->setVisible(!folder.isEmpty());
    const QString last = AppModel::lastManualBackup();
    m_lastBackup->setText(m_model.text(QStringLiteral("Last successful backup")) + QStringLiteral(": ")
                          + shownManualBackup(last, m_model.language()));
    m_lastBackup->setVisible(!last.isEmpty());
}

// Automatic backups and exports -----------------------------------------------

void BackupsView::showSchedule()
{
    // Without this, setChecked() would emit toggled and the handler would record the loaded value
    // as an edit made by the user.
    const QSignalBlocker block(m_automatic);
    m_automatic->setChecked(m_schedule.record.enabled);
    // The record holds 64-bit numbers and the stepper takes int. Clamping first keeps a huge value
    // huge: 5000000000 becomes 2147483647, where a bare cast would wrap to 705032704.
    m_interval->setValue(int(std::clamp<qint64>(m_schedule.record.intervalHours, INT_MIN, INT_MAX)));
    m_retention->setValue(int(std::clamp<qint64>(m_schedule.record.retentionCount, INT_MIN, INT_MAX)));
    showAutomaticFolder();
}

// If the user has set 12 hours without saving and another folder is then stored elsewhere, the new
// folder appears here and the 12 stays. The widgets are redrawn only when the copy has really
// moved.
void BackupsView::followStoredSchedule()
{
    // A schedule stored while this screen is open (a run, a restore, another
    // window) moves the copy along, except the fields edited here.
    if (Records::moveOnto(m_model.data().backupSchedule, m_schedule))
        showSchedule();
}

void BackupsView::showAutomaticFolder()
{
    m_automaticFolderPath->setText(m_schedule.record.folder);
    m_automaticFolderPath->setVisible(!m_schedule.record.folder.isEmpty());
    // Announced with the path itself, not only what it is.
    m_automaticFolderPath->setAccessibleName(m_model.text(QStringLiteral("Automatic backup folder"))
                                             + QStringLiteral(": ") + m_schedule.record.folder);
}

void BackupsView::showLastAutomatic()
{
    // Taken from the model and not from m_schedule, because the time is a fact recorded by the
    // store and never something edited on this screen.
    const std::optional<Timestamp> last = m_model.data().backupSchedule.lastSuccess;
    m_lastAutomatic->setVisible(last.has_value());
    if (last)
        m_lastAutomatic->setText(m_model.text(QStringLiteral("Last automatic backup")) + QStringLiteral(": ")
                                 + shownTime(*last, m_model.language()));
}

void BackupsView::chooseAutomaticFolder()
{
    const std::optional<QString> folder =
        desktop().chooseFolder(m_model.text(QStringLiteral("Choose automatic backup folder")), m_schedule.record.folder);
    if (!folder || folder->isEmpty())
        return;
    // Goes into the edited copy and shows at once, but automatic backups keep using the stored
    // folder until the schedule is saved.
    Records::edit(m_schedule, &BackupSchedule::folder, *folder);
    showAutomaticFolder();
}

void BackupsView::saveSchedule()
{
    // The automatic-backup check follows once the saved schedule is loaded.
    const ChangeKey key{ChangeAction::saveBackupSchedule};
    if (m_model.changeRunning(key))
        return;
    // Has to come before the task below is made, since the task takes its own copy of m_schedule
    // and must get it as submitted. Edits made while the save runs go into the member and not into
    // that copy.
    Records::submit(m_schedule);
    AppModel *model = &m_model;
    // No context object is given, and the callback holds the model by pointer and this view by a
    // QPointer. If the screen is closed before the save ends, the view's part is skipped and the
    // backup check still runs.
    m_model.runChange(
        key, nullptr,
        [edited = m_schedule](Store &store) {
            // The fields edited here go onto the schedule as stored when the
            // save runs: one written since (a restore, another window) keeps
            // what was not edited here. The time of the last automatic backup
            // is always the store's.
            store.saveEditedBackupSchedule(Records::rebased(store.load().backupSchedule, edited));
        },
        [model, self = QPointer<BackupsView>(this)](const std::optional<bool> &) {
            if (self)
                Records::saveEnded(self->m_schedule);
            model->runScheduledBackup();
        },
        QStringLiteral("Settings saved"));
}

void BackupsView::exportPDFs()
{
    const std::optional<QString> folder =
        desktop().chooseFolder(m_model.text(QStringLiteral("Export all PDFs")), QString());
    if (!folder || folder->isEmpty())
        return;
    // Folder and invoices are copied into the task, so it writes the invoices as they were at the
    // click, whatever happens to the model's data or to this screen meanwhile.
    m_model.runChange(
        ChangeKey{ChangeAction::exportAllPDFs}, nullptr,
        [folder = *folder, invoices = m_model.data().invoices](Store &) { PdfExport::writeAll(folder, invoices); },
        {}, QStringLiteral("Export complete"));
}

void BackupsView::exportPayments()
{
    const AppData &appData = m_model.data();
    // The invoices go along because the payments are written out with reference to them; the name
    // is a proposal for the file.
    FileExport::exportText(m_model, CSV::payments(appData.payments, appData.invoices),
                           QStringLiteral("Tavix-Payments.csv"));
}

void BackupsView::openDataFolder()
{
    desktop().open(m_model.directory());
}

// Sets each fixed text again and rebuilds those that mix words with data. It leaves the schedule's
// values, the typed password and the busy state alone, so a language change loses no input.
void BackupsView::retranslate()
{
    m_scroll->setAccessibleName(m_model.text(QStringLiteral("Backups")));
    m_heading->setTitle(m_model.text(QStringLiteral("Keep your business safe")));
    m_heading->setSubtitle(m_model.text(
        QStringLiteral("One portable backup contains your clients, invoices, payments, PDFs and settings.")));
    m_fullTitle->setText(m_model.text(QStringLiteral("Full backup")));
    m_encrypt->setText(m_model.text(QStringLiteral("Encrypt with a password")));
    m_password->setPlaceholderText(m_model.text(QStringLiteral("Backup password")));
    m_password->setAccessibleName(m_model.text(QStringLiteral("Backup password")));
    m_passwordCaption->setText(m_model.text(QStringLiteral("Enter a password when creating or restoring an encrypted backup. Use at least 12 characters. Keep it safe; it cannot be recovered.")));
    m_create->setText(m_model.text(QStringLiteral("Create Full Backup")));
    m_location->setText(m_model.text(QStringLiteral("Choose Backup Location")));
    m_inspect->setText(m_model.text(QStringLiteral("Restore from Backup")));
    m_workingLabel->setText(m_model.text(QStringLiteral("Working…")));

    m_reviewTitle->setText(m_model.text(QStringLiteral("Review this backup")));
    m_reviewNote->setText(
        m_model.text(QStringLiteral("Restoring replaces current data. A safety backup will be created first.")));
    m_reviewCancel->setText(m_model.text(QStringLiteral("Cancel")));
    m_reviewRestore->setText(m_model.text(QStringLiteral("Restore this backup")));
    // Shows the same review once more, so that its nouns are in the new language; with no review
    // the card just stays hidden.
    showReview(m_review);

    m_automaticHeading->setTitle(m_model.text(QStringLiteral("Automatic backups")));
    m_automatic->setText(m_model.text(QStringLiteral("Enable automatic local backups")));
    m_automaticCaption->setText(m_model.text(QStringLiteral("Automatic copies are unencrypted and run while Tavix is open. Use a protected local or external drive. Manual backups can be encrypted.")));
    // The stepper calls this with its value to get its text, for example "Every 24 hours". The
    // words are looked up at each call, so they follow the model's language.
    m_interval->setLabel([this](int hours) {
        return m_model.text(QStringLiteral("Every")) + u' ' + QString::number(hours) + u' '
               + m_model.text(QStringLiteral("hours"));
    });
    m_retention->setLabel([this](int copies) {
        return m_model.text(QStringLiteral("Keep")) + u' ' + QString::number(copies) + u' '
               + m_model.text(QStringLiteral("copies"));
    });
    m_automaticFolder->setText(m_model.text(QStringLiteral("Choose automatic backup folder")));
    m_saveSchedule->setText(m_model.text(QStringLiteral("Save schedule")));
    showAutomaticFolder();
    showLastAutomatic();

    m_exportHeading->setTitle(m_model.text(QStringLiteral("Take your data with you")));
    m_exportPDFs->setText(m_model.text(QStringLiteral("Export all PDFs")));
    m_exportPayments->setText(m_model.text(QStringLiteral("Export payments CSV")));
    m_openData->setText(m_model.text(QStringLiteral("Open Data Folder")));
    m_moveCaption->setText(m_model.text(QStringLiteral("To move to another computer, install Tavix, choose Restore from Backup, review the contents and restore. Use the same password for encrypted backups.")));
    // The time of the last manual backup may be written in the interface language's form, so it
    // has to be built again along with its caption.
    showSettings();
}

} // namespace tavix
