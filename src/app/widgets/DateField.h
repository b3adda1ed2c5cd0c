#pragma once

#include "Enums.h"

#include <QDateEdit>

#include <functional>
#include <optional>

namespace tavix {

// The date field of every screen: a date edit with a calendar pop-up that
// shows and reads dates in one typed format per interface language
// ("17/12/2026" in English, "17.12.2026" in Polish), whatever the system
// locale. Typed text is read as a whole: a complete date in that format (day
// and month of one or two digits, a four-digit year) becomes the field's date
// as typed; anything else (other separators, an impossible or partial date)
// is kept on screen, marked as refused, and never becomes a date, neither
// the one meant nor another. The arrows, the Up and Down keys and the
// calendar change the date as in any date edit. Text set whole through the
// accessibility interface is read the same way and marked at once. Text that
// names no date stays until the user changes it: the focus coming back, the
// window losing its activation, hiding and showing leave it as it is.
class DateField : public QDateEdit
{
    Q_OBJECT

public:
    explicit DateField(QWidget *parent = nullptr);
    DateField(const QDate &date, QWidget *parent = nullptr);

    // The typed format of a language: "dd/MM/yyyy" or "dd.MM.yyyy".
    static QString format(Language language);
    // The date a text names in that format; nothing for any other text.
    static std::optional<QDate> read(const QString &text, Language language);

    // Shows and reads dates in the language's format.
    void setLanguage(Language language);
    Language language() const { return m_language; }

    // Whether the field shows typed text that it refused as a date.
    bool isRefused() const { return m_refused; }
    // Whether the text shown names the field's date; it marks nothing.
    bool showsItsDate() const;
    // For an action that uses the date (a save, an issue): marks typed text
    // that names no date, and tells whether the field shows its date.
    bool holdsItsDate();
    // What the alert says when an action meets a refused date.
    static const QString refusedMessage; // "Not a date. Type it as DD/MM/YYYY."

signals:
    // The field began or stopped showing typed text it refused.
    void refusedChanged(bool refused);

protected:
    QValidator::State validate(QString &input, int &position) const override;
    void fixup(QString &input) const override;
    QDateTime dateTimeFromText(const QString &text) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    std::optional<QDate> typedDate(const QString &text) const;
    // Runs a handler of the date edit that would write the date over text
    // that does not name it, and keeps that text as it was.
    void keepingShownText(const std::function<void()> &handler);
    void setRefused(bool refused);

    Language m_language = Language::en;
    bool m_refused = false;
    bool m_typing = false; // the text changing now was typed
};

} // namespace tavix
