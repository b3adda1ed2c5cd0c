#pragma once

// Dates typed into a date field, as every screen's test drives them: the same
// table of texts in both interface languages, and typing one as a user would.

#include "widgets/DateField.h"
#include "Enums.h"

#include <QDate>
#include <QTest>

namespace tavix::test {

// Columns "language", "typed" and "date" (the date it names; a null date
// when the field must refuse the text).
inline void addTypedDateRows()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date");
    const QDate fifthOfJanuary(2027, 1, 5);
    QTest::newRow("English") << Language::en << QStringLiteral("05/01/2027") << fifthOfJanuary;
    QTest::newRow("English, one-digit day and month") << Language::en << QStringLiteral("5/1/2027") << fifthOfJanuary;
    QTest::newRow("Polish") << Language::pl << QStringLiteral("05.01.2027") << fifthOfJanuary;
    QTest::newRow("English, a leap day") << Language::en << QStringLiteral("29/02/2028") << QDate(2028, 2, 29);
    QTest::newRow("English with Polish separators") << Language::en << QStringLiteral("05.01.2027") << QDate();
    QTest::newRow("Polish with English separators") << Language::pl << QStringLiteral("05/01/2027") << QDate();
    QTest::newRow("dashes") << Language::en << QStringLiteral("05-01-2027") << QDate();
    QTest::newRow("year first") << Language::pl << QStringLiteral("2027.01.05") << QDate();
    QTest::newRow("impossible day") << Language::en << QStringLiteral("31/02/2027") << QDate();
    QTest::newRow("impossible month") << Language::pl << QStringLiteral("05.13.2027") << QDate();
    QTest::newRow("no leap day") << Language::en << QStringLiteral("29/02/2027") << QDate();
    QTest::newRow("partial") << Language::en << QStringLiteral("05/01") << QDate();
    QTest::newRow("two-digit year") << Language::pl << QStringLiteral("05.01.27") << QDate();
    QTest::newRow("words") << Language::en << QStringLiteral("5 Jan 2027") << QDate();
}

// Selects the field's text, types `text` and presses Return.
inline void typeDate(DateField *field, const QString &text)
{
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace tavix::test
