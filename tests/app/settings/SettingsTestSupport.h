#pragma once

// What the settings and setup tests share: finding controls by the name a
// screen reader announces, typing into them, and logo files to choose.

#include "TestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>

namespace tavix::test {

// The control of type T under `root` announced as `name` (its label's text,
// or a check box's own); null when none is.
template<class T>
T *named(QWidget *root, const QString &name)
{
    for (T *widget : root->findChildren<T *>()) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        if (widget->accessibleName() == name || (accessible && accessible->text(QAccessible::Name) == name))
            return widget;
    }
    return nullptr;
}

// Replaces the text of a field by typing, as a user would.
inline void retype(QLineEdit *field, const QString &text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Line breaks are typed with Return.
inline void retype(QPlainTextEdit *field, const QString &text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClicks(field, lines[i]);
    }
}

// Ticks or clears a check box from the keyboard.
inline void press(QAbstractButton *button)
{
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
}

inline QByteArray imageBytes(const char *format, QSize size = {120, 40})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(245, 82, 5));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A one-pixel GIF, written out: Qt reads GIF but cannot write it.
inline QByteArray gifBytes()
{
    return QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==");
}

inline QByteArray pdfBytes()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QSizeF(160, 60), QPageSize::Point));
    writer.setPageMargins(QMarginsF());
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.fillRect(QRectF(0, 20, 160, 20), QColor(1, 215, 223));
    painter.end();
    return bytes;
}

inline QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace tavix::test
