#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace tavix {

class AppModel;

// What a screen shows instead of an empty list: a large symbol, a title, a
// line of detail and, when both a title and an action are given, a button.
// Titles are English keys; the component translates them and follows every
// change of the interface language.
class EmptyState : public QWidget
{
    Q_OBJECT

public:
    EmptyState(AppModel &model, const QString &icon, const QString &title, const QString &detail,
               std::optional<QString> actionTitle = std::nullopt, std::function<void()> action = {},
               QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QLabel *detailLabel() const { return m_detail; }
    QPushButton *button() const { return m_button; } // null when not shown

private:
    void relabel();

    AppModel &m_model;
    QString m_titleKey;
    QString m_detailKey;
    std::optional<QString> m_actionTitle;
    QLabel *m_title = nullptr;
    QLabel *m_detail = nullptr;
    QPushButton *m_button = nullptr;
};

} // namespace tavix
