/*
 * Draws each kind of control in a small host window, grabs the window as an image and judges the
 * pixels. One test compares the contrast of a control's resting edge with the ground beside it, on
 * four grounds; the other checks that the focus ring is absent without the focus and present with
 * it. The rows of both carry a factory instead of a widget, so a control is created only when its
 * row runs and is destroyed with its host.
 */
#include "TestSupport.h"

#include "FocusRingPixels.h"

#include "widgets/Buttons.h"
#include "widgets/Card.h"
#include "style/Theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleOptionButton>

#include <cmath>
#include <functional>

using namespace tavix;

namespace {

// WCAG 2 relative luminance of an sRGB colour.
double luminance(const QColor &colour)
{
    // Undoes the sRGB transfer curve for one channel in the range 0 to 1. Values up to 0.04045 lie
    // on its straight part: 0.04 gives about 0.0031.
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

using Make = std::function<QWidget *()>;

} // namespace

// Lets the factory travel in a test data column. The macro specialises a Qt template and so has to
// stand at global scope, outside the namespace above.
Q_DECLARE_METATYPE(Make)

// The edge of every control a user types into or ticks stands out from what
// it lies on by at least 3:1 (WCAG's minimum for the parts of a control), on
// every background the screens use. Measured on the drawn pixels.
class ControlEdgeTest : public QObject
{
    Q_OBJECT

private slots:
    // Applied once to the application, so the rows of both tests are drawn in the dark theme.
    void initTestCase() { Theme::applyDarkAppearance(*qApp); }

    void edgesStandOut_data()
    {
        QTest::addColumn<Make>("make");
        QTest::addColumn<QString>("ground");

        // Both check box and radio button are left unticked, so what is measured is their bare
        // outline.
        const std::vector<std::pair<const char *, Make>> controls{
            {"field", [] { return new QLineEdit; }},
            {"picker", [] {
                 auto *box = new QComboBox;
                 box->addItem(QStringLiteral("GBP"));
                 return box;
             }},
            {"editable picker", [] {
                 auto *box = new QComboBox;
                 box->setEditable(true);
                 return box;
             }},
            {"number", [] { return new QSpinBox; }},
            {"date", [] { return new QDateEdit(QDate(2026, 12, 17)); }},
            {"text area", [] {
                 auto *area = new QPlainTextEdit;
                 // Fits the tightest case: the host is 120 high, its margins take 32 and the
                 // card's 24, which leaves 64.
                 area->setFixedHeight(60);
                 return area;
             }},
            {"unticked check box", [] { return new QCheckBox(QStringLiteral("Archived")); }},
            {"unticked radio button", [] { return new QRadioButton(QStringLiteral("Archived")); }},
        };
        // Crosses 8 controls with 4 grounds into 32 rows, named like "field on the window".
        for (const auto &[name, make] : controls)
            for (const char *ground : {"window", "section screen", "card on the window", "card on a section screen"})
                QTest::newRow(qPrintable(QStringLiteral("%1 on the %2").arg(QLatin1String(name), QLatin1String(ground))))
                    << make << QString::fromLatin1(ground);
    }

    void edgesStandOut()
    {
        QFETCH(Make, make);
        QFETCH(QString, ground);

        QWidget host;
        host.setAutoFillBackground(true);
        QPalette palette = host.palette();
        // Matches two of the grounds, the plain section screen and the card on one; the others
        // keep the default window colour.
        if (ground.contains(QLatin1String("section screen")))
            palette.setColor(QPalette::Window, Theme::contentBackground());
        host.setPalette(palette);
        auto *outer = new QHBoxLayout(&host);
        outer->setContentsMargins(16, 16, 16, 16);
        QWidget *parent = &host;
        // For the two card grounds the control goes into a card inside the host, and the card is
        // then what the edge has to stand out from.
        if (ground.startsWith(QLatin1String("card"))) {
            auto *card = new Card(0.05, 10);
            outer->addWidget(card);
            parent = card;
            auto *inner = new QHBoxLayout(card);
            inner->setContentsMargins(14, 12, 14, 12);
        }
        QWidget *control = make();
        // Adding it to the layout gives the control its parent, which deletes it when the host
        // goes out of scope.
        parent->layout()->addWidget(control);
        host.resize(260, 120);
        // The edge at rest: the focus stays on the host.
        host.setFocusPolicy(Qt::StrongFocus);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        host.setFocus();
        QTRY_VERIFY(!control->hasFocus());
        const QImage image = host.grab().toImage();

        // The edge's left side, halfway down, and the ground just left of it.
        QRect edge = QRect(control->mapTo(&host, QPoint(0, 0)), control->size());
        // The rectangle of a check box or radio button includes its label, so the style is asked
        // for the indicator alone. It answers in the button's own coordinates, hence the shift by
        // the button's position.
        if (auto *button = qobject_cast<QAbstractButton *>(control)) {
            QStyleOptionButton option;
            option.initFrom(button);
            const auto element = qobject_cast<QCheckBox *>(control) ? QStyle::SE_CheckBoxIndicator
                                                                    : QStyle::SE_RadioButtonIndicator;
            edge = button->style()->subElementRect(element, &option, button).translated(edge.topLeft());
        }
        const int y = edge.center().y();
        // Three pixels out is still within the layout margin, 16 on the host and 14 in a card, so
        // this is the bare ground.
        const QColor background = image.pixelColor(edge.left() - 3, y);
        // The edge may be drawn a pixel in (a rounded corner, a circle): take the strongest.
        double strongest = 0;
        // Reads two columns, the edge's own and the next one in, and keeps the higher ratio.
        for (int x = edge.left(); x <= edge.left() + 1; ++x)
            strongest = std::max(strongest, contrast(image.pixelColor(x, y), background));
        // The colour printed is that of the first column, while the ratio is the stronger of the
        // two.
        QVERIFY2(strongest >= 3.0, qPrintable(QStringLiteral("%1 against %2: %3:1")
                                                  .arg(image.pixelColor(edge.left(), y).name(), background.name())
                                                  .arg(strongest, 0, 'f', 2)));
    }

    // The control with the keyboard focus wears a ring of the focus colour,
    // two pixels wide, all around: on grey buttons as on the orange ones and
    // on fields. Counted on the drawn pixels.
    void focusRingIsClear_data()
    {
        QTest::addColumn<Make>("make");
        // Turns a styling function into a factory: the button is made first and then styled, and a
        // null function leaves it plain.
        const auto button = [](void (*style)(QPushButton *)) {
            return Make([style] {
                auto *made = new QPushButton(QStringLiteral("Restore from Backup"));
                if (style)
                    style(made);
                return made;
            });
        };
        QTest::newRow("grey button") << button(nullptr);
        QTest::newRow("filled grey button") << button(&Buttons::prominentGrey);
        // A lambda without captures converts to the function pointer that the helper takes.
        QTest::newRow("orange button") << button([](QPushButton *b) { Buttons::prominent(b); });
        QTest::newRow("red button") << button(&Buttons::destructiveAction);
        QTest::newRow("field") << Make([] { return new QLineEdit(QStringLiteral("Acme")); });
        QTest::newRow("picker") << Make([] {
            auto *box = new QComboBox;
            box->addItem(QStringLiteral("GBP"));
            return box;
        });
        QTest::newRow("number") << Make([] { return new QSpinBox; });
        QTest::newRow("text area") << Make([] {
            auto *area = new QPlainTextEdit;
            area->setFixedHeight(60);
            return area;
        });
    }

    // Takes two pictures of the same window, without and with the focus on the control, so that
    // the ring can be put down to the focus alone.
    void focusRingIsClear()
    {
        QFETCH(Make, make);
        QWidget host;
        auto *layout = new QHBoxLayout(&host);
        layout->setContentsMargins(16, 16, 16, 16);
        QWidget *control = make();
        layout->addWidget(control);
        host.resize(260, 120);
        host.setFocusPolicy(Qt::StrongFocus);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // A widget has the keyboard focus only while its window is active, so being visible is not
        // enough here.
        host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host));

        const QRect area(control->mapTo(&host, QPoint(0, 0)), control->size());
        host.setFocus();
        QTRY_VERIFY(!control->hasFocus());
        // The count must start at zero, or the control's own colours could pass for a ring. The
        // area is widened by two pixels on each side: a control of 100 by 30 is searched over 104
        // by 34.
        QCOMPARE(test::focusRingPixels(host.grab().toImage(), area.adjusted(-2, -2, 2, 2)), 0);
        // Given as if by the Tab key, which is how a keyboard user arrives.
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        const QImage focused = host.grab().toImage();
        // The verdict comes from showsFocusRing(); the pixel count and the control's size only
        // help to read a failure.
        QVERIFY2(test::showsFocusRing(focused, area),
                 qPrintable(QStringLiteral("%1 ring pixels around %2x%3")
                                .arg(test::focusRingPixels(focused, area.adjusted(-2, -2, 2, 2)))
                                .arg(area.width())
                                .arg(area.height())));
    }
};

TAVIX_APP_TEST_MAIN(ControlEdgeTest)

#include "ControlEdgeTest.moc"
