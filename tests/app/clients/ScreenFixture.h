#pragma once

// A controller over a data folder of its own, seeded with a set-up business
// and the given clients and services, with a fake desktop whose file dialogs
// answer from fields the test sets.

#include "TestSupport.h"

#include "desktop/Desktop.h"
#include "model/AppModel.h"
#include "widgets/Sheet.h"
#include "Store.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace tavix::test {

struct ScreenFixture
{
    DesktopRestorer restorer; // the fakes capture this fixture
    std::unique_ptr<QTemporaryDir> folder = std::make_unique<QTemporaryDir>();
    std::unique_ptr<AppModel> model;

    // The answers of the fake dialogs, and what they were asked.
    std::optional<QString> openAnswer;
    std::optional<QString> saveAnswer;
    QList<QStringList> openFilters;
    QStringList saveNames;

    QString dataFolder() const { return folder->filePath(QStringLiteral("data")); }

    static Business business()
    {
        Business business;
        business.legalName = QStringLiteral("Example Studio");
        business.address = QStringLiteral("1 Example Street\nLondon");
        business.currency = Currency::PLN;
        business.invoiceLanguage = Language::pl;
        business.country = QStringLiteral("PL");
        business.paymentDays = 21;
        business.setupComplete = true;
        return business;
    }

    // Seeds the folder and starts the controller on it.
    void start(const std::vector<Client> &clients = {}, const std::vector<Service> &services = {})
    {
        {
            Store store(dataFolder());
            store.saveBusiness(business());
            for (const Client &client : clients)
                store.saveClient(client);
            for (const Service &service : services)
                store.saveService(service);
        }
        launch(dataFolder());
    }

    // A controller whose database cannot be opened.
    void startWithoutStore()
    {
        const QString broken = folder->filePath(QStringLiteral("broken"));
        QDir().mkpath(broken);
        QFile garbage(broken + QStringLiteral("/Tavix.sqlite"));
        garbage.open(QIODevice::WriteOnly);
        garbage.write(QByteArray(4096, 'x'));
        garbage.close();
        launch(broken);
        model->setError(std::nullopt);
    }

    void launch(const QString &path)
    {
        qputenv("TAVIX_DATA_DIR", QFile::encodeName(path));
        model = std::make_unique<AppModel>();
        Desktop &desktop = tavix::desktop();
        desktop.chooseOpenFile = [this](const QString &, const QStringList &filters, const QString &) {
            openFilters.append(filters);
            return openAnswer;
        };
        desktop.chooseSaveLocation = [this](Desktop::FileKind, const QString &name) {
            saveNames.append(name);
            return saveAnswer;
        };
        desktop.chooseSaveFile = [this](Desktop::FileKind, const QString &, const QString &name, const QStringList &) {
            saveNames.append(name);
            return saveAnswer;
        };
    }

    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        const QString path = folder->filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    QByteArray readFile(const QString &path) const
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    QString error() const { return model->error().value_or(QString()); }
    QString toast() const { return model->toast().value_or(QString()); }
};

inline Client client(const QString &name, const QString &email = QString(), bool archived = false)
{
    Client c;
    c.name = name;
    c.email = email;
    c.archived = archived;
    return c;
}

// Types text as key presses, each carrying one character, which QTest's
// own typing (Latin-1 only) cannot do.
inline void typeText(QWidget *widget, const QString &text)
{
    widget->setFocus();
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length - 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &release);
    }
}

// Replaces a line edit's text the way a user does: select everything, then
// paste the new text (tabs included) or delete.
inline void replaceText(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Backspace);
        return;
    }
    QApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

// The sheet a screen opened over `window`, or null.
inline Sheet *openSheet(QWidget *window, const char *name)
{
    for (Sheet *sheet : window->findChildren<Sheet *>(QString::fromLatin1(name)))
        if (sheet->isVisible())
            return sheet;
    return nullptr;
}

} // namespace tavix::test
