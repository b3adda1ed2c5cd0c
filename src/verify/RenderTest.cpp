/*
 * Fills a throw-away store with a few example records, then draws the application's widgets off
 * screen into PNG files. runRenderTest points the data folder at a new place, builds the
 * controller, seeds through its store and reloads the controller's data before the first screen is
 * made. From there one running index walks the list of renders, which supplies the name and size
 * of each image, so the drawing order and the list order have to agree. Each view is handed to
 * snapshot, which owns it, lets its events run and saves the picture.
 */
#include "RenderTest.h"

#include "model/AppModel.h"
#include "InvoicePDFCanvas.h"
#include "MainWindow.h"
#include "Screens.h"
#include "Store.h"
#include "TavError.h"
#include "UuidText.h"
#include "documents/DocumentDetail.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QUuid>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace tavix {

namespace RenderTest {

const std::vector<Render> &renders()
{
    // Position is what ties an entry to its screen: 0 and 1 are the dashboards, 2 to 8 the
    // sections, 9 and 10 the editors, 11 the detail view and 12 the set-up. Moving or inserting an
    // entry without the same change in runRenderTest gives images the wrong name and size.
    static const std::vector<Render> list{
        {QStringLiteral("Dashboard-en"), 1360, 870},      {QStringLiteral("Dashboard-pl"), 1360, 870},
        {QStringLiteral("Clients-pl"), 1360, 870},        {QStringLiteral("Services-pl"), 1360, 870},
        {QStringLiteral("Invoices-pl"), 1360, 870},       {QStringLiteral("Pro formas-pl"), 1360, 870},
        {QStringLiteral("Backups-pl"), 1360, 870},        {QStringLiteral("Settings-pl"), 1360, 870},
        {QStringLiteral("Help-pl"), 1360, 870},           {QStringLiteral("Invoice-editor-pl"), 1240, 800},
        {QStringLiteral("Proforma-editor-pl"), 1240, 800}, {QStringLiteral("Proforma-detail-pl"), 1030, 800},
        {QStringLiteral("Setup-pl"), 650, 650},
    };
    return list;
}

} // namespace RenderTest

namespace {

// The seven main-window sections drawn in Polish after the two dashboards.
const Section polishSections[] = {Section::clients,   Section::services, Section::invoices, Section::proformas,
                                  Section::backups,   Section::settings, Section::help};

// How long each screen settles (layout, deferred updates, a preview render)
// before it is drawn.
constexpr int settleMilliseconds = 700;

QByteArray renderPDF(const Invoice &invoice)
{
    return InvoicePDFCanvas(invoice).make();
}

struct Seeded
{
    QUuid invoiceID;
    QUuid proformaID;
};

Seeded seed(AppModel &model)
{
    Store &store = model.requireStore();

    Business business;
    business.legalName = QStringLiteral("Example Creative Studio");
    business.tradingName = QStringLiteral("Creative Studio");
    business.address = QStringLiteral("14 Example Street, London");
    business.email = QStringLiteral("studio@example.test");
    business.setupComplete = true;
    store.saveBusiness(business);

    Client client;
    client.name = QStringLiteral("Żółć Creative");
    client.address = QStringLiteral("ul. Łąkowa 10, Łódź");
    client.country = QStringLiteral("PL");
    store.saveClient(client);

    Service service;
    service.name = QStringLiteral("Product Photography");
    service.details = QStringLiteral("Photography and retouching");
    service.category = QStringLiteral("Photography");
    service.price = *Decimal::parse("125.5"); // a literal that always parses
    store.saveService(service);

    Invoice draft;
    draft.clientID = client.id;
    draft.customer = client;
    draft.issuer = business;
    InvoiceLine line = InvoiceLine::fromService(service, client.id);
    line.quantity = 2;
    draft.lines.push_back(line);
    store.saveDraft(draft);
    const Invoice invoice = store.issue(draft.id, renderPDF);

    Payment payment;
    payment.invoiceID = invoice.id;
    // The line comes to 2 x 125.50 = 251.00 before any tax, so 100 pays the invoice only in part.
    payment.amount = 100;
    store.recordPayment(payment);

    Invoice proformaDraft = store.duplicate(invoice.id);
    // The kind is changed on the copy before it is saved and issued, so the stored draft is
    // already a pro forma when issue receives its id.
    proformaDraft.kind = InvoiceKind::proforma;
    proformaDraft.language = Language::pl;
    store.saveDraft(proformaDraft);
    const Invoice proforma = store.issue(proformaDraft.id, renderPDF);
    return {invoice.id, proforma.id};
}

// Seeding and duplicating go straight to the store, so the controller is given the stored data
// afresh afterwards.
void reload(AppModel &model)
{
    model.setData(model.requireStore().load());
}

// Puts the language back whichever way the run ends.
class LanguageRestorer
{
public:
    // Reads the language at construction, so it must be created before the first setLanguage call.
    // It keeps a reference, so the model has to outlive it.
    explicit LanguageRestorer(AppModel &model) : m_model(model), m_language(model.language()) {}
    ~LanguageRestorer() { m_model.setLanguage(m_language); }

private:
    AppModel &m_model;
    Language m_language;
};

// Draws `view` framed at exactly `size` on the screens' background, after
// letting it settle, and writes it as `<name>.png` into `folder`. Takes
// ownership of the view.
void snapshot(const QString &folder, const QString &name, QWidget *view, QSize size)
{
    auto frame = std::make_unique<QWidget>();
    // With this attribute show() still lays out and polishes the widgets, but no window appears on
    // the screen.
    frame->setAttribute(Qt::WA_DontShowOnScreen);
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(0.08f, 0.085f, 0.095f));
    frame->setPalette(palette);
    auto *layout = new QVBoxLayout(frame.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the frame the parent of the view, so the view is deleted with the frame,
    // also when something below throws.
    layout->addWidget(view);
    frame->setFixedSize(size);
    frame->show();

    const QDeadlineTimer settled(settleMilliseconds);
    while (!settled.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents called in a plain loop like this does not carry out deferred deletions, so
        // widgets released with deleteLater() would linger and could still be drawn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw TavError::invalid(QStringLiteral("Unable to render view"));
    image.fill(palette.color(QPalette::Window));
    {
        QPainter painter(&image);
        // DrawChildren leaves out the frame's own background, which is why the image was filled
        // with the same colour first. The painter's scope ends before the image is saved.
        frame->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }

    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw TavError::storage(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    if (!image.save(&file, "PNG"))
        throw TavError::invalid(QStringLiteral("Unable to encode view"));
    frame->hide();
}

// The main window's content for the controller's section, as the user sees it.
QWidget *rootView(AppModel &model)
{
    auto *window = new MainWindow(model);
    // Lets the window shrink to the frame's fixed size instead of insisting on a larger minimum of
    // its own.
    window->setMinimumSize(0, 0);
    return window;
}

} // namespace

void runRenderTest(const QString &folder)
{
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        throw TavError::storage(QStringLiteral("Cannot create the output folder %1.").arg(folder));
    const QString output = QFileInfo(folder).absoluteFilePath();
    const QString data = QDir(output).filePath(QStringLiteral("UI-Data-") + UuidText::format(QUuid::createUuid()));
    // Must be set before the AppModel is built, so that the new folder is in the environment by
    // then. It applies to the whole process and is not put back here.
    qputenv("TAVIX_DATA_DIR", QFile::encodeName(data));

    AppModel model;
    if (!model.store())
        throw TavError::invalid(QStringLiteral("Snapshot store unavailable"));
    const Seeded seeded = seed(model);
    reload(model);
    model.setShowSetup(false);

    // Declared after the model, so it is destroyed first and the model still exists when the
    // language is put back.
    const LanguageRestorer restorer(model);
    // at() checks the range, so an index past the end of the list throws instead of reading beyond
    // it.
    auto size = [](int index) {
        const RenderTest::Render &render = RenderTest::renders().at(std::size_t(index));
        return QSize(render.width, render.height);
    };

    int index = 0;
    for (const Language language : {Language::en, Language::pl}) {
        model.setLanguage(language);
        model.setSection(Section::dashboard);
        snapshot(output, RenderTest::renders().at(std::size_t(index)).name, rootView(model), size(index));
        ++index;
    }

    model.setLanguage(Language::pl);
    for (const Section section : polishSections) {
        model.setSection(section);
        snapshot(output, RenderTest::renders().at(std::size_t(index)).name, rootView(model), size(index));
        ++index;
    }

    for (const QUuid &source : {seeded.invoiceID, seeded.proformaID}) {
        const Invoice copy = model.requireStore().duplicate(source);
        reload(model);
        snapshot(output, RenderTest::renders().at(std::size_t(index)).name, Screens::editor(model, copy), size(index));
        ++index;
    }

    snapshot(output, RenderTest::renders().at(std::size_t(index)).name,
             new InvoiceDetailView(model, seeded.proformaID), size(index));
    ++index;

    snapshot(output, RenderTest::renders().at(std::size_t(index)).name, Screens::setup(model), size(index));

    // Reached only after every snapshot was saved. The count is literal text and has to follow the
    // list by hand.
    std::fputs("PASS 13 native screen renders with isolated test data\n", stdout);
    std::fflush(stdout);
}

} // namespace tavix
