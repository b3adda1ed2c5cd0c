#include "DateField.h"

#include "language/L.h"
#include "style/Theme.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>

#include <utility>

namespace tavix {

namespace {

QLocale localeOf(Language language)
{
    return language == Language::pl ? QLocale(QLocale::Polish, QLocale::Poland)
                                    : QLocale(QLocale::English, QLocale::UnitedKingdom);
}

QChar separatorOf(Language language)
{
    return language == Language::pl ? u'.' : u'/';
}

// Keys that put text in the field or take it out: the field handles them as
// a plain line of text, not as the date edit's sections (which would read a
// separator as a jump to the next section and keep the rest of the old date).
bool editsText(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

} // namespace

DateField::DateField(QWidget *parent) : DateField(QDate::currentDate(), parent) {}

DateField::DateField(const QDate &date, QWidget *parent) : QDateEdit(date, parent)
{
    setCalendarPopup(true);
    // The section logic would move the caret to a section boundary as the
    // user types; typed text is read whole instead.
    disconnect(lineEdit(), &QLineEdit::cursorPositionChanged, this, nullptr);
    // Typed text is judged when the user leaves the field or presses Return.
    // Text set whole from outside the keyboard (a screen reader or dictation
    // through the accessibility interface) is judged at once: no leaving need
    // follow. A typed change announces textEdited before textChanged; the
    // date edit's own updates of the text announce neither.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        m_typing = true;
        setRefused(false);
    });
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        if (!std::exchange(m_typing, false))
            setRefused(!showsItsDate());
    });
    connect(this, &QDateEdit::dateChanged, this, [this] { setRefused(false); });
    setLanguage(Language::en);
}

QString DateField::format(Language language)
{
    return language == Language::pl ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("dd/MM/yyyy");
}

std::optional<QDate> DateField::read(const QString &text, Language language)
{
    const QString separator = QRegularExpression::escape(QString(separatorOf(language)));
    const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2})%1(\\d{1,2})%1(\\d{4})\\s*$").arg(separator));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

void DateField::setLanguage(Language language)
{
    keepingShownText([&] {
        m_language = language;
        setLocale(localeOf(language));
        setDisplayFormat(format(language));
    });
}

std::optional<QDate> DateField::typedDate(const QString &text) const
{
    const std::optional<QDate> date = read(text, m_language);
    if (!date || *date < minimumDate() || *date > maximumDate())
        return std::nullopt;
    return date;
}

QValidator::State DateField::validate(QString &input, int &) const
{
    // Only a whole date counts; any other text may stand while it is typed.
    if (typedDate(input))
        return QValidator::Acceptable;
    return input.size() <= 64 ? QValidator::Intermediate : QValidator::Invalid;
}

void DateField::fixup(QString &) const
{
    // A text that names no date stays as typed (and is marked); it is never
    // replaced by a date the user did not type.
}

QDateTime DateField::dateTimeFromText(const QString &text) const
{
    const std::optional<QDate> date = typedDate(text);
    return date ? QDateTime(*date, time()) : dateTime();
}

void DateField::keyPressEvent(QKeyEvent *event)
{
    if (editsText(event)) {
        QCoreApplication::sendEvent(lineEdit(), event);
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !holdsItsDate()) {
        event->ignore();
        emit editingFinished();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DateField::keepingShownText(const std::function<void()> &handler)
{
    // The date edit puts its date back into the text when the focus comes in
    // from anything but the mouse, when its window loses the activation (an
    // alert opening) and when it is hidden or shown. Text that names no date
    // is the user's (refused, or still being typed) and stays: an action
    // must meet it, never the older date, and nothing stores a date the
    // field does not show.
    if (showsItsDate()) {
        handler();
        return;
    }
    QLineEdit *edit = lineEdit();
    const QString shown = edit->text();
    const int caret = edit->cursorPosition();
    handler();
    if (edit->text() == shown)
        return;
    const QSignalBlocker blocker(edit);
    edit->setText(shown);
    edit->setCursorPosition(caret);
}

void DateField::showEvent(QShowEvent *event)
{
    keepingShownText([&] { QDateEdit::showEvent(event); });
}

void DateField::hideEvent(QHideEvent *event)
{
    keepingShownText([&] { QDateEdit::hideEvent(event); });
}

void DateField::changeEvent(QEvent *event)
{
    keepingShownText([&] { QDateEdit::changeEvent(event); });
}

void DateField::focusInEvent(QFocusEvent *event)
{
    keepingShownText([&] { QDateEdit::focusInEvent(event); });
    // Coming in from the keyboard, typing replaces the whole date, not the
    // day alone.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
        lineEdit()->selectAll();
}

bool DateField::focusNextPrevChild(bool next)
{
    // Tab leaves the field: the text is one piece, not sections to walk.
    return QAbstractSpinBox::focusNextPrevChild(next);
}

void DateField::focusOutEvent(QFocusEvent *event)
{
    if (!holdsItsDate()) {
        // The date edit would put the last date back over the typed text.
        QCoreApplication::sendEvent(lineEdit(), event);
        QWidget::focusOutEvent(event);
        emit editingFinished();
        return;
    }
    QDateEdit::focusOutEvent(event);
}

const QString DateField::refusedMessage = QStringLiteral("Not a date. Type it as DD/MM/YYYY.");

bool DateField::showsItsDate() const
{
    const QString text = lineEdit()->text();
    return text == textFromDateTime(dateTime()) || typedDate(text) == date();
}

bool DateField::holdsItsDate()
{
    if (showsItsDate())
        return true;
    setRefused(true);
    return false;
}

void DateField::setRefused(bool refused)
{
    if (m_refused == refused)
        return;
    m_refused = refused;
    QPalette palette = lineEdit()->palette();
    if (refused) {
        palette.setColor(QPalette::Text, Theme::accent());
        const QString hint = L::text(refusedMessage, m_language);
        setToolTip(hint);
        setAccessibleDescription(hint);
    } else {
        palette = QPalette();
        setToolTip(QString());
        setAccessibleDescription(QString());
    }
    lineEdit()->setPalette(palette);
    setProperty("refused", refused);
    emit refusedChanged(refused);
}

} // namespace tavix
