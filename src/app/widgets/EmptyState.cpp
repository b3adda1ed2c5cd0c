/*
 * Builds a centred column of symbol, title, detail and optional button once, and afterwards only
 * rewrites its words. The constructor stores the texts as untranslated keys, creates the labels
 * empty and ends with the same relabelling that a language change runs later. A new text therefore
 * needs a stored key and a line in that relabelling, or it would stay in its first language.
 */
#include "EmptyState.h"

#include "widgets/Buttons.h"
#include "style/Icons.h"

#include "language/L.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavix {

EmptyState::EmptyState(const QString &icon, const QString &title, const QString &detail,
                       std::optional<QString> actionTitle, std::function<void()> action, QWidget *parent)
    : QWidget(parent), m_titleKey(title), m_detailKey(detail), m_actionTitle(std::move(actionTitle))
{
    setObjectName(QStringLiteral("EmptyState"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->setSpacing(15);
    layout->addStretch(1);

    auto *symbol = new QLabel(this);
    symbol->setObjectName(QStringLiteral("EmptyStateIcon"));
    // The size is in logical pixels: at a device ratio of 2 the pixmap holds 96 by 96, so the
    // symbol stays sharp.
    symbol->setPixmap(Icons::symbol(icon).pixmap(QSize(48, 48), devicePixelRatioF(), QIcon::Disabled));
    symbol->setAlignment(Qt::AlignCenter);
    layout->addWidget(symbol, 0, Qt::AlignHCenter);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("EmptyStateTitle"));
    QFont titleFont = m_title->font();
    // Scaled from the label's own font, so 10 pt gives a 15.5 pt title.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.55);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_title, 0, Qt::AlignHCenter);

    m_detail = new QLabel(this);
    m_detail->setObjectName(QStringLiteral("EmptyStateDetail"));
    m_detail->setAlignment(Qt::AlignCenter);
    m_detail->setWordWrap(true);
    m_detail->setMaximumWidth(370);
    m_detail->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_detail->setForegroundRole(QPalette::PlaceholderText);
    // Centred, as wide as it may be: up to 370 wide, less in a narrow space.
    auto *detailRow = new QHBoxLayout;
    detailRow->addStretch(0);
    detailRow->addWidget(m_detail, 1);
    detailRow->addStretch(0);
    layout->addLayout(detailRow);

    // Tests the member because the parameter was already moved from. A title without a callable
    // action, or the reverse, leaves the button null.
    if (m_actionTitle && action) {
        layout->addSpacing(8);
        m_button = new QPushButton(this);
        m_button->setObjectName(QStringLiteral("EmptyStateButton"));
        m_button->setDefault(true);
        Buttons::prominentGrey(m_button);
        connect(m_button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
        layout->addWidget(m_button, 0, Qt::AlignHCenter);
    }
    layout->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    relabel();
}

void EmptyState::setLanguage(Language language)
{
    m_language = language;
    relabel();
}

void EmptyState::relabel()
{
    m_title->setText(L::text(m_titleKey, m_language));
    m_detail->setText(L::text(m_detailKey, m_language));
    // The button exists only when the title does, which permits the dereference.
    if (m_button)
        m_button->setText(L::text(*m_actionTitle, m_language));
}

} // namespace tavix
