#pragma once

#include "Enums.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace tavix {

// What a screen shows instead of an empty list: a large symbol, a title, a
// line of detail and, when both a title and an action are given, a button.
// Titles are English keys; the component shows them in the language it is
// given (English until then), and the screen gives it every change of the
// interface language.
class EmptyState : public QWidget
{
    Q_OBJECT

public:
    EmptyState(const QString &icon, const QString &title, const QString &detail,
               std::optional<QString> actionTitle = std::nullopt, std::function<void()> action = {},
               QWidget *parent = nullptr);

    // Shows the texts in `language`.
    void setLanguage(Language language);

    QLabel *titleLabel() const { return m_title; }
    QLabel *detailLabel() const { return m_detail; }
    QPushButton *button() const { return m_button; } // null when not shown

private:
    void relabel();

    Language m_language = Language::en;
    QString m_titleKey;
    QString m_detailKey;
    std::optional<QString> m_actionTitle;
    QLabel *m_title = nullptr;
    QLabel *m_detail = nullptr;
    QPushButton *m_button = nullptr;
};

} // namespace tavix
