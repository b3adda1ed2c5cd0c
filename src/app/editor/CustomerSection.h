#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace tavix {

class AppModel;
class Card;
class DraftDocument;
class SectionHeading;

// "Who is this for?": the client picker, the new-client button and the card
// of the customer the draft is addressed to.
class CustomerSection : public QWidget
{
    Q_OBJECT

public:
    static constexpr int clientMilliseconds = 180; // the card's change when a client is chosen

    CustomerSection(AppModel &model, DraftDocument &draft, QWidget *parent = nullptr);

    void refresh();
    void retranslate();

    QComboBox *clientPicker() const { return m_picker; }
    QPushButton *newClientButton() const { return m_newClient; }
    Card *customerCard() const { return m_card; }

signals:
    void newClientRequested();

private:
    AppModel &m_model;
    DraftDocument &m_draft;
    SectionHeading *m_heading = nullptr;
    QComboBox *m_picker = nullptr;
    QPushButton *m_newClient = nullptr;
    Card *m_card = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_address = nullptr;
    QLabel *m_taxID = nullptr;
};

} // namespace tavix
