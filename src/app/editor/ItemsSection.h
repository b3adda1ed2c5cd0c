#pragma once

#include "Enums.h"
#include "Service.h"

#include <QHash>
#include <QUuid>
#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace tavix {

class AppModel;
class DraftDocument;
class InvoiceLineEditor;
class SectionHeading;

// "The work": the service search with its quick-add rows, the "Add service"
// and "Previously invoiced items" menus, the custom-item button and one card
// per line of the draft.
class ItemsSection : public QWidget
{
    Q_OBJECT

public:
    static constexpr int addMilliseconds = 200;    // a new line's card grows in
    static constexpr int removeMilliseconds = 150; // a removed line's card shrinks away

    ItemsSection(AppModel &model, DraftDocument &draft, QWidget *parent = nullptr);

    void refresh();
    void retranslate();

    QLineEdit *searchField() const { return m_search; }
    QMenu *addServiceMenu() const { return m_serviceMenu; }
    QPushButton *customItemButton() const { return m_custom; }
    QPushButton *recentButton() const { return m_recent; }
    QMenu *recentMenu() const { return m_recentMenu; }
    // The quick-add rows shown now, in order.
    QList<QPushButton *> quickAddRows() const { return m_rows; }
    QList<InvoiceLineEditor *> cards() const { return m_cards; }
    QLabel *emptyHint() const { return m_hint; }

private:
    void refreshOffers();
    void fillServiceMenu();
    void fillRecentMenu();
    void refreshCards();
    bool keptCardsFit(Currency currency, const QHash<QUuid, qsizetype> &position) const;
    void dropCard(InvoiceLineEditor *card, bool animated);
    void showHint(bool shown, bool animated);

    AppModel &m_model;
    DraftDocument &m_draft;
    SectionHeading *m_heading = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_addService = nullptr;
    QMenu *m_serviceMenu = nullptr;
    QPushButton *m_custom = nullptr;
    QWidget *m_quickAdd = nullptr;
    QVBoxLayout *m_quickAddLayout = nullptr;
    QList<QPushButton *> m_rows;
    QPushButton *m_recent = nullptr;
    QMenu *m_recentMenu = nullptr;
    QVBoxLayout *m_cardLayout = nullptr;
    QList<InvoiceLineEditor *> m_cards;
    QLabel *m_hint = nullptr;
};

} // namespace tavix
