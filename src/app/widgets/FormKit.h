#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QFormLayout;
class QLabel;
class QVBoxLayout;

namespace tavix {

class AppModel;

// What the settings and setup screens build their forms from: texts kept by
// their English keys and set again when the interface language changes, and
// titled groups of labelled rows.
class Labels
{
public:
    explicit Labels(AppModel &model) : m_model(model) {}

    // `label` shows the translated key (or the key as written, for labels
    // such as "IBAN") and names `field` for screen readers.
    void field(QLabel *label, QWidget *field, const QString &key, bool translated = true);
    // A label, button or check box showing the translated key.
    void text(QLabel *label, const QString &key);
    void text(QAbstractButton *button, const QString &key);
    // A control's accessible name (and tooltip, for one without a label).
    void name(QWidget *widget, const QString &key, bool tooltip = false);
    // Anything else that depends on the language.
    void add(std::function<void()> apply);

    // Sets every text in the current language.
    void apply() const;

    AppModel &model() const { return m_model; }

private:
    AppModel &m_model;
    std::vector<std::function<void()>> m_apply;
};

namespace FormKit {

// A titled group of rows on a rounded panel; `title` empty leaves the title
// out. The returned layout takes the rows.
QFormLayout *group(QVBoxLayout *page, Labels &labels, const QString &title);

// A row holding `field` with its translated label, which also names it.
void row(QFormLayout *form, Labels &labels, const QString &key, QWidget *field, bool translated = true);

// A line in the secondary colour that wraps.
QLabel *note(const QString &text = QString());

// A page of a scrolling form: the returned layout takes the groups.
QWidget *scrollingPage(QVBoxLayout *&content);

} // namespace FormKit

} // namespace tavix
