/*
 * Lays out a sheet as a fixed header above a scrolling column of cards, and hands the created
 * widgets back to the caller. Rows go into the card that addSection opened last, so a section must
 * exist before the first row. The labelled rows pass through addLabelled, which registers the
 * label for translation and also remembers it. finish comes last: its stretch ends the column, and
 * it copies the remembered labels as they stand then, to give them one width.
 */
#include "widgets/SheetForm.h"

#include "widgets/Buttons.h"
#include "widgets/Card.h"
#include "widgets/GrowingTextEdit.h"
#include "style/Theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavix {

SheetForm::SheetForm(QWidget *host)
{
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_layout = layout;

    auto *header = new QHBoxLayout;
    header->setContentsMargins(24, 24, 24, 24);
    header->setSpacing(8); // else it takes the column's spacing of 0 and the buttons touch
    m_title = new QLabel;
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(22);
    m_title->setFont(titleFont);
    header->addWidget(m_title);
    header->addStretch(1);
    m_cancel = new QPushButton;
    m_cancel->setObjectName(QStringLiteral("cancel"));
    header->addWidget(m_cancel);
    m_save = new QPushButton;
    m_save->setObjectName(QStringLiteral("save"));
    Buttons::prominent(m_save);
    header->addWidget(m_save);
    layout->addLayout(header);

    auto *scroll = new QScrollArea;
    // The content follows the viewport's width, so the cards fill the sheet; otherwise it would
    // keep a size of its own.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *content = new QWidget;
    m_column = new QVBoxLayout(content);
    // The sides match the header's 24 pixels, so the cards line up with the title. The top is 0
    // because the header already leaves 24 below itself.
    m_column->setContentsMargins(24, 0, 24, 24);
    m_column->setSpacing(6);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);
}

QLabel *SheetForm::addSection()
{
    auto *heading = new QLabel;
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    heading->setForegroundRole(QPalette::PlaceholderText);
    // m_section is still null for the first section, which needs no gap above it.
    if (m_section)
        m_column->addSpacing(10);
    m_column->addWidget(heading);

    auto *card = new Card(0.05, 10);
    // From here on rows land in this card; the earlier ones get no more through this class.
    m_section = new QFormLayout(card);
    m_section->setContentsMargins(14, 12, 14, 12);
    m_section->setHorizontalSpacing(14);
    m_section->setVerticalSpacing(6);
    // The default policy depends on the platform's style; this one stretches the fields across the
    // card everywhere.
    m_section->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_section->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_column->addWidget(card);
    return heading;
}

void SheetForm::addLabelled(QWidget *field, Labels &labels, const char *key)
{
    auto *label = new QLabel;
    m_section->addRow(label, field);
    labels.field(label, field, QString::fromLatin1(key));
    // finish uses the object kept here, so it must still exist then.
    m_labels = &labels;
    m_rowLabels.append(label);
}

QLineEdit *SheetForm::addLineEdit(const QString &name, Labels &labels, const char *key, const QString &text)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setText(text);
    // setText leaves the cursor at the end, which would scroll a long text to its tail.
    edit->setCursorPosition(0);
    addLabelled(edit, labels, key);
    return edit;
}

GrowingTextEdit *SheetForm::addTextEdit(const QString &name, Labels &labels, const char *key, const QString &text,
                                        int minimumLines, int maximumLines)
{
    auto *edit = new GrowingTextEdit(minimumLines, maximumLines);
    edit->setObjectName(name);
    edit->setPlainText(text);
    addLabelled(edit, labels, key);
    return edit;
}

QComboBox *SheetForm::addComboBox(const QString &name, Labels &labels, const char *key)
{
    auto *box = new QComboBox;
    box->setObjectName(name);
    addLabelled(box, labels, key);
    return box;
}

void SheetForm::addField(QWidget *field)
{
    // The typed null picks the overload that takes a label widget. The field then goes into the
    // field column and the label column stays empty.
    m_section->addRow(static_cast<QWidget *>(nullptr), field);
}

void SheetForm::addRow(QWidget *widget)
{
    m_section->addRow(widget);
}

QCheckBox *SheetForm::addCheckBox(const QString &name, bool checked)
{
    auto *box = new QCheckBox;
    box->setObjectName(name);
    box->setChecked(checked);
    m_section->addRow(box);
    return box;
}

void SheetForm::addTrailing(QWidget *widget)
{
    // Goes into the same column as the cards, so it must come before finish, or it would land
    // below the stretch.
    m_column->addSpacing(10);
    m_column->addWidget(widget);
}

QLabel *SheetForm::addNotice()
{
    auto *notice = new QLabel;
    notice->setObjectName(QStringLiteral("notice"));
    notice->setWordWrap(true);
    // By default a label guesses whether its text is rich text; here markup characters show as
    // typed.
    notice->setTextFormat(Qt::PlainText);
    notice->setContentsMargins(24, 0, 24, 12);
    QPalette palette = notice->palette();
    palette.setColor(QPalette::WindowText, Theme::warning());
    notice->setPalette(palette);
    notice->hide();
    // Index 1 pushes the scroll area down and keeps the notice visible while the form scrolls.
    m_layout->insertWidget(1, notice); // right under the header
    return notice;
}

void SheetForm::finish()
{
    m_column->addStretch(1);
    if (!m_labels)
        return;
    // One label column for every section, so the fields line up: after the
    // labels took their texts, each time they take them.
    m_labels->add([rows = m_rowLabels] {
        // The texts are measured, not the labels' present widths, so the column can shrink again
        // after a shorter translation. Texts 40, 95 and 62 pixels wide give each label a minimum
        // of 97.
        int widest = 0;
        for (const QLabel *label : rows)
            widest = qMax(widest, label->fontMetrics().horizontalAdvance(label->text()));
        for (QLabel *label : rows)
            label->setMinimumWidth(widest + 2);
    });
}

const char *const SheetForm::unsavedOnQuit =
    "This form holds changes that are not saved. Save or cancel them, then quit.";

bool SheetForm::isFilledIn(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name.at(i).unicode();
        // A character beyond U+FFFF takes two units, which must be joined before its category can
        // be asked. A lone half is looked up as it is and counts as text.
        if (name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name.at(i), name.at(i + 1));
            ++i;
        }
        // Separator_Space covers more than the plain blank, for instance the no-break space. A
        // blank and a tab give false, as does an empty name.
        if (c != U'\t' && QChar::category(c) != QChar::Separator_Space)
            return true;
    }
    return false;
}

} // namespace tavix
