#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QLabel;
class QScrollArea;

namespace tavix {

class AppModel;
class SectionHeading;

// The "Help" section: a heading and the twelve help topics, each a card with
// a symbol, a title and a short paragraph, in the interface language.
class HelpView : public QWidget
{
    Q_OBJECT

public:
    struct Topic
    {
        const char *title; // English key, also the topic's identity
        const char *symbol;
        const char *body; // English key
    };
    static const std::vector<Topic> &topics();

    explicit HelpView(AppModel &model, QWidget *parent = nullptr);

    // The title and body labels of each topic, in order.
    const std::vector<std::pair<QLabel *, QLabel *>> &topicLabels() const { return m_labels; }
    SectionHeading *heading() const { return m_heading; }

private:
    void retranslate();

    AppModel &m_model;
    QScrollArea *m_scroll = nullptr;
    SectionHeading *m_heading = nullptr;
    std::vector<std::pair<QLabel *, QLabel *>> m_labels;
};

} // namespace tavix
