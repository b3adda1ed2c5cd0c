/*
 * Saves PNG pictures of the main window during a search and of the first client's detail view,
 * once per language, into the folder given as the first argument.
 */
#include "AppModel.h"
#include "MainWindow.h"
#include "Theme.h"
#include "clients/ClientDetailView.h"
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QDeadlineTimer>
using namespace tavix;
// Runs the event loop for 600 ms so that timers and repaints get their turn before a grab.
static void settle() { QDeadlineTimer t(600); while (!t.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Theme::applyDarkAppearance(app);
    AppModel model;
    for (Language lang : {Language::en, Language::pl}) {
        model.setLanguage(lang);
        const QString suffix = lang == Language::pl ? "pl" : "en";
        MainWindow window(model);
        window.resize(1360, 870);
        window.show();
        model.setSearch(QString::fromUtf8(argc > 2 ? argv[2] : "a"));
        settle();
        window.grab().save(QString::fromUtf8(argv[1]) + "/search-" + suffix + ".png");
        model.setSearch(QString());
        // front() needs a non-empty list; without clients only the search picture is saved.
        if (!model.data().clients.empty()) {
            ClientDetailView view(model, model.data().clients.front().id);
            view.resize(ClientDetailView::sheetSize);
            view.show();
            settle();
            view.grab().save(QString::fromUtf8(argv[1]) + "/client-" + suffix + ".png");
        }
    }
    return 0;
}
